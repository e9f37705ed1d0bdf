# Installing the desktop app under a prefix in the XDG layout, and its Debian package:
#   <prefix>/bin/addon_desktop                          the app (component player)
#   <prefix>/bin/addon_import                           the importer on the command line (player)
#   <prefix>/bin/addon_headless                         the test runner (component testing)
#   <prefix>/share/<package id>/assets/                 the packaged assets, found by the programs
#   <prefix>/share/<package id>/java/                   the Java classes of addon_headless --java jvm
#   <prefix>/share/applications/<package id>.desktop
#   <prefix>/share/icons/hicolor/<size>/apps/<package id>.png   48 to 512
#   <prefix>/share/mime/packages/<package id>.xml       the pack files' types, opened with the app
#   <prefix>/share/metainfo/<package id>.metainfo.xml   the app as software centres list it
#   <prefix>/share/man/man6/addon_desktop.6.gz, addon_import.6.gz
#   <prefix>/share/doc/addon-companion/                 copyright (with the fonts' licences), changelog
# `cmake --install build/release --prefix ~/.local` installs everything; the player's package
# holds the player component only and is made by scripts/package_deb.sh.
include(GNUInstallDirs)

if(NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(FATAL_ERROR "the programs look for their assets in <prefix>/share; "
                      "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} would hide them")
endif()

set(ADDON_DEB_PACKAGE addon-companion)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${ADDON_DEB_PACKAGE})

foreach(program addon_desktop addon_import)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT player)
  endif()
endforeach()
if(TARGET addon_headless)
  # The installed test runner keeps the path of libraries outside the system's search path (the
  # JDK's libjvm for --java jvm), which the build tree's RPATH gave it; so it is no part of the
  # player's package.
  set_target_properties(addon_headless PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE)
  install(TARGETS addon_headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT testing)
endif()
install(DIRECTORY ${ADDON_PACKAGE_DIR}/assets
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${ADDON_PACKAGE_ID} COMPONENT player)
# The Java classes of `addon_headless --java jvm`, where the build has the embedded JVM; the
# installed program finds them here (hosts/core/installed_files.hpp).
if(TARGET jvm_host)
  install(FILES ${ADDON_STAND_INS_JAR} ${ADDON_OPENER_JAR}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/${ADDON_PACKAGE_ID}/java COMPONENT testing)
endif()

set(ADDON_INSTALLED_PROGRAM addon_desktop)
configure_file(${CMAKE_SOURCE_DIR}/hosts/desktop/app.desktop.in
               ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT player)
foreach(size ${ADDON_ICON_SIZES})
  install(FILES ${ADDON_ICONS_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ADDON_PACKAGE_ID}.png COMPONENT player)
endforeach()
# The pack files' types (.mcpack, .mcaddon, .mcworld, .mctemplate), which the .desktop file says
# the app opens; the system's MIME database is rebuilt from this folder by its own trigger.
install(FILES ${CMAKE_SOURCE_DIR}/hosts/desktop/file_types.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${ADDON_PACKAGE_ID}.xml COMPONENT player)
configure_file(${CMAKE_SOURCE_DIR}/packaging/app.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ADDON_PACKAGE_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT player)

# The manual page and the changelog, compressed without a time stamp (the same bytes on every
# build); the copyright with the package id the assets are installed under.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
set(compressed_docs)
foreach(pair "packaging/man/addon_desktop.6=addon_desktop.6.gz"
             "packaging/man/addon_import.6=addon_import.6.gz" "packaging/changelog=changelog.gz")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/${source}
            ${CMAKE_BINARY_DIR}/doc/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed_docs ${CMAKE_BINARY_DIR}/doc/${name})
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed_docs})
install(FILES ${CMAKE_BINARY_DIR}/doc/addon_desktop.6.gz ${CMAKE_BINARY_DIR}/doc/addon_import.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT player)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${doc_dir} COMPONENT player)

# What scripts/package_deb.sh writes into the package's control file.
set(ADDON_DEB_SECTION games)
set(ADDON_DEB_MAINTAINER "Add-on companion developers <maintainers@users.noreply.example>")
set(ADDON_DEB_SUMMARY "Add-ons and skins for Minecraft (Bedrock edition)")
configure_file(${CMAKE_SOURCE_DIR}/packaging/control.in ${CMAKE_BINARY_DIR}/deb/control.in @ONLY)
