# zeva_report_golden(<test name>
#     TEMPLATE <file.rpt> GOLDEN <file.csv>
#     [FIXTURE <file.sql> ...]   SQL run on a fresh database before the report;
#                                tests naming the same files share one
#                                database prepared by a setup test
#     [DATABASE <file.db>]       a prepared database, copied before the run
#     [PARAMS <value> ...]       parameter fields by position
#     [SUBPARAMS <subreport> <value> ...]
#     [USER <employee code>] [USERNAME <name>] [COMPANY <name>] [ADDRESS <address>])
#
# Registers a ctest that runs rptexport and compares its CSV with the golden
# file byte for byte. Relative TEMPLATE and GOLDEN paths are taken from
# reports/. Run ctest with ZEVA_UPDATE_GOLDEN=1 in the environment to write
# the current output over the golden file instead.
set(ZEVA_REPORT_GOLDEN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ReportGoldenRun.cmake)

function(zeva_report_golden name)
  cmake_parse_arguments(G "" "TEMPLATE;GOLDEN;DATABASE;USER;USERNAME;COMPANY;ADDRESS" "FIXTURE;PARAMS;SUBPARAMS" ${ARGN})
  if(NOT G_TEMPLATE OR NOT G_GOLDEN)
    message(FATAL_ERROR "zeva_report_golden(${name}): TEMPLATE and GOLDEN are required")
  endif()
  foreach(v TEMPLATE GOLDEN)
    if(NOT IS_ABSOLUTE "${G_${v}}")
      set(G_${v} "${CMAKE_SOURCE_DIR}/reports/${G_${v}}")
    endif()
  endforeach()
  set(work "${CMAKE_CURRENT_BINARY_DIR}/golden/${name}")
  set(argfile "${work}.args.cmake")
  set(content "set(TEMPLATE [==[${G_TEMPLATE}]==])\nset(GOLDEN [==[${G_GOLDEN}]==])\n")
  string(APPEND content "set(DB [==[${work}.db]==])\nset(OUT [==[${work}.csv]==])\n")
  set(src "")
  if(G_DATABASE)
    get_filename_component(src "${G_DATABASE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    string(APPEND content "set(SOURCE_DB [==[${src}]==])\n")
  endif()
  string(APPEND content "set(ARGS)\n")
  # Tests with the same fixture files read one database prepared once per
  # run (per engine) instead of building their own.
  set(shared "")
  if(G_FIXTURE)
    set(fixtures "")
    foreach(f IN LISTS G_FIXTURE)
      get_filename_component(f "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND fixtures "${f}")
    endforeach()
    string(MD5 key "${fixtures}|${src}")
    string(SUBSTRING "${key}" 0 12 key)
    set(shared golden_prepared_${key})
    zeva_golden_prepare(${shared} "${fixtures}" "${src}")
    string(APPEND content "set(SOURCE_DB [==[${CMAKE_BINARY_DIR}/golden-prepared/${shared}.db]==])\n")
    string(APPEND content "set(PG_SHARED ${shared})\n")
  endif()
  foreach(p IN LISTS G_PARAMS)
    string(APPEND content "list(APPEND ARGS --param [==[${p}]==])\n")
  endforeach()
  list(LENGTH G_SUBPARAMS n)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET G_SUBPARAMS ${i} sub)
      list(GET G_SUBPARAMS ${j} val)
      string(APPEND content "list(APPEND ARGS --subparam [==[${sub}]==] [==[${val}]==])\n")
    endforeach()
  endif()
  foreach(v USER USERNAME COMPANY ADDRESS)
    if(DEFINED G_${v})
      string(TOLOWER ${v} opt)
      string(APPEND content "list(APPEND ARGS --${opt} [==[${G_${v}}]==])\n")
    endif()
  endforeach()
  file(WRITE "${argfile}" "${content}")
  add_test(NAME ${name}
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} -DEXPORTER=$<TARGET_FILE:rptexport> -DARGS_FILE=${argfile}
                   -P ${ZEVA_REPORT_GOLDEN_SCRIPT})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600
      LABELS "report;golden")
  if(shared)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${shared})
  endif()
  # The same report on PostgreSQL (a fresh database in the cluster
  # ZEVA_TEST_PG names; skipped without one); a prepared database file is
  # copied into it with the admin tool.
  add_test(NAME ${name}_pg
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} -DEXPORTER=$<TARGET_FILE:rptexport> -DARGS_FILE=${argfile}
                   -DADMIN=$<TARGET_FILE:zevaadmin> -DPG_DATABASE=g_${name} -P ${ZEVA_REPORT_GOLDEN_SCRIPT})
  set_tests_properties(${name}_pg PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "no PostgreSQL test cluster"
      LABELS "report;golden;postgresql")
  if(shared)
    set_tests_properties(${name}_pg PROPERTIES FIXTURES_REQUIRED ${shared}_pg)
  endif()
endfunction()

# The setup tests of one shared fixture database, registered once per
# distinct list of fixture files (and prepared source database).
function(zeva_golden_prepare shared fixtures source)
  get_property(done GLOBAL PROPERTY ZEVA_${shared})
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY ZEVA_${shared} ON)
  set(argfile "${CMAKE_BINARY_DIR}/golden-prepared/${shared}.args.cmake")
  set(content "set(DB [==[${CMAKE_BINARY_DIR}/golden-prepared/${shared}.db]==])\nset(ARGS)\n")
  if(source)
    string(APPEND content "set(SOURCE_DB [==[${source}]==])\n")
  endif()
  foreach(f IN LISTS fixtures)
    string(APPEND content "list(APPEND ARGS --fixture [==[${f}]==])\n")
  endforeach()
  file(WRITE "${argfile}" "${content}")
  add_test(NAME ${shared}
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} -DEXPORTER=$<TARGET_FILE:rptexport> -DARGS_FILE=${argfile}
                   -DPREPARE=ON -P ${ZEVA_REPORT_GOLDEN_SCRIPT})
  set_tests_properties(${shared} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600 FIXTURES_SETUP ${shared} LABELS "report;golden")
  add_test(NAME ${shared}_pg
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} -DEXPORTER=$<TARGET_FILE:rptexport> -DARGS_FILE=${argfile}
                   -DADMIN=$<TARGET_FILE:zevaadmin> -DPG_DATABASE=${shared} -DPREPARE=ON
                   -P ${ZEVA_REPORT_GOLDEN_SCRIPT})
  set_tests_properties(${shared}_pg PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600 FIXTURES_SETUP ${shared}_pg
      SKIP_REGULAR_EXPRESSION "no PostgreSQL test cluster"
      LABELS "report;golden;postgresql")
  # Dropped once every test that reads it has run.
  add_test(NAME ${shared}_pg_drop
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} -DARGS_FILE=${argfile} -DDROP_SHARED=${shared} -P ${ZEVA_REPORT_GOLDEN_SCRIPT})
  set_tests_properties(${shared}_pg_drop PROPERTIES
      TIMEOUT 60 FIXTURES_CLEANUP ${shared}_pg
      SKIP_REGULAR_EXPRESSION "no PostgreSQL test cluster"
      LABELS "report;golden;postgresql")
endfunction()
