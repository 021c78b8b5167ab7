# hostrun without a script plays its demonstration: the text frame shows
# per-character pinyin and a paragraph's group ruby, whose reading each of
# its two lines shows its own share of, over that line.
# Arguments: HOSTRUN, PLUGIN_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK})
expect_in("${out}" "the demonstration's output" "[0, 1) \"汉\" ruby \"hàn\"" "ruby \"pái bǎn gōng jù")
file(READ ${WORK}/demo-1.svg svg)
# The ruby is half the text's size; the group's second line shows only the
# readings of its last eight characters.
expect_in("${svg}" "demo-1.svg" "font-size=\"6\" textLength=\"9\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">hàn<"
          "xml:space=\"preserve\">zǔ zhù zài zì de shàng miàn</text>")
if(svg MATCHES "miàn[^<]*zǔ|pái[^<]*miàn")
  message(FATAL_ERROR "a line of the group ruby shows the whole reading:\n${svg}")
endif()
