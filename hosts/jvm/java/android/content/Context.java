// android.content.Context as the test virtual machine has it: what the app uses of it, starting
// an activity with an intent.
package android.content;

public abstract class Context {
  public abstract void startActivity(Intent intent);
}
