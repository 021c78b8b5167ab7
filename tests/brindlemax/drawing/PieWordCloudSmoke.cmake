# hostrun draws a rose chart from the pie panel's rows, redraws it, puts the
# sample word cloud on a rectangle and writes the SVG: the slices show in
# their styles' fills and the word at the rectangle's centre.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/runner-pie-wordcloud.json)
if(NOT out MATCHES "WordList: WordList1")
  message(FATAL_ERROR "the show button's alert is missing:\n${out}")
endif()
file(READ ${WORK}/charts-1.svg svg)
string(REGEX MATCHALL "fill=\"#ff0000\" stroke" red "${svg}")
list(LENGTH red slices)
if(NOT slices EQUAL 2)
  message(FATAL_ERROR "charts-1.svg shows ${slices} red slices, not 2 (the redraw replaces the first drawing)")
endif()
expect_in("${svg}" charts-1.svg "x=\"210\" y=\"440\" font-size=\"12\"" ">WordList1</text>")
