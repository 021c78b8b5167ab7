# The runner shows the frame-creation panel from its resource, fills named
# frames with a table column, sets their width, fits them, puts backgrounds
# behind them, exchanges places and lays an arrow on a line.
# Arguments: HOSTRUN, SCRIPT, WORK.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${HOSTRUN} --out ${WORK} ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun failed (${rc}):\n${out}${err}")
endif()
