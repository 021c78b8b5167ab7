# The runner breaks a long table over three threaded frames, fits its widths
# and heights from the table dialog, numbers the frames it runs on into and
# draws it: three pieces, the header repeated, two numbered frames.
# Arguments: HOSTRUN, SCRIPT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
hostrun_play(--out ${WORK} ${SCRIPT})
set(expected "table 0 of \"first\": 3 pieces
  piece 0: \"first\" column 0 [20, 34.4, 170, 260] rows 0*(18.4) 1(18.8364)")
string(FIND "${out}" "${expected}" found)
if(found EQUAL -1 OR NOT out MATCHES "piece 2: \"third\" column 0 \\[400, 20, 550, 56.8\\] rows 0\\*\\(18.4\\) 24\\(18.4\\)"
   OR out MATCHES "Alert")
  message(FATAL_ERROR "the pieces are not as expected:\n${out}")
endif()
file(READ ${WORK}/long-table-1.svg svg)
expect_in("${svg}" "long-table-1.svg" 续表一 续表二)
