# cmake -DPYTHON=<python3> -DSCRIPT=<template-catalogue.py> -DWORK=<scratch folder> -P OptionsWriteNothing.cmake
# Asked for its usage, or handed an option it does not know, the catalogue
# script writes no file: neither one named after the option in the folder
# it runs in, nor the catalogue itself.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(case "--help=0" "-h=0" "--chek=2" "one=two=2")
  string(REPLACE "=" ";" args "${case}")
  list(POP_BACK args expected)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} ${args} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${args}: exit status ${rc}, expected ${expected}\n${out}${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "template-catalogue.py \\[--check\\] \\[OUTPUT\\]")
    message(FATAL_ERROR "${args}: no usage shown\n${out}${err}")
  endif()
  file(GLOB left LIST_DIRECTORIES true ${WORK}/* ${WORK}/.*)
  if(left)
    message(FATAL_ERROR "${args}: wrote ${left}")
  endif()
endforeach()
message("the usage is shown and nothing is written")
