# One benchmark smoke run (see bench/smoke/CMakeLists.txt): PROGRAM with ARGS
# ("|" between them) must end with status 0 and print a line matching
# EXPECT. No time is checked. REMOVE names a file removed before and after
# (a copy the program makes, or COPY_FROM copied there first), with its
# -wal, -shm and -journal; with PG the
# program is given a fresh database of the test cluster (--pg CONNECTION),
# dropped afterwards. FRESH names a file the program writes, removed before.
string(REPLACE "|" ";" args "${ARGS}")
if(PG)
  if("$ENV{ZEVA_TEST_PG}" STREQUAL "")
    message(STATUS "no PostgreSQL test cluster (ZEVA_TEST_PG unset; scripts/test.sh starts one)")
    return()
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/TestDatabaseName.cmake)
  zeva_test_database_name(db bench)
  find_program(PSQL psql REQUIRED)
  execute_process(COMMAND "${PSQL}" -q -v ON_ERROR_STOP=1 "$ENV{ZEVA_TEST_PG} dbname=postgres"
                          -c "CREATE DATABASE ${db}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot create the PostgreSQL database ${db}:\n${err}")
  endif()
  list(APPEND args --pg "$ENV{ZEVA_TEST_PG} dbname=${db}")
endif()
if(FRESH)
  file(REMOVE "${FRESH}" "${FRESH}-wal" "${FRESH}-shm" "${FRESH}-journal")
endif()
# A program that ends without closing its database leaves its -wal and
# -shm beside it: a new copy under the same name would take them as its own.
set(remove_all "")
if(REMOVE)
  set(remove_all "${REMOVE}" "${REMOVE}-wal" "${REMOVE}-shm" "${REMOVE}-journal")
endif()
if(REMOVE)
  file(REMOVE ${remove_all})
  if(COPY_FROM)
    file(COPY_FILE "${COPY_FROM}" "${REMOVE}")
  endif()
endif()
execute_process(COMMAND "${PROGRAM}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(REMOVE)
  file(REMOVE ${remove_all})
endif()
if(PG)
  execute_process(COMMAND "${PSQL}" -q "$ENV{ZEVA_TEST_PG} dbname=postgres"
                          -c "DROP DATABASE IF EXISTS ${db} WITH (FORCE)" OUTPUT_QUIET ERROR_QUIET)
endif()
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}:\n${err}")
endif()
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "${PROGRAM} did not print its figures (no line like \"${EXPECT}\"):\n${err}")
endif()
