# One benchmark smoke run (see bench/smoke/CMakeLists.txt): PROGRAM with ARGS
# ("|" between them) must end with status 0 and print a line matching
# EXPECT. No time is checked. Every run works in a folder of its own, made
# here and removed afterwards, so two suites run in one build folder share
# no file: in ARGS @COPY@ names a file of that folder (COPY_FROM copied
# there first, when given) and @TINY@ a copy there of the tiny database
# TINY. PUBLISH names where the file @COPY@ is put when the program has
# written it (the tiny database itself): renamed into place, so a run
# copying it meanwhile reads the old file or the new one whole. With PG the
# program is given a fresh database of the test cluster (--pg CONNECTION),
# dropped afterwards.
# The current policies: under the old ones "@TINY@" would read as ${TINY}.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" args "${ARGS}")
if(PG)
  if("$ENV{ZEVA_TEST_PG}" STREQUAL "")
    message(STATUS "no PostgreSQL test cluster (ZEVA_TEST_PG unset; scripts/test.sh starts one)")
    return()
  endif()
endif()

set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
execute_process(COMMAND mktemp -d "${tmp}/zeva-bench-smoke.XXXXXXXX"
                OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR work STREQUAL "")
  message(FATAL_ERROR "cannot make a temporary folder in ${tmp}")
endif()
set(own "${work}/copy.db")
if(COPY_FROM)
  file(COPY_FILE "${COPY_FROM}" "${own}")
endif()
if("${args}" MATCHES "@TINY@")
  file(COPY_FILE "${TINY}" "${work}/tiny.db")
endif()
list(TRANSFORM args REPLACE "@COPY@" "${own}")
list(TRANSFORM args REPLACE "@TINY@" "${work}/tiny.db")

if(PG)
  include(${CMAKE_CURRENT_LIST_DIR}/TestDatabaseName.cmake)
  zeva_test_database_name(db bench)
  find_program(PSQL psql REQUIRED)
  execute_process(COMMAND "${PSQL}" -q -v ON_ERROR_STOP=1 "$ENV{ZEVA_TEST_PG} dbname=postgres"
                          -c "CREATE DATABASE ${db}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE_RECURSE "${work}")
    message(FATAL_ERROR "cannot create the PostgreSQL database ${db}:\n${err}")
  endif()
  list(APPEND args --pg "$ENV{ZEVA_TEST_PG} dbname=${db}")
endif()
execute_process(COMMAND "${PROGRAM}" ${args} WORKING_DIRECTORY "${work}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(PG)
  execute_process(COMMAND "${PSQL}" -q "$ENV{ZEVA_TEST_PG} dbname=postgres"
                          -c "DROP DATABASE IF EXISTS ${db} WITH (FORCE)" OUTPUT_QUIET ERROR_QUIET)
endif()
if(PUBLISH AND rc EQUAL 0 AND out MATCHES "${EXPECT}")
  # A copy beside the destination first: a rename is whole only within one
  # file system, and the temporary folder may be on another.
  string(RANDOM LENGTH 8 tag)
  file(COPY_FILE "${own}" "${PUBLISH}.${tag}")
  file(RENAME "${PUBLISH}.${tag}" "${PUBLISH}")
endif()
file(REMOVE_RECURSE "${work}")
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}:\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "${PROGRAM} did not print its figures (no line like \"${EXPECT}\"):\n${err}")
endif()
