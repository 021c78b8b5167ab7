# The runner opens the table dialog from the palette and presses each of its
# six find buttons, its four by-number buttons and the split button: the
# tables come out as a user would expect.
# Arguments: HOSTRUN, SCRIPT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
hostrun_play(--out ${WORK} ${SCRIPT})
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
# The column found by "^salt$" takes "Cool", the table holding "Total" takes
# "Ruled"; then the first column by number takes "Hot" and the last column of
# the table with the caret goes.
set(styled "Table 0 at 7: 3 x 2, header 1, footer 1, style Plain
  | Item | Price |
  | tea | 12 |
  | salt | 1 |
  cell 0,0: Cool
  cell 1,0: Cool
  cell 1,1: Hot
  cell 2,0: Cool
  cell 2,1: Hot
Table 1 at 9: 2 x 2, header 0, footer 1, style Ruled")
set(numbered "Table 0 at 7: 3 x 2, header 1, footer 1, style Plain
  | Item | Price |
  | tea | 12 |
  | salt | 1 |
  cell 0,0: Hot
  cell 1,0: Hot
  cell 1,1: Hot
  cell 2,0: Hot
  cell 2,1: Hot
Table 1 at 9: 2 x 1, header 0, footer 1, style Ruled
  | flour |
  | Total |
  cell 0,0: Hot
  cell 1,0: Hot")
foreach(want expected styled numbered)
  string(FIND "${out}" "${${want}}" found)
  if(found EQUAL -1 OR out MATCHES "Alert")
    message(FATAL_ERROR "the tables are not as expected (${want}):\n${out}")
  endif()
endforeach()
