// The engine's activity class as the test virtual machine has it: the running activity is one
// object in the static field currentActivity, null while no activity runs, as the Android
// build's activity sets it when it is created.
package org.addoncraft.engine;

import android.app.Activity;

public class EngineActivity extends Activity {
  public static Activity currentActivity;

  // What the activity's creation does on a phone.
  public static void launch() {
    currentActivity = new EngineActivity();
  }

  // No activity runs any more.
  public static void finishAll() {
    currentActivity = null;
  }
}
