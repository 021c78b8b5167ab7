# The runner places a committed two-sheet workbook from the table dialog: its
# two sheets become two tables in the selected frame, the LibreOffice
# workbook is listed as not written by Excel.
# Arguments: HOSTRUN, SCRIPT, FIXTURES, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${SCRIPT} ${WORK}/runner-excel.json @ONLY)
hostrun_play(--out ${WORK} ${WORK}/runner-excel.json)
expect_in("${out}" "hostrun's output" "libreoffice_sheets.xlsx(Not MS File)"
             "frame a: Fruit and books\\r￼\\r￼\\r"
             "Table 0 at 16: 4 x 2, header 0, footer 0, style [Basic Table]
  | Fruit | Price |
  | Apple | 3.5 |
  | Pear | 4 |
  | Plum |  |
Table 1 at 18: 3 x 2, header 0, footer 0, style [Basic Table]
  | 书名 | 数量 |
  | 论语 | 12 |
  | 孟子 | 7 |")
if(out MATCHES "Alert")
  message(FATAL_ERROR "the import alerted:\n${out}")
endif()
file(READ ${WORK}/workbooks-1.svg svg)
if(NOT svg MATCHES "孟子" OR NOT svg MATCHES "Apple")
  message(FATAL_ERROR "the SVG does not show the placed tables")
endif()
