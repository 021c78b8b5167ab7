# The glyph dialog as a user drives it: a character style given glyphs behind
# and in front of the text, drawn in the page's SVG; a cancelled second visit
# leaves no trace.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK}/out ${SOURCE_DIR}/glyphs.json)
# Behind the run's text, then the text, then in front of it.
set(order "set-color space 1 [1 0 0] swatch 6\nset-opacity 0.3 fill\nset-font BrindleSans-Regular [24 0 0 24 0 0]\nshow-glyphs [10192] at 20 47\n")
string(APPEND order "show-glyphs [10192] at 44 47\nshow-glyphs [10192] at 68 47\nshow-glyphs [10192] at 92 47\nrestore\n")
string(APPEND order "text \"汉字之美\" at 20 44 size 24 width 96\nsave\nset-color space 1 [0 0 1] swatch 8\n")
string(APPEND order "set-opacity 1 fill\nset-font BrindleSans-Regular [8 0 0 8 0 0]\nshow-glyphs [103] at 28 36\n")
expect_in("${out}" "hostrun glyphs.json's drawing" "${order}" "text \"田字格\" at 20 72.8 size 24 width 72\n")
file(READ ${WORK}/out/glyphs-1.svg svg)
string(FIND "${svg}" "fill=\"#ff0000\" fill-opacity=\"0.3\" xml:space=\"preserve\">田</text>" behind)
string(FIND "${svg}" ">汉字之美</text>" text)
string(FIND "${svg}" "fill=\"#0000ff\" xml:space=\"preserve\">〇</text>" front)
if(behind EQUAL -1 OR text EQUAL -1 OR front EQUAL -1 OR NOT behind LESS text OR NOT text LESS front)
  message(FATAL_ERROR "the SVG does not draw the glyphs behind and in front of the text:\n${svg}")
endif()
file(READ ${WORK}/out/cancelled-1.svg cancelled)
if(NOT cancelled STREQUAL svg)
  message(FATAL_ERROR "the cancelled dialog changed the drawing:\n${cancelled}")
endif()
string(FIND "${out}" "[Basic Paragraph]\nDrew" untouched)
if(untouched EQUAL -1)
  message(FATAL_ERROR "the cancelled dialog left attributes on the paragraph style:\n${out}")
endif()
