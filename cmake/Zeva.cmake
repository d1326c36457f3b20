# Every test runs through this: HOME and the XDG folders in a temporary
# folder of its own, so no test writes into the home of the user running
# the tests (tests/support/own-home.sh).
set(ZEVA_TEST_RUNNER sh ${CMAKE_SOURCE_DIR}/tests/support/own-home.sh)
# A QtTest program's time limit: ctest's for the whole program, and
# QtTest's watchdog for one test function, whose rows together count
# (five minutes unless told) set to the same, so a data-driven function on
# a loaded machine is stopped by neither before the program's own limit.
# A test known to take longer sets both higher (docs/performance.md).
set(ZEVA_TEST_TIMEOUT 600)
# A test program's own files compile unoptimised in an optimised build:
# files made of QtTest macros and fixtures compile in about half the time of
# -O1, while what they test (the libraries, the shared fixtures) stays as
# the program is built. Their precompiled headers are made unoptimised too
# (clang takes no header precompiled with optimisation into an -O0 compile).
# Benchmarks (zeva_program alone) keep the build's level; a test whose own
# code does much of its work (zeva_test ... OPTIMISED) keeps -O1 and the
# build's headers.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(ZEVA_TEST_OPTIMISE -O0)
  set(ZEVA_TEST_OPTIMISED -O1)
else()
  set(ZEVA_TEST_OPTIMISE "")
  set(ZEVA_TEST_OPTIMISED "")
endif()
set(ZEVA_TEST_WATCHDOG "QTEST_FUNCTION_TIMEOUT=600000")

