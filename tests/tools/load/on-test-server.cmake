# Runs servinola-load briefly on a fresh demo database of the Firebird test server that
# scripts/test-services.sh started (SERVINOLA_TEST_SERVER*). Usage: cmake -DLOAD=<tool> -P this;
# -DEXTRA=--terminals,2,--handhelds,2 replaces the three terminals; -DEVERY_ACTION=ON also
# requires every action of the mix to have been done at least once.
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
  set(workers --terminals 3 --seconds 8)
endif()
execute_process(
  COMMAND "${LOAD}" --database "$ENV{SERVINOLA_TEST_SERVER}:${file}" --create-demo ${workers}
  RESULT_VARIABLE result OUTPUT_VARIABLE report)
file(REMOVE "${file}")
message("${report}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "servinola-load: ${result}")
endif()

if(EVERY_ACTION)
  set(missing)
  foreach(action add raise lower cancel-line kitchen close-cash close-card close-credit close-split discount
                 cancel-check move merge split subcheck-pay saved-delete saved-copy stock-receipt stock-issue
                 stock-delete movement-edit movement-delete table timer)
    string(JSON ok ERROR_VARIABLE none GET "${report}" actions ${action} ok)
    if(none OR ok LESS 1)
      list(APPEND missing ${action})
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "servinola-load: never done: ${missing}")
  endif()
  string(JSON killed GET "${report}" terminalsKilled)
  if(killed LESS 1)
    message(FATAL_ERROR "servinola-load: no terminal was killed")
  endif()
endif()
