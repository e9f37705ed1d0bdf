// Class loaders for tests: one that sees only the given jars and the platform's own classes, so
// a test can offer the app a class path without the content opener, or with a broken one.
package org.addoncraft.jvmhost;

import java.io.File;
import java.net.MalformedURLException;
import java.net.URL;
import java.net.URLClassLoader;

public final class Loaders {
  private Loaders() {}

  public static ClassLoader isolated(String classPath) throws MalformedURLException {
    String[] entries = classPath.split(File.pathSeparator);
    URL[] urls = new URL[entries.length];
    for (int i = 0; i < entries.length; ++i) {
      urls[i] = new File(entries[i]).toURI().toURL();
    }
    return new URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
  }
}
