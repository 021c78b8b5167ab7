# The runner opens the table dialog from the palette and runs its find,
# by-number and split buttons: the tables come out as a user would expect.
# Arguments: HOSTRUN, SCRIPT, WORK.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${HOSTRUN} --out ${WORK} ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun failed (${rc}):\n${out}${err}")
endif()
set(expected "Table 0 at 7: 3 x 2, header 1, footer 1, style Plain
  | Item | Price |
  | tea | 12 |
  | salt | 1 |
  cell 1,1: Hot
  cell 2,1: Hot
Table 1 at 9: 2 x 2, header 0, footer 1, style Plain
  | flour | 2 |
  | Total | 30 |
  cell 0,1: Hot
  cell 1,1: Hot")
string(FIND "${out}" "${expected}" found)
if(found EQUAL -1 OR out MATCHES "Alert")
  message(FATAL_ERROR "the tables are not as expected:\n${out}")
endif()
