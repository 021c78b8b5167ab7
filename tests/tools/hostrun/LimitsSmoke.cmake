# What the runner makes it opens again: a document on its last UID, items
# nested as deep as a document may hold and style groups as deep as a style
# tree may hold take one more object, save and open (the deepest item is
# drawn), and a document file at the cap saves and opens; one past each limit
# the step is refused with a clear line.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)

# Plays the scripts (in the work folder) each on a host of its own; fails
# unless it exits with the code. What it printed is left in `said`.
function(play rc)
  set(paths)
  foreach(script ${ARGN})
    list(APPEND paths ${WORK}/${script})
  endforeach()
  execute_process(COMMAND ${HOSTRUN} --plugins ${PLUGIN_DIR} --out ${WORK}/out ${paths}
                  RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT got EQUAL rc)
    message(FATAL_ERROR "hostrun ${ARGN} exited with ${got}, not ${rc}\n${out}${err}")
  endif()
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

# Plays scripts that stay within a limit and, last, one that passes it: only
# the last is refused, with the line given.
function(expect_only_last_refused refusal)
  play(2 ${ARGN})
  list(POP_BACK ARGN refused)
  expect_in("${said}" "hostrun's lines" "${refused}: ${refusal}")
  foreach(script ${ARGN})
    string(FIND "${said}" "${script}:" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${script} did not play within the limit:\n${said}")
    endif()
  endforeach()
endfunction()

# Opens the file, plays the steps (a JSON list without brackets), saves as `saved`.
function(script name file steps saved)
  set(save "")
  if(saved)
    set(save ", {\"step\": \"save\", \"file\": \"${saved}\"}")
  endif()
  file(WRITE ${WORK}/${name} "{\"steps\": [{\"step\": \"open-document\", \"file\": \"${file}\"}, ${steps}${save}]}")
endfunction()

# A document whose counter leaves one UID, and one whose counter leaves none.
file(WRITE ${WORK}/new.json
  "{\"steps\": [{\"step\": \"new-document\"}, {\"step\": \"save\", \"file\": \"new.json\"}]}")
play(0 new.json)
file(READ ${WORK}/out/new.json doc)
string(JSON doc SET "${doc}" nextUID 2147483647)
file(WRITE ${WORK}/out/last-uid.json "${doc}")
string(JSON doc SET "${doc}" nextUID 2147483648)
file(WRITE ${WORK}/out/no-uid.json "${doc}")
set(rectangle "{\"step\": \"add-item\", \"bounds\": [10, 10, 50, 50], \"name\": \"r\"}")
script(take.json last-uid.json "${rectangle}" took.json)
script(reopen.json took.json "{\"step\": \"print-documents\"}" "")
script(refuse.json no-uid.json "${rectangle}" "")
expect_only_last_refused(
  "step 2 \"add-item\": the document has no room for new objects (its UIDs end at 2147483647)"
  take.json reopen.json refuse.json)
file(READ ${WORK}/out/took.json took)
string(JSON next GET "${took}" nextUID)
if(NOT next EQUAL 2147483648)
  message(FATAL_ERROR "the saved counter is ${next}, not 2147483648")
endif()

# A rectangle in 997 groups: spread, layer, groups and rectangle are a chain
# of 1000; one group more would make it 1001.
set(steps "${rectangle}")
set(inner r)
foreach(n RANGE 1 997)
  string(APPEND steps ", {\"step\": \"group\", \"items\": [\"${inner}\"], \"name\": \"g${n}\"}")
  set(inner g${n})
endforeach()
file(WRITE ${WORK}/deep.json "{\"steps\": [{\"step\": \"new-document\"}, ${steps}, {\"step\": \"save\", \"file\": \"deep.json\"}]}")
script(deeper.json deep.json "{\"step\": \"group\", \"items\": [\"g997\"], \"name\": \"g998\"}" "")
script(again.json deep.json "{\"step\": \"svg\", \"file\": \"deep\"}" "")
expect_only_last_refused("step 2 \"group\": it would make a chain of parents longer than 1000"
  deep.json again.json deeper.json)
file(READ ${WORK}/out/deep-1.svg svg)
expect_in("${svg}" "the deepest rectangle's picture" "<path d=\"M10 10 L50 10 L50 50 L10 50 L10 10 Z\"" ">r</text>")

# Style groups: the tree's root and 63 groups stand 64 levels deep; a group
# in the 63rd would stand 65.
set(steps "{\"step\": \"create-style-group\", \"kind\": \"paragraph\", \"name\": \"s1\"}")
foreach(n RANGE 2 63)
  math(EXPR up "${n} - 1")
  string(APPEND steps ", {\"step\": \"create-style-group\", \"kind\": \"paragraph\", \"name\": \"s${n}\", \"group\": \"s${up}\"}")
endforeach()
file(WRITE ${WORK}/styles.json "{\"steps\": [{\"step\": \"new-document\"}, ${steps}, {\"step\": \"save\", \"file\": \"styles.json\"}]}")
script(styles-again.json styles.json "{\"step\": \"print-styles\", \"kind\": \"paragraph\"}" "")
script(styles-deeper.json styles.json
  "{\"step\": \"create-style-group\", \"kind\": \"paragraph\", \"name\": \"s64\", \"group\": \"s63\"}" "")
expect_only_last_refused("step 2 \"create-style-group\": cannot make the style group \"s64\": it would stand more than 64 levels deep in its style tree (the root counted)"
  styles.json styles-again.json styles-deeper.json)

# A new document's file (new.json above) at a cap of its size saves and
# opens; at one byte less the save is refused and the file it would have
# replaced keeps what it held.
file(SIZE ${WORK}/out/new.json size)
math(EXPR less "${size} - 1")
foreach(cap ${size} ${less})
  file(WRITE ${WORK}/cap-${cap}.json "{\"steps\": [{\"step\": \"new-document\"},
    {\"step\": \"document-file-limit\", \"bytes\": ${cap}}, {\"step\": \"save\", \"file\": \"cap-${cap}.json\"},
    {\"step\": \"open-document\", \"file\": \"cap-${cap}.json\"}]}")
endforeach()
file(WRITE ${WORK}/out/cap-${less}.json "old")
expect_only_last_refused("step 3 \"save\": ${WORK}/out/cap-${less}.json: the document takes ${size} bytes, more than a document file may hold (${less}), so it is not saved"
  cap-${size}.json cap-${less}.json)
file(READ ${WORK}/out/cap-${less}.json kept)
if(NOT kept STREQUAL "old")
  message(FATAL_ERROR "the refused save changed the file it would have replaced: ${kept}")
endif()

# Table limits may be set as high as one table of the host holds (1,000,000
# each); one past is refused before anything grows. A table at the limits in
# force is made; one cell past them is refused, naming them.
file(WRITE ${WORK}/table-limits.json
  "{\"steps\": [{\"step\": \"table-limits\", \"rows\": 1000000, \"cols\": 1000000, \"cells\": 1000000}]}")
file(WRITE ${WORK}/table-limits-past.json "{\"steps\": [{\"step\": \"table-limits\", \"cells\": 1000001}]}")
expect_only_last_refused("step 1 \"table-limits\": \"cells\" must be a whole number from 1 to 1000000, not 1000001"
  table-limits.json table-limits-past.json)
set(frame "{\"step\": \"new-document\"}, {\"step\": \"add-item\", \"kind\": \"text-frame\", \"bounds\": [10, 10, 300, 300], \"name\": \"a\"}, {\"step\": \"table-limits\", \"rows\": 7, \"cols\": 7, \"cells\": 6}")
file(WRITE ${WORK}/table-at.json "{\"steps\": [${frame}, {\"step\": \"insert-table\", \"item\": \"a\", \"rows\": 6, \"cols\": 1},
  {\"step\": \"insert-table\", \"item\": \"a\", \"rows\": 2, \"cols\": 3}]}")
file(WRITE ${WORK}/table-past.json "{\"steps\": [${frame}, {\"step\": \"insert-table\", \"item\": \"a\", \"rows\": 7, \"cols\": 1}]}")
expect_only_last_refused("step 4 \"insert-table\": a table of 7 x 1 cells is beyond the table limits (7 rows, 7 columns, 6 cells)"
  table-at.json table-past.json)
