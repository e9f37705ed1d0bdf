// What leaves the test virtual machine for its host: the share sheet and the file hand-off.
// Without a host connected (a unit test) both are only recorded; a connected host registers the
// native methods and receives them, and its failures come back as HostFailure.
package org.addoncraft.jvmhost;

public final class Host {
  private static boolean connected;
  private static String openFailure;

  private Host() {}

  // Called by the embedding host once it has registered the native methods below.
  public static void connect() {
    connected = true;
  }

  // From now on every hand-off fails with `reason` (null hands files over again), as on a
  // phone where no app opens the type.
  public static void failOpens(String reason) {
    openFailure = reason;
  }

  public static void share(String text, String title) {
    Record.add("Host.share " + title + " " + text);
    if (connected) {
      nativeShare(text, title);
    }
  }

  public static void open(String path) {
    if (openFailure != null) {
      throw new HostFailure(openFailure);
    }
    Record.add("Host.open " + path);
    if (connected) {
      nativeOpen(path);
    }
  }

  private static native void nativeShare(String text, String title);

  private static native void nativeOpen(String path);
}
