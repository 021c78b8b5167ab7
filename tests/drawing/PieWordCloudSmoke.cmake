# hostrun draws a rose chart from the pie panel's rows, redraws it, puts the
# sample word cloud on a rectangle and writes the SVG: the slices show in
# their styles' fills and the word at the rectangle's centre.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HOSTRUN} --plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/runner-pie-wordcloud.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun runner-pie-wordcloud.json exited with ${rc}\n${out}${err}")
endif()
if(NOT out MATCHES "WordList: WordList1")
  message(FATAL_ERROR "the show button's alert is missing:\n${out}")
endif()
file(READ ${WORK}/charts-1.svg svg)
string(REGEX MATCHALL "fill=\"#ff0000\" stroke" red "${svg}")
list(LENGTH red slices)
if(NOT slices EQUAL 2)
  message(FATAL_ERROR "charts-1.svg shows ${slices} red slices, not 2 (the redraw replaces the first drawing)")
endif()
foreach(expected "x=\"210\" y=\"440\" font-size=\"12\"" ">WordList1</text>")
  string(FIND "${svg}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "charts-1.svg lacks ${expected}")
  endif()
endforeach()
