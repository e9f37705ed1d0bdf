// android.content.ActivityNotFoundException: no activity handles the intent that was started.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public ActivityNotFoundException(String message) {
    super(message);
  }
}
