# Installs the build BUILD into a prefix under WORK that already holds files
# of its own, keeps the list as README.md does (share/zeva/install_manifest.txt)
# and runs SCRIPT (scripts/uninstall.sh): lists that name a file outside the
# prefix are refused with nothing removed; the real list leaves the prefix
# exactly as it was before the install; a second run finds nothing to remove.
cmake_minimum_required(VERSION 3.25)
set(prefix ${WORK}/prefix)
set(outside ${WORK}/outside.txt)
set(list ${prefix}/share/zeva/install_manifest.txt)
file(REMOVE_RECURSE ${WORK})
# What was there before: the prefix's top folders, another program's files
# beside ours, a file outside the prefix.
file(MAKE_DIRECTORY ${prefix}/bin)
file(WRITE ${prefix}/share/applications/other.desktop "[Desktop Entry]\n")
file(WRITE ${prefix}/share/doc/other/README "other\n")
file(WRITE ${outside} "not ours\n")

function(tree out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${WORK}/*)
  list(SORT entries)
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()
function(uninstall expect_rc expect_text)
  execute_process(COMMAND bash ${SCRIPT} ${prefix} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${out}${err}" "${expect_text}" at)
  if(NOT rc EQUAL expect_rc OR at LESS 0)
    message(FATAL_ERROR "uninstall.sh gave (${rc}), expected (${expect_rc}) and \"${expect_text}\":\n${out}${err}")
  endif()
endfunction()
tree(before)

set(manifest ${BUILD}/install_manifest_zeva.txt)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component zeva
                RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${log}")
endif()
file(RENAME ${manifest} ${list})
# cmake ends the list without a newline: the last line counts all the same.
file(READ ${list} listed)
string(STRIP "${listed}" lines)
tree(installed)

# A list with one line that is not a file of the prefix: refused whole.
foreach(stray "${outside}" "${prefix}/share/../../outside.txt" "${prefix}/./bin/../../outside.txt" "${prefix}/zeva")
  file(WRITE ${list} "${lines}\n${stray}")
  uninstall(1 "not a file of ${prefix}: nothing removed")
  file(WRITE ${list} "${listed}")
  tree(now)
  if(NOT now STREQUAL installed)
    message(FATAL_ERROR "a refused list (${stray}) changed the files")
  endif()
endforeach()

uninstall(0 "Removed ZEVA from ${prefix}")
tree(after)
if(NOT after STREQUAL before)
  set(left ${after})
  list(REMOVE_ITEM left ${before})
  set(gone ${before})
  list(REMOVE_ITEM gone ${after})
  message(FATAL_ERROR "the removal did not give back the prefix as it was:\nleft behind: ${left}\nremoved too: ${gone}")
endif()
uninstall(1 "No ZEVA installed in ${prefix}")
file(REMOVE_RECURSE ${WORK})
