# The runner shows the frame-creation panel from the palette, fills named
# frames with a table column, sets their width, fits them, puts backgrounds
# behind them, exchanges places and lays an arrow on a line.
# Arguments: HOSTRUN, SCRIPT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
hostrun_play(--out ${WORK} ${SCRIPT})
# Five named frames counted; the column's texts page by page, the frames 60
# wide and fitted to one line, each in front of its background (index 1, 3,
# ...); the selected frame (35) exchanged to the third one's place; the
# arrow's copy laid from the line's start to its end and tied to the target.
expect_in("${out}" "hostrun's output"
    "\"text\":\"5\""
    "\"text\":\"TableUID: 59  Col: 1\""
    "item 35 at [30, 120, 90, 134.4], index 5, text \"北京/\""
    "item 39 at [30, 30, 90, 44.4], index 1, text \"上海/\""
    "item 43 at [200, 30, 260, 44.4], index 3, text \"广州/\""
    "item 47 at [430, 30, 490, 44.4], index 7, text \"深圳/\""
    "item 51 at [600, 30, 660, 44.4], index 9, text \"杭州/\""
    "item 68 at [198.485, 211.298, 311.515, 263.702], index 13, target 66 (1)")
if(out MATCHES "Alert|alert")
  message(FATAL_ERROR "the panel showed an alert:\n${out}")
endif()
