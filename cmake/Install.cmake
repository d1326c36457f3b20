# Installing the program on a workstation: the program and zevaadmin in
# bin/, the report templates in share/zeva/reports (the program finds them
# relative to itself, so the installed tree may be moved), the clerk's guide
# with its pictures in share/doc/zeva, a desktop entry and its icon:
#   cmake --install build/dev --prefix /opt/zeva
include(GNUInstallDirs)
set(ZEVA_INSTALL_REPORTS ${CMAKE_INSTALL_DATADIR}/zeva/reports)
# The templates' folder as the program sees it from its own.
file(RELATIVE_PATH ZEVA_REPORTS_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZEVA_INSTALL_REPORTS})
set(ZEVA_INSTALL_GUIDE ${CMAKE_INSTALL_DATADIR}/doc/zeva)
file(RELATIVE_PATH ZEVA_GUIDE_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZEVA_INSTALL_GUIDE})
# Every rule belongs to one named component, so the install test can use
# `--component zeva` and keep its manifest apart from the user's
# install_manifest.txt in the same build folder.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME zeva)

# Called once every target is defined.
function(zeva_install_rules)
  install(TARGETS zeva zevaadmin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # zeva --help names the guide where this rule puts it, else the source tree's.
  target_compile_definitions(zeva PRIVATE ZEVA_VERSION="${PROJECT_VERSION}"
      ZEVA_INSTALLED_GUIDE="${ZEVA_GUIDE_FROM_PROGRAM}/using.md" ZEVA_SOURCE_GUIDE="${CMAKE_SOURCE_DIR}/docs/using.md")
  # The shipped templates; the golden files are the tests'.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/reports/ DESTINATION ${ZEVA_INSTALL_REPORTS}
          PATTERN golden EXCLUDE)
  # The clerk's guide and the pictures it shows, kept side by side so its
  # links (images/...) hold.
  install(FILES ${CMAKE_SOURCE_DIR}/docs/using.md DESTINATION ${ZEVA_INSTALL_GUIDE})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${ZEVA_INSTALL_GUIDE})
  install(FILES ${CMAKE_SOURCE_DIR}/dist/zeva.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The entry names the program and icon by their full paths in the prefix
  # given at install time (cmake --install --prefix), which need not be on
  # PATH or in the icon themes' folders. It is written to a temporary folder
  # (never the build folder, which a root install would leave root's) and
  # installed from there by file(INSTALL), which lists it in the manifest
  # and honours DESTDIR.
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    file(READ \"${CMAKE_SOURCE_DIR}/dist/zeva.desktop.in\" entry)
    string(REPLACE \"@BINDIR@\" \"\${prefix}/${CMAKE_INSTALL_BINDIR}\" entry \"\${entry}\")
    string(REPLACE \"@DATADIR@\" \"\${prefix}/${CMAKE_INSTALL_DATADIR}\" entry \"\${entry}\")
    set(tmp \"\$ENV{TMPDIR}\")
    if(NOT tmp)
      set(tmp /tmp)
    endif()
    string(RANDOM LENGTH 12 tag)
    set(staging \"\${tmp}/zeva-install-\${tag}\")
    file(MAKE_DIRECTORY \"\${staging}\")
    file(WRITE \"\${staging}/zeva.desktop\" \"\${entry}\")
    file(INSTALL DESTINATION \"\${prefix}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
         FILES \"\${staging}/zeva.desktop\")
    file(REMOVE_RECURSE \"\${staging}\")
  ")
endfunction()
