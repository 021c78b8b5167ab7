# hostrun draws a pie in one document and redraws it in another, where the
# rows' style "Slice" has another UID and that UID is "Z": the slices take
# that document's "Slice". Numbers that overflow are refused with an alert
# before the last drawing goes, so one undo takes the redraw back whole; a
# document without "Slice" gets an alert and no slices. "alerts" with "new"
# prints only what came since the last "alerts".
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/runner-pie-documents.json)
set(invalid "Alert (information): Invalid value\n")
set(lost "Alert (information): Row 1: no object style \"Slice\" in this document\n")
expect_in("${out}" "the runner's output" "${invalid}${lost}")
foreach(alert invalid lost)
  string(REPLACE "${${alert}}" "" without "${out}")
  string(LENGTH "${out}" all)
  string(LENGTH "${without}" rest)
  string(LENGTH "${${alert}}" one)
  math(EXPR times "(${all} - ${rest}) / ${one}")
  if(NOT times EQUAL 2)
    message(FATAL_ERROR "\"${${alert}}\" printed ${times} times, not twice (once new, once in all):\n${out}")
  endif()
endforeach()
file(READ ${WORK}/two-1.svg svg)
string(REGEX MATCHALL "fill=\"#009900\"" green "${svg}")
list(LENGTH green slices)
if(NOT slices EQUAL 2 OR svg MATCHES "fill=\"#00ffff\"")
  message(FATAL_ERROR "two-1.svg shows ${slices} green slices, not 2 in Two's own \"Slice\":\n${svg}")
endif()
file(READ ${WORK}/three-1.svg svg)
if(svg MATCHES "stroke=\"#000000\"")
  message(FATAL_ERROR "three-1.svg shows slices in a document without \"Slice\":\n${svg}")
endif()
expect_same_objects(${WORK}/two-before.json ${WORK}/two-undone.json
                    "one undo does not leave Two as it was before the redraw")
