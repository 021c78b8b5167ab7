# hostrun's steps that change a document: each is one undo step, and undo
# brings the saved document back exactly (no table left without its anchor,
# no object of a step left behind). undo.json saves before each such step,
# plays it, undoes it and saves again.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK}/out ${SOURCE_DIR}/undo.json)
file(READ ${SOURCE_DIR}/undo.json script)
string(JSON steps LENGTH "${script}" steps)
set(n 1)
while(EXISTS ${WORK}/out/before-${n}.json)
  # The step played: after the three set-up steps, every fifth.
  math(EXPR at "3 + (${n} - 1) * 5 + 1")
  string(JSON played GET "${script}" steps ${at})
  expect_same_objects(${WORK}/out/before-${n}.json ${WORK}/out/after-${n}.json
                      "undo did not bring the document back after ${played}")
  math(EXPR n "${n} + 1")
endwhile()
math(EXPR expected "(${steps} - 6) / 5 + 1")
if(NOT n EQUAL expected)
  message(FATAL_ERROR "only ${n} of the ${expected} steps were compared")
endif()
expect_in("${out}" "hostrun undo.json's output" "Table 0 at " "| p | q |")
