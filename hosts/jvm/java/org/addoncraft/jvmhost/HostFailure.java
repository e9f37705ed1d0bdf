// A failure the embedding host reports (no app opens the file's type, say), passed on in the
// host's own words: its text is the whole message, as the in-process host words it.
package org.addoncraft.jvmhost;

public class HostFailure extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public HostFailure(String message) {
    super(message);
  }

  @Override
  public String toString() {
    return getMessage();
  }
}
