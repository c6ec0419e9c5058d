# Runs a program and compares what it prints on standard output with what it should print,
# exactly; the program must exit 0.
#   PROGRAM, ARGUMENTS (separated by |): what to run.
#   EXPECTED_FILE: the text expected; or
#   README and README_MARKER: the text of the first fenced block after the marker in that file.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${arguments}
  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} exited with ${code}:\n${errors}")
endif()

if(DEFINED EXPECTED_FILE)
  file(READ "${EXPECTED_FILE}" expected)
else()
  file(READ "${README}" text)
  string(FIND "${text}" "${README_MARKER}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${README} no longer says \"${README_MARKER}\"")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" "\n```\n" open)
  if(open EQUAL -1)
    message(FATAL_ERROR "${README}: no fenced block after \"${README_MARKER}\"")
  endif()
  math(EXPR open "${open} + 5")
  string(SUBSTRING "${text}" ${open} -1 text)
  string(FIND "${text}" "```" close)
  string(SUBSTRING "${text}" 0 ${close} expected)
endif()

if(NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} printed\n${output}\ninstead of\n${expected}")
endif()
