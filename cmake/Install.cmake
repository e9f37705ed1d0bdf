# Installing the desktop app under a prefix in the XDG layout, and its Debian package:
#   <prefix>/bin/addon_desktop, addon_headless
#   <prefix>/share/<package id>/assets/            the packaged assets, found by the programs
#   <prefix>/share/<package id>/java/              the Java classes of addon_headless --java jvm
#   <prefix>/share/applications/<package id>.desktop
#   <prefix>/share/icons/hicolor/256x256/apps/<package id>.png
#   <prefix>/share/mime/packages/<package id>.xml   the pack files' types, opened with the app
# `cmake --install build/release --prefix ~/.local` installs it; `cpack -G DEB` in the build
# folder makes the package.
include(GNUInstallDirs)

if(NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(FATAL_ERROR "the programs look for their assets in <prefix>/share; "
                      "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} would hide them")
endif()

foreach(program addon_desktop addon_headless)
  if(TARGET ${program})
    # The installed programs keep the path of libraries outside the system's search path (the
    # JDK's libjvm for --java jvm), which the build tree's RPATH gave them.
    set_target_properties(${program} PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${ADDON_PACKAGE_DIR}/assets
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${ADDON_PACKAGE_ID})
# The Java classes of `addon_headless --java jvm`, where the build has the embedded JVM; the
# installed program finds them here (hosts/core/installed_files.hpp).
if(TARGET jvm_host)
  install(FILES ${ADDON_STAND_INS_JAR} ${ADDON_OPENER_JAR}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/${ADDON_PACKAGE_ID}/java)
endif()

set(ADDON_INSTALLED_PROGRAM addon_desktop)
configure_file(${CMAKE_SOURCE_DIR}/hosts/desktop/app.desktop.in
               ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The pack files' types (.mcpack, .mcaddon, .mcworld, .mctemplate), which the .desktop file says
# the app opens; the system's MIME database is rebuilt from this folder by its own trigger.
install(FILES ${CMAKE_SOURCE_DIR}/hosts/desktop/file_types.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${ADDON_PACKAGE_ID}.xml)
install(FILES ${ADDON_PACKAGE_DIR}/assets/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${ADDON_PACKAGE_ID}.png)

set(CPACK_PACKAGE_NAME addon-companion)
set(CPACK_PACKAGE_VENDOR "Add-on companion developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Add-ons and skins for Minecraft (Bedrock edition)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Add-on companion developers <maintainers@users.noreply.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps; xdg-open opens links and packs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
include(CPack)
