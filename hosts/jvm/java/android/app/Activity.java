// android.app.Activity as the test virtual machine has it. Starting an intent does what a phone
// does with the app's share chooser (the share sheet opens with the link); every other intent is
// one no activity handles, as on a phone without an app for it. The rules and their messages are
// those of the in-process host, so both report a refused intent alike.
package android.app;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import org.addoncraft.jvmhost.Host;
import org.addoncraft.jvmhost.Record;

public class Activity extends Context {
  @Override
  public void startActivity(Intent intent) {
    Record.add(getClass().getSimpleName() + ".startActivity " + intent);
    if (intent == null) {
      throw new NullPointerException("the intent is null");
    }
    if (!Intent.ACTION_CHOOSER.equals(intent.getAction())) {
      throw notFound(intent, "only the share chooser (Intent.createChooser) can be started here");
    }
    Object extra = intent.getParcelableExtra(Intent.EXTRA_INTENT);
    Intent target = extra instanceof Intent ? (Intent) extra : null;
    if (target == null) {
      throw notFound(intent, "the chooser has no target intent");
    }
    if (!Intent.ACTION_SEND.equals(target.getAction()) || !"text/plain".equals(target.getType())) {
      throw notFound(intent, "the chooser's target " + target + " is not an " + Intent.ACTION_SEND
          + " of text/plain");
    }
    String text = target.getStringExtra(Intent.EXTRA_TEXT);
    if (text == null) {
      throw notFound(intent, "the chooser's target has no " + Intent.EXTRA_TEXT);
    }
    CharSequence title = intent.getCharSequenceExtra(Intent.EXTRA_TITLE);
    Host.share(text, title == null ? "" : title.toString());
  }

  private static ActivityNotFoundException notFound(Intent intent, String why) {
    return new ActivityNotFoundException("No Activity found to handle " + intent + ": " + why);
  }
}