# Every folder below ROOT that has a CMakeLists.txt of its own is added, so a
# new module only drops its CMakeLists.txt beside its sources. A folder's
# CMakeLists.txt never adds its subfolders; this function adds them all.
function(zeva_add_subdirectories root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_SOURCE_DIR}/${root} ${CMAKE_SOURCE_DIR}/${root}/*CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    if(d STREQUAL "")
      continue()
    endif()
    add_subdirectory(${root}/${d} ${CMAKE_BINARY_DIR}/${root}/${d})
  endforeach()
endfunction()

# zeva_layer(<target> <folder> ...): the library of one layer. Its own files
# compile with an include root that holds only the named folders of the
# source tree (links in the build folder), so "app/..." from a platform file
# finds nothing and fails to build. What links the target sees the whole
# tree as before.
function(zeva_layer target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS ARGN)
    get_filename_component(name ${dir} NAME)
    if(NOT IS_SYMLINK ${root}/${name})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${name} SYMBOLIC)
    endif()
  endforeach()
  # Targets above the layers (the application, tests, tools) get the whole
  # tree; a layer linking this one does not.
  set_target_properties(${target} PROPERTIES ZEVA_LAYER ON)
  target_include_directories(${target} PRIVATE ${root})
  target_include_directories(${target} INTERFACE
      $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZEVA_LAYER>>>:${CMAKE_SOURCE_DIR};${CMAKE_SOURCE_DIR}/src>)
endfunction()

# zeva_layer_check(<target> <own> <header>): a ctest that compiles one file
# with the include root of layer <target>: it includes <own>, a header of the
# layer, then <header>, one of a higher layer, and passes only when the
# compiler finds the first and not the second.
function(zeva_layer_check target own header)
  string(MAKE_C_IDENTIFIER "${target}_${header}" id)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/layercheck_${id}.cpp)
  file(WRITE ${src} "#include \"${own}\"\n#include \"${header}\"\n")
  add_library(layercheck_${id} OBJECT ${src})
  set_target_properties(layercheck_${id} PROPERTIES EXCLUDE_FROM_ALL ON AUTOMOC OFF ZEVA_LAYER ON)
  target_include_directories(layercheck_${id} PRIVATE ${CMAKE_BINARY_DIR}/layers/${target})
  target_link_libraries(layercheck_${id} PRIVATE ${target} Qt6::Widgets)
  # Under the temporary home like every test: the compiler cache the build
  # would fill is the home's.
  add_test(NAME layers_${id}
           COMMAND ${ZEVA_TEST_RUNNER} ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layercheck_${id})
  string(REPLACE "." "\\." pattern "${header}")
  set_tests_properties(layers_${id} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}: No such file;'${pattern}' file not found"
      RESOURCE_LOCK zeva_build_tree
      LABELS layers)
endfunction()

# zeva_program(<name> SOURCES a.cpp ... [LIBS lib ...]): an executable built
# as a test is (QtTest linked, the test's precompiled header reused, the
# light moc); zeva_test, the picture tools and the benchmarks use it.
function(zeva_program name)
  cmake_parse_arguments(T "UNOPTIMISED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(NOT T_LIBS)
    set(T_LIBS arcore)
  endif()
  # A program of the server alone does not link the shared fixtures, which
  # pull in the core library: it reads the header-only ones that need
  # nothing but the server (ServerSession.h, FixtureFile.h) and the demo
  # hospital (DemoFixture, zevatestdemo, linked the same way).
  if(NOT "arcore" IN_LIST T_LIBS AND NOT "arplatform" IN_LIST T_LIBS AND NOT "arplatformgui" IN_LIST T_LIBS
     AND NOT "argui" IN_LIST T_LIBS AND NOT "arprogram" IN_LIST T_LIBS)
    get_target_property(defaults ${name} LINK_LIBRARIES)
    if(defaults)
      set_property(TARGET ${name} PROPERTY LINK_LIBRARIES "$<LINK_ONLY:zevatestdemo>")
    endif()
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
      ZEVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The precompiled test header of the highest library it links: that
  # library's header plus QtTest (see zeva_precompile_libraries).
  if("arprogram" IN_LIST T_LIBS OR "argui" IN_LIST T_LIBS OR "arplatformgui" IN_LIST T_LIBS)
    set(level gui)
  elseif("arcore" IN_LIST T_LIBS OR "arplatform" IN_LIST T_LIBS)
    set(level core)
  else()
    set(level server)
  endif()
  # Programs with windows drive them with the test doubles of tests/support.
  if(level STREQUAL "gui")
    target_link_libraries(${name} PRIVATE zevatestwindows)
  endif()
  target_compile_options(${name} PRIVATE ${ZEVA_TEST_PCH_OPTIONS})
  # UNOPTIMISED (a test's own files): the headers precompiled as it compiles.
  if(T_UNOPTIMISED AND ZEVA_TEST_OPTIMISE)
    target_compile_options(${name} PRIVATE ${ZEVA_TEST_OPTIMISE})
    target_precompile_headers(${name} REUSE_FROM zeva_testpch_${level}_O0)
  else()
    target_precompile_headers(${name} REUSE_FROM zeva_testpch_${level})
  endif()
  zeva_light_moc(${name})
endfunction()

# zeva_shot(<name> SOURCES a.cpp ... [LIBS lib ...]): a picture tool (not a
# test). Built on demand only (scripts/screenshots.sh names them), so a CI
# build does not compile a program nothing runs there.
function(zeva_shot name)
  zeva_program(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  # With windows: ZEVA_GRID_SURVEY tells the grid columns each shows cut.
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  if("arprogram" IN_LIST S_LIBS OR "argui" IN_LIST S_LIBS OR "arplatformgui" IN_LIST S_LIBS)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/GridSurvey.cpp)
  endif()
  # `shots` builds every picture tool (scripts/screenshots.sh --all does).
  if(NOT TARGET shots)
    add_custom_target(shots)
  endif()
  add_dependencies(shots ${name})
endfunction()

# zeva_test(<name> SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...] [ENGINES both|postgresql] [OPTIMISED])
# ENGINES both registers <name>_pg too: the same program with
# ZEVA_ENGINE=postgresql, on the cluster ZEVA_TEST_PG names (label postgresql;
# reported as skipped when no cluster is given, see tests/support/TestEngine.h).
# ENGINES postgresql registers only that run, under <name>.
# OPTIMISED compiles the test's own files at -O1 (see ZEVA_TEST_OPTIMISE).
# A QtTest executable registered with ctest, run on the offscreen platform.
function(zeva_test name)
  cmake_parse_arguments(T "OPTIMISED" "ENGINES" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_OPTIMISED)
    zeva_program(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
    target_compile_options(${name} PRIVATE ${ZEVA_TEST_OPTIMISED})
  else()
    zeva_program(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} UNOPTIMISED)
  endif()
  if(NOT T_ENGINES STREQUAL "postgresql")
    add_test(NAME ${name} COMMAND ${ZEVA_TEST_RUNNER} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ZEVA_TEST_WATCHDOG}"
        TIMEOUT ${ZEVA_TEST_TIMEOUT}
        LABELS "${T_LABELS}")
  endif()
  if(T_ENGINES STREQUAL "both" OR T_ENGINES STREQUAL "postgresql")
    set(pgname ${name}_pg)
    if(T_ENGINES STREQUAL "postgresql")
      set(pgname ${name})
    endif()
    add_test(NAME ${pgname} COMMAND ${ZEVA_TEST_RUNNER} $<TARGET_FILE:${name}>)
    set_tests_properties(${pgname} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ZEVA_ENGINE=postgresql;${ZEVA_TEST_WATCHDOG}"
        TIMEOUT ${ZEVA_TEST_TIMEOUT}
        SKIP_REGULAR_EXPRESSION "no PostgreSQL test cluster"
        LABELS "${T_LABELS};postgresql")
  endif()
endfunction()

# zeva_test_costs(<test> <seconds> ...): the longest tests' times (seconds
# of a two-core run) as their ctest COST, so a fresh clone, where ctest has
# no timings of its own yet, starts them among the first and none of them
# last. Called in the folder that registers them.
function(zeva_test_costs)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args test cost)
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endwhile()
endfunction()

# zeva_light_test(<name> SOURCES a.cpp ... [LABELS l ...]): a QtTest program
# that reads the source tree as text (the include floors, the mechanics'
# one places): Qt Core and QtTest only, neither the program's libraries nor
# the shared test fixtures (which pull in the core library), so it builds
# among the first steps of a build instead of behind the whole core.
function(zeva_light_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Not the fixtures every program under tests/ links by default.
  set_property(TARGET ${name} PROPERTY LINK_LIBRARIES "")
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Test)
  target_compile_options(${name} PRIVATE ${ZEVA_TEST_OPTIMISE})
  target_compile_definitions(${name} PRIVATE ZEVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  zeva_light_moc(${name})
  add_test(NAME ${name} COMMAND ${ZEVA_TEST_RUNNER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${ZEVA_TEST_WATCHDOG}"
      TIMEOUT ${ZEVA_TEST_TIMEOUT}
      LABELS "${T_LABELS}")
endfunction()

# Precompiled headers: Qt and the standard library for each layer; the
# windows' one adds the window framework; tests reuse them (see zeva_test).
function(zeva_precompile_libraries)
  set(pch ${CMAKE_SOURCE_DIR}/cmake/pch)
  target_precompile_headers(arserver PRIVATE ${pch}/server.h)
  target_precompile_headers(arplatform PRIVATE ${pch}/core.h)
  target_precompile_headers(arplatformgui PRIVATE ${pch}/gui.h)
  target_precompile_headers(arcore PRIVATE ${pch}/core.h)
  target_precompile_headers(argui PRIVATE ${pch}/window.h)
  target_precompile_headers(arprogram PRIVATE ${pch}/window.h)

  # The tests' headers: each level's plus the whole of QtTest, which pulls
  # in all of QtCore and would otherwise be parsed again by every test (a
  # quarter of a test's compile). QtTest's headers look at the per-folder
  # macros Qt6::Test defines, which would make one shared header invalid;
  # no test uses them (QFINDTESTDATA), so tests and their headers drop them.
  set(ZEVA_TEST_PCH_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR PARENT_SCOPE)
  # Each twice: at the build's level (benchmarks, OPTIMISED tests, the
  # shared fixtures) and, in an optimised build, unoptimised (<name>_O0, the
  # other tests). Built only when a program uses it.
  set(variants "")
  if(ZEVA_TEST_OPTIMISE)
    set(variants _O0)
  endif()
  foreach(triple server:arserver:server core:arcore:core gui:argui:window)
    string(REPLACE ":" ";" triple ${triple})
    list(GET triple 0 level)
    list(GET triple 1 lib)
    list(GET triple 2 header)
    foreach(variant "" ${variants})
      set(t zeva_testpch_${level}${variant})
      add_library(${t} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
      target_link_libraries(${t} PRIVATE Qt6::Test ${lib})
      target_compile_definitions(${t} PRIVATE
          ZEVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
      target_compile_options(${t} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
      if(variant)
        target_compile_options(${t} PRIVATE ${ZEVA_TEST_OPTIMISE})
      endif()
      target_precompile_headers(${t} PRIVATE ${pch}/${header}.h <QtTest/QtTest>)
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON AUTOMOC OFF)
    endforeach()
  endforeach()
endfunction()

# zeva_light_moc_library(<target>): the libraries' moc the way
# zeva_light_moc does it for executables (only the project's include paths:
# about 0.1 s a header instead of 1.5-4 s), the generated files compiled as
# one file, <target>_mocs.cpp, like AUTOMOC's. Called once every folder has
# added its sources. Every header of the target (and every header beside
# one of its .cpp files, as AUTOMOC does) goes through moc at build time, so
# a class that gains Q_OBJECT is found without a new configure; a header
# without one gives an empty file.
function(zeva_light_moc_library target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_target_property(srcs ${target} SOURCES)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(candidates)
  foreach(s IN LISTS srcs)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(ext ${abs} LAST_EXT)
    if(ext STREQUAL ".cpp")
      list(APPEND candidates ${abs})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${abs})
      if(EXISTS ${header})
        list(APPEND candidates ${header})
      endif()
    elseif(ext STREQUAL ".h")
      list(APPEND candidates ${abs})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES candidates)
  list(SORT candidates)
  set(includes)
  set(outputs)
  set(used)
  foreach(abs IN LISTS candidates)
    if(NOT EXISTS ${abs})
      continue()
    endif()
    get_filename_component(base ${abs} NAME_WE)
    get_filename_component(ext ${abs} LAST_EXT)
    if(ext STREQUAL ".cpp")
      # A source with a class of its own includes "<name>.moc" itself.
      file(STRINGS ${abs} hit REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
      if(NOT hit)
        continue()
      endif()
      set(name ${base}.moc)
    else()
      set(name moc_${base}.cpp)
      set(n 2)
      while(name IN_LIST used)
        set(name moc_${base}_${n}.cpp)
        math(EXPR n "${n} + 1")
      endwhile()
      string(APPEND includes "#include \"${name}\"\n")
    endif()
    list(APPEND used ${name})
    set(out ${outdir}/${name})
    add_custom_command(OUTPUT ${out}
        COMMAND Qt6::moc --no-notes -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/src ${abs} -o ${out}
        DEPENDS ${abs} Qt6::moc
        COMMENT "moc ${base}${ext}" VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  set(all ${outdir}/${target}_mocs.cpp)
  set(text "// Generated: every moc file of ${target}, compiled as one.\n${includes}")
  if(EXISTS ${all})
    file(READ ${all} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${all} "${text}")
  endif()
  if(outputs)
    target_sources(${target} PRIVATE ${outputs})
    set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  target_sources(${target} PRIVATE ${all})
  set_source_files_properties(${all} PROPERTIES OBJECT_DEPENDS "${outputs}")
  target_include_directories(${target} PRIVATE ${outdir})
endfunction()

# zeva_light_moc(<target>): moc for an executable's own files, given only the
# project's include paths. AUTOMOC hands moc every Qt and system include path,
# so moc reads the whole of QtWidgets for each file (3-4 s a test) and each
# target compiles one more file with the precompiled header; the code moc
# writes is the same, since it describes only the classes of the file. A
# source's "<name>.moc" (included by the source) and a header's
# "moc_<name>.cpp" (compiled with the target) go to <target>_moc/. Every
# executable calls this (zeva_test does); the libraries keep AUTOMOC.
function(zeva_light_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  get_target_property(srcs ${target} SOURCES)
  set(outdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(s IN LISTS srcs)
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${abs})
      continue()
    endif()
    file(STRINGS ${abs} hit REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
    if(NOT hit)
      continue()
    endif()
    get_filename_component(base ${abs} NAME_WE)
    get_filename_component(ext ${abs} LAST_EXT)
    if(ext STREQUAL ".cpp")
      set(out ${outdir}/${base}.moc)
    else()
      set(out ${outdir}/moc_${base}.cpp)
    endif()
    # Ninja makes an output's folder itself; Makefiles and the others do not.
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        COMMAND Qt6::moc -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/src ${abs} -o ${out}
        DEPENDS ${abs} Qt6::moc
        COMMENT "moc ${base}${ext}" VERBATIM)
    target_sources(${target} PRIVATE ${out})
    if(ext STREQUAL ".cpp")
      set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${outdir})
endfunction()
