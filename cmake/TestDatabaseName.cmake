# zeva_test_database_name(<out> <base>): the name of a PostgreSQL database a
# cmake -P script makes for one test, as the test programs name theirs
# (tests/support/TestEngine.h): "t<pid>_<host>_<base>", at most 63 bytes.
# The pid is that of the script's own cmake process, so a database left by a
# run that was killed is dropped by the next test program that makes one.
function(zeva_test_database_name out base)
  execute_process(COMMAND sh -c "echo $PPID" OUTPUT_VARIABLE pid OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_host_system_information(RESULT host QUERY HOSTNAME)
  string(MD5 host "${host}")
  string(SUBSTRING "${host}" 0 4 host)
  string(TOLOWER "${base}" base)
  string(REGEX REPLACE "[^a-z0-9_]" "_" base "${base}")
  set(name "t${pid}_${host}_${base}")
  string(SUBSTRING "${name}" 0 63 name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()
