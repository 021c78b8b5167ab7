# The runner places a committed two-sheet workbook from the table dialog: its
# two sheets become two tables in the selected frame, the LibreOffice
# workbook is listed as not written by Excel.
# Arguments: HOSTRUN, SCRIPT, FIXTURES, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${SCRIPT} ${WORK}/runner-excel.json @ONLY)
execute_process(COMMAND ${HOSTRUN} --out ${WORK} ${WORK}/runner-excel.json RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun failed (${rc}):\n${out}${err}")
endif()
foreach(want "libreoffice_sheets.xlsx(Not MS File)"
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
  string(FIND "${out}" "${want}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "hostrun did not print \"${want}\":\n${out}")
  endif()
endforeach()
if(out MATCHES "Alert")
  message(FATAL_ERROR "the import alerted:\n${out}")
endif()
file(READ ${WORK}/workbooks-1.svg svg)
if(NOT svg MATCHES "孟子" OR NOT svg MATCHES "Apple")
  message(FATAL_ERROR "the SVG does not show the placed tables")
endif()
