# hostrun tiles in two documents and undoes in each: undo acts on the front
# document alone. Then it tiles containers and templates of the first
# document over an item of the second: the copies keep their fill and
# stroke there, saved and opened again too, and undo there takes them away.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/runner-penrose-two-documents.json)
expect_in("${out}" "the output"
  "Undo steps of \"B\": 2 (add-item, Penrose Tiling)\nUndo steps of \"B\": 1 (add-item)\n"
  "Undo steps of \"B\": 4 (add-item, Penrose Tiling, Draw, Draw)\n"
  "Undo steps of \"B\": 1 (add-item)\nDrew")
string(REGEX MATCHALL "Undo steps of \"A\": 8 \\([^)]*Add Containers\\)" a "${out}")
list(LENGTH a count)
if(NOT count EQUAL 3 OR out MATCHES "Alert")
  message(FATAL_ERROR "A's steps changed, or an alert came:\n${out}")
endif()

# Paths in the drawing, and those with neither fill nor stroke.
function(count_paths name paths bare)
  file(READ ${WORK}/${name}-1.svg svg)
  string(REGEX MATCHALL "<path " all "${svg}")
  string(REGEX MATCHALL "fill=\"none\" stroke=\"none\"" none "${svg}")
  list(LENGTH all n)
  list(LENGTH none m)
  set(${paths} ${n} PARENT_SCOPE)
  set(${bare} ${m} PARENT_SCOPE)
endfunction()
count_paths(a-tiled tiledA bare)
count_paths(a-kept keptA bare)
count_paths(a-last lastA bare)
count_paths(b-undone undoneB bare)
# A's tiling stays through the undo in B and goes with the undo in A: the
# page, the area, four templates and two containers are left.
if(tiledA LESS 100 OR NOT keptA EQUAL tiledA OR NOT lastA EQUAL 8 OR NOT undoneB EQUAL 2)
  message(FATAL_ERROR "A tiled ${tiledA}, kept ${keptA}, last ${lastA}; B undone ${undoneB} paths")
endif()
count_paths(b-tiled tiledB bareB)
count_paths(b-opened openedB bareOpened)
count_paths(b-untiled untiledB bare)
if(tiledB LESS 300 OR NOT openedB EQUAL tiledB OR NOT untiledB EQUAL 2)
  message(FATAL_ERROR "B tiled ${tiledB}, opened ${openedB}, untiled ${untiledB} paths")
endif()
if(NOT bareB EQUAL 0 OR NOT bareOpened EQUAL 0)
  message(FATAL_ERROR "${bareB} copies in B (${bareOpened} opened again) have neither fill nor stroke")
endif()
