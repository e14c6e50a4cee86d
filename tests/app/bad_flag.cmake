# Runs the game with an unknown flag: exit code 2 and exactly one line.
execute_process(COMMAND ${EXE} --no-such-flag RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks lines)
if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
  message(FATAL_ERROR "exit ${rc}, ${lines} lines on stderr: [${err}], stdout: [${out}]")
endif()
