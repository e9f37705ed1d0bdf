# The JNI bridge, the Java classes of the test virtual machine and their tests need a JDK (javac,
# jni.h, libjvm). Without one they are left out, with a message, and everything else builds.
option(ADDON_JAVA "Build the JNI bridge and test it in an embedded Java virtual machine" ON)
set(ADDON_HAVE_JDK OFF)
if(ADDON_JAVA)
  find_package(Java 11 COMPONENTS Development)
  if(Java_FOUND AND NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    # jni.h and libjvm from the JDK whose javac compiles the classes, not another one installed.
    get_filename_component(addon_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
    get_filename_component(JAVA_HOME "${addon_javac}/../.." ABSOLUTE)
  endif()
  find_package(JNI COMPONENTS JVM)
  if(Java_FOUND AND JNI_FOUND AND JAVA_JVM_LIBRARY)
    set(ADDON_HAVE_JDK ON)
    message(STATUS "JNI bridge: javac ${Java_VERSION_STRING}, ${JAVA_JVM_LIBRARY}")
  else()
    message(NOTICE
      "JNI bridge skipped: no JDK found (javac, jni.h and libjvm are needed; "
      "scripts/setup.sh installs openjdk-17-jdk-headless). Everything else builds; "
      "the headless host then knows only --java inproc.")
  endif()
endif()
