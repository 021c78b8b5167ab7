# hostrun draws a coloured rhomb tiling over a rectangle and a Voronoi
# diagram of a circle; the SVG shows process fills and clipped content.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HOSTRUN} --plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/drawing.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun drawing.json exited with ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "Ready")
  message(FATAL_ERROR "the template pick was not ready:\n${out}")
endif()
file(READ ${WORK}/drawing-1.svg svg)
foreach(expected "data-fill-swatch=\"C=0 M=100 Y=100 K=0\"" "data-fill-swatch=\"C=0 M=0 Y=100 K=0\""
                 "data-fill-swatch=\"C=10 M=0 Y=40 K=0\"" "data-fill-swatch=\"C=0 M=20 Y=30 K=0\"" "clip-path=\"url(#clip2)\"")
  string(FIND "${svg}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "drawing-1.svg lacks ${expected}")
  endif()
endforeach()
