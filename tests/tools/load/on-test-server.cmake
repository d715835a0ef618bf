# Runs servinola-load briefly on a fresh demo database of the Firebird test server that
# scripts/test-services.sh started (SERVINOLA_TEST_SERVER*). Usage: cmake -DLOAD=<tool> -P this.
if("$ENV{SERVINOLA_TEST_SERVER}" STREQUAL "")
  message("servinola-load: no Firebird test server (SERVINOLA_TEST_SERVER is not set; ./test.sh starts one)")
  return()
endif()

set(ENV{ISC_USER} "$ENV{SERVINOLA_TEST_SERVER_USER}")
set(ENV{ISC_PASSWORD} "$ENV{SERVINOLA_TEST_SERVER_PASSWORD}")
string(RANDOM LENGTH 10 ALPHABET 0123456789abcdef tag)
set(file "$ENV{SERVINOLA_TEST_SERVER_DIR}/load-${tag}.fdb")

execute_process(
  COMMAND "${LOAD}" --database "$ENV{SERVINOLA_TEST_SERVER}:${file}" --create-demo
          --terminals 3 --seconds 8
  RESULT_VARIABLE result)
file(REMOVE "${file}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "servinola-load: ${result}")
endif()
