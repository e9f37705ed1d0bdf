// android.content.Intent as the test virtual machine has it: action, type, extras and the share
// chooser, with the overloads of putExtra a phone has for the value's type, so that a bridge
// that picks the wrong overload is seen. Every call is recorded.
package android.content;

import java.util.LinkedHashMap;
import java.util.Map;
import org.addoncraft.jvmhost.Record;

public class Intent {
  public static final String ACTION_SEND = "android.intent.action.SEND";
  public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
  public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
  public static final String EXTRA_TITLE = "android.intent.extra.TITLE";
  public static final String EXTRA_INTENT = "android.intent.extra.INTENT";

  private String action;
  private String type;
  private final Map<String, Object> extras = new LinkedHashMap<>();

  public Intent() {
    Record.add("Intent.<init>");
  }

  public Intent(String action) {
    Record.add("Intent.<init> " + action);
    this.action = action;
  }

  private Intent(String action, boolean recorded) {
    this.action = action;
  }

  public Intent setAction(String action) {
    Record.add("Intent.setAction " + action);
    this.action = action;
    return this;
  }

  public Intent setType(String type) {
    Record.add("Intent.setType " + type);
    this.type = type;
    return this;
  }

  public Intent putExtra(String name, String value) {
    Record.add("Intent.putExtra(String, String) " + name + " " + value);
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, CharSequence value) {
    Record.add("Intent.putExtra(String, CharSequence) " + name + " " + value);
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, java.io.Serializable value) {
    Record.add("Intent.putExtra(String, Serializable) " + name + " " + value);
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, int value) {
    Record.add("Intent.putExtra(String, int) " + name + " " + value);
    extras.put(name, value);
    return this;
  }

  public Intent putExtra(String name, boolean value) {
    Record.add("Intent.putExtra(String, boolean) " + name + " " + value);
    extras.put(name, value);
    return this;
  }

  public String getAction() {
    return action;
  }

  public String getType() {
    return type;
  }

  public String getStringExtra(String name) {
    Object value = extras.get(name);
    return value instanceof String ? (String) value : null;
  }

  public CharSequence getCharSequenceExtra(String name) {
    Object value = extras.get(name);
    return value instanceof CharSequence ? (CharSequence) value : null;
  }

  // A phone's is generic over Parcelable; the chooser's target intent is the one used here.
  public Object getParcelableExtra(String name) {
    return extras.get(name);
  }

  public static Intent createChooser(Intent target, CharSequence title) {
    Record.add("Intent.createChooser " + target + " " + title);
    if (target == null) {
      // A phone reads the target's action first.
      throw new NullPointerException("the target intent is null");
    }
    Intent chooser = new Intent(ACTION_CHOOSER, false);
    chooser.extras.put(EXTRA_INTENT, target);
    if (title != null) {
      chooser.extras.put(EXTRA_TITLE, title);
    }
    return chooser;
  }

  // A phone's short form: "Intent { act=... typ=... (has extras) }".
  @Override
  public String toString() {
    StringBuilder out = new StringBuilder("Intent {");
    if (action != null && !action.isEmpty()) {
      out.append(" act=").append(action);
    }
    if (type != null && !type.isEmpty()) {
      out.append(" typ=").append(type);
    }
    if (!extras.isEmpty()) {
      out.append(" (has extras)");
    }
    return out.append(" }").toString();
  }
}
