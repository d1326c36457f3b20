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

# zeva_test(<name> SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...])
# A QtTest executable registered with ctest, run on the offscreen platform.
function(zeva_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(NOT T_LIBS)
    set(T_LIBS arcore)
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
      ZEVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600
      LABELS "${T_LABELS}")
endfunction()
