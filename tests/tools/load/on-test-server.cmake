# Runs servinola-load briefly on a fresh demo database of the Firebird test server that
# scripts/test-services.sh started (SERVINOLA_TEST_SERVER*). Usage: cmake -DLOAD=<tool> -P this;
# -DEXTRA=--terminals,2,--handhelds,2 replaces the three terminals.
if("$ENV{SERVINOLA_TEST_SERVER}" STREQUAL "")
  message("servinola-load: no Firebird test server (SERVINOLA_TEST_SERVER is not set; ./test.sh starts one)")
  return()
endif()

set(ENV{ISC_USER} "$ENV{SERVINOLA_TEST_SERVER_USER}")
set(ENV{ISC_PASSWORD} "$ENV{SERVINOLA_TEST_SERVER_PASSWORD}")
string(RANDOM LENGTH 10 ALPHABET 0123456789abcdef tag)
set(file "$ENV{SERVINOLA_TEST_SERVER_DIR}/load-${tag}.fdb")

if(DEFINED EXTRA)
  string(REPLACE "," ";" workers "${EXTRA}")
else()
  set(workers --terminals 3)
endif()
execute_process(
  COMMAND "${LOAD}" --database "$ENV{SERVINOLA_TEST_SERVER}:${file}" --create-demo
          ${workers} --seconds 8
  RESULT_VARIABLE result)
file(REMOVE "${file}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "servinola-load: ${result}")
endif()
