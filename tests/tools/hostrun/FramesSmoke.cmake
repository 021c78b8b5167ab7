# hostrun on tables, Clear Space, frames from paragraphs, single pages and
# the PDF export: what it prints, the SVG and the PDF (pdfinfo, pdftotext).
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
configure_file(${SOURCE_DIR}/frames.json.in ${WORK}/frames.json @ONLY)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK}/out ${WORK}/frames.json)
expect_in("${out}" "hostrun frames.json's output" "Table 0 at 14: 4 x 3, header 1, footer 1" "  | 合计 |  |  42 |" "Alert (information): 不允许拆分表头、表尾"
             "Table 1 at 12: 2 x 3, header 0, footer 1" "  | 合计 |  | 42 |" "Story: 表格 Tables\\r￼\\r￼\\r第一段文字。\\rAfter" "Action Single Page done"
             "Spread 1: page 1 [0, 631, 420, 1226] 1 items;")
file(READ ${WORK}/out/frames-1.svg svg)
if(NOT svg MATCHES "<rect x=" OR NOT svg MATCHES "香蕉")
  message(FATAL_ERROR "the SVG does not show the tables")
endif()
foreach(pdf frames.pdf frames-direct.pdf)
  execute_process(COMMAND pdfinfo ${WORK}/out/${pdf} RESULT_VARIABLE rc OUTPUT_VARIABLE info ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT info MATCHES "Pages: +2" OR NOT info MATCHES "420 x 595 pts")
    message(FATAL_ERROR "${pdf} is not a PDF of two pages of 420 x 595:\n${info}${err}")
  endif()
  execute_process(COMMAND pdftotext ${WORK}/out/${pdf} - OUTPUT_VARIABLE text)
  expect_in("${text}" "${pdf}'s text" "香蕉" "Tables" "第一段文字。")
endforeach()
