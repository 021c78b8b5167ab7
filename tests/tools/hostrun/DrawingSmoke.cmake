# hostrun draws a coloured rhomb tiling over a rectangle and a Voronoi
# diagram of a circle; the SVG shows process fills and clipped content.
# Saved and opened again, the document is the same, with no undo step.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/drawing.json)
if(NOT out MATCHES "Ready")
  message(FATAL_ERROR "the template pick was not ready:\n${out}")
endif()
file(READ ${WORK}/drawing-1.svg svg)
expect_in("${svg}" drawing-1.svg "data-fill-swatch=\"C=0 M=100 Y=100 K=0\"" "data-fill-swatch=\"C=0 M=0 Y=100 K=0\""
          "data-fill-swatch=\"C=10 M=0 Y=40 K=0\"" "data-fill-swatch=\"C=0 M=20 Y=30 K=0\"" "clip-path=\"url(#clip2)\"")
expect_in("${out}" "hostrun drawing.json's output" "Undo steps of \"Drawing\": 0\n")
expect_same_objects(${WORK}/drawing.json ${WORK}/reopened.json "drawing.json opens as another document")
