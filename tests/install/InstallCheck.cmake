# Installs the build BUILD into a prefix under WORK, moves the installed tree
# and checks that what was installed is there, that the manifest lists every
# installed file (an uninstall from it leaves nothing behind) and that the
# program finds its templates in it. WORK is removed at the end when the
# check passes.
cmake_minimum_required(VERSION 3.25)
set(prefix ${WORK}/prefix)
set(moved ${WORK}/moved)
file(REMOVE_RECURSE ${WORK})

# The component keeps this manifest apart from install_manifest.txt, which
# lists what the user installed from the same build folder.
set(manifest ${BUILD}/install_manifest_zeva.txt)
file(REMOVE ${manifest})
set(users ${BUILD}/install_manifest.txt)
set(users_before none)
if(EXISTS ${users})
  file(SHA256 ${users} users_before)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component zeva
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${log}")
endif()

# What a workstation needs, and not the tests' golden files.
foreach(f bin/zeva bin/zevaadmin share/zeva/reports/REPORTS_DEFAULT/Aging.rpt
          share/zeva/reports/REPORTS_TNX/Aging.rpt share/applications/zeva.desktop
          share/icons/hicolor/scalable/apps/zeva.svg share/doc/zeva/using.md share/doc/zeva/images/login.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/share/zeva/reports/golden)
  message(FATAL_ERROR "the tests' golden files were installed")
endif()
# The desktop entry names the program and icon where they were installed.
file(READ ${prefix}/share/applications/zeva.desktop entry)
foreach(line "Exec=${prefix}/bin/zeva" "Icon=${prefix}/share/icons/hicolor/scalable/apps/zeva.svg")
  string(FIND "${entry}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()

# The manifest names each installed file once and nothing else.
file(STRINGS ${manifest} listed)
list(SORT listed)
file(GLOB_RECURSE found LIST_DIRECTORIES false ${prefix}/*)
list(SORT found)
if(NOT listed STREQUAL found)
  set(missing ${found})
  list(REMOVE_ITEM missing ${listed})
  set(extra ${listed})
  list(REMOVE_ITEM extra ${found})
  message(FATAL_ERROR "the install manifest differs from what was installed:\n"
                      "installed, not listed: ${missing}\nlisted, not installed: ${extra}")
endif()
file(REMOVE ${manifest})
set(users_after none)
if(EXISTS ${users})
  file(SHA256 ${users} users_after)
endif()
if(NOT users_after STREQUAL users_before)
  message(FATAL_ERROR "the test's install changed ${users}")
endif()

# Moved whole, the program still finds the templates beside it, not those
# of the source tree it was built from.
file(RENAME ${prefix} ${moved})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZEVA_DATABASE=${WORK}/none.db ${moved}/bin/zeva --paths
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "Database: ${WORK}/none.db\nReport templates: ${moved}/share/zeva/reports\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "zeva --paths gave (${rc}):\n${out}${err}\nexpected:\n${expected}")
endif()
# Its help names the guide installed beside it, whose pictures are there.
execute_process(COMMAND ${moved}/bin/zeva --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}" "The clerk's guide: ${moved}/share/doc/zeva/using.md\n" at)
if(NOT rc EQUAL 0 OR at LESS 0)
  message(FATAL_ERROR "zeva --help gave (${rc}):\n${out}${err}")
endif()
file(STRINGS ${moved}/share/doc/zeva/using.md pictures REGEX "\\]\\(images/[^)]+\\)")
foreach(line IN LISTS pictures)
  string(REGEX MATCH "images/[^)]+" picture "${line}")
  if(NOT EXISTS ${moved}/share/doc/zeva/${picture})
    message(FATAL_ERROR "the guide shows ${picture}, not installed")
  endif()
endforeach()
# The installed tool runs (and never takes a password from the command line).
execute_process(COMMAND ${moved}/bin/zevaadmin RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "zevaadmin password DATABASE USER" at)
if(NOT rc EQUAL 2 OR at LESS 0)
  message(FATAL_ERROR "zevaadmin without arguments gave (${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
