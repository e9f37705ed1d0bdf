// The test virtual machine's record: what each stand-in class received, in order, for a test or
// the host to read back through JNI.
package org.addoncraft.jvmhost;

import java.util.ArrayList;
import java.util.List;

public final class Record {
  private static final List<String> lines = new ArrayList<>();

  private Record() {}

  public static synchronized void add(String line) {
    lines.add(line);
  }

  // Every line recorded since the last take, one per line, and forgets them.
  public static synchronized String take() {
    String out = String.join("\n", lines);
    lines.clear();
    return out;
  }

  public static synchronized int size() {
    return lines.size();
  }
}
