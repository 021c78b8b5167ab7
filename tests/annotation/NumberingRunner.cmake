# The runner writes numbers in the numbering formats the plug-ins offer, as
# a user who wants to see each format would ask; an unknown format is refused
# with the names of those offered.
# Arguments: HOSTRUN, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/numbers.json [=[{"steps": [
  {"step": "format-number", "numbers": [0, 110, -2147483648]},
  {"step": "format-number", "format": "ostrel2,1,2,3,4", "number": 100010000}
]}]=])
hostrun_play(--out ${WORK} ${WORK}/numbers.json)
expect_in("${out}" "the runner's numbers"
  "ostrel,1,2,3,4  0  零\n"
  "ostrel,1,2,3,4  110  一百一十\n"
  "ostrel,1,2,3,4  -2147483648  负二十一亿四千七百四十八万三千六百四十八\n"
  "ostrel2,1,2,3,4  0  〇\n"
  "ostrel2,1,2,3,4  110  壹佰壹拾\n"
  "ostrel2,1,2,3,4  100010000  壹亿〇壹萬\n")
file(WRITE ${WORK}/unknown.json [=[{"steps": [{"step": "format-number", "format": "roman", "number": 4}]}]=])
execute_process(COMMAND ${HOSTRUN} --out ${WORK} ${WORK}/unknown.json RESULT_VARIABLE rc ERROR_VARIABLE err)
expect_in("${err}" "the runner's refusal"
  "no plug-in offers the numbering format \"roman\" (offered: ostrel,1,2,3,4, ostrel2,1,2,3,4)")
if(rc EQUAL 0)
  message(FATAL_ERROR "an unknown numbering format was not refused")
endif()
