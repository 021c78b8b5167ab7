# The strokes dialog as a user drives it: frames of stages for a line of
# Chinese, switched to the Song set and to columns in the preview and kept
# with OK, drawn in the SVG stage by stage over the whole character; the
# delete button then removes every frame.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK}/out ${SOURCE_DIR}/strokes.json)
expect_in("${out}" "hostrun strokes.json's output" "\"text\":\"height\"" "set-font tracefontserif1-Regular [12 0 0 12 0 0]"
          "set-font tracefontserif2-Regular [12 0 0 12 0 0]" "set-font tracefontserif3-Regular [12 0 0 12 0 0]")
string(FIND "${out}" "Alert (" alert)
if(NOT alert EQUAL -1)
  message(FATAL_ERROR "hostrun strokes.json raised an alert:\n${out}")
endif()
# 汉 5, 字 6, 笔 10, 顺 9, 练 8, 习 3 strokes: each stage over its whole character.
file(READ ${WORK}/out/strokes-1.svg svg)
set(stages 0)
foreach(pair "汉;5" "字;6" "笔;10" "顺;9" "练;8" "习;3")
  list(GET pair 0 c)
  list(GET pair 1 n)
  foreach(k RANGE 1 ${n})
    expect_in("${svg}" "the SVG (stage ${k} of ${c})" ">${c}<tspan font-size=\"40\">${k}</tspan>")
  endforeach()
  string(REGEX MATCHALL "fill-opacity=\"0.3\" xml:space=\"preserve\">${c}</text>" behind "${svg}")
  list(LENGTH behind count)
  if(NOT count EQUAL n)
    message(FATAL_ERROR "${c} is drawn ${count} times behind its ${n} stages:\n${svg}")
  endif()
endforeach()
file(READ ${WORK}/out/deleted-1.svg deleted)
string(FIND "${deleted}" "tspan" left)
string(REGEX MATCHALL "<path" paths "${deleted}")
list(LENGTH paths pathCount)
if(NOT left EQUAL -1 OR NOT pathCount EQUAL 2)
  message(FATAL_ERROR "the delete button left frames of stages:\n${deleted}")
endif()
