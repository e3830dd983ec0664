# A ship record holding a type id the game does not know: the inspector answers with the error
# object on standard output and exits with 1.
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${INSPECTOR}" ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX REPLACE "[ \n]" "" compact "${out}")
if(NOT rc EQUAL 1 OR NOT compact STREQUAL "{\"error\":\"Unknownmoduletype\"}")
  message(FATAL_ERROR "vellorum-galaxy ${ARGS}: expected exit 1 with the error object, got ${rc}: ${out}")
endif()
