# hostrun's style steps: styles in a group, applied to text, read back; text
# attributes applied, cleared and listed run by run.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK}/out ${SOURCE_DIR}/styles.json)
# The ruby flag cleared and the ruby string and local size kept, run by run.
expect_in("${out}" "hostrun styles.json's output" "group Titles" "  Big {0xF4A100: 24}" "0xF4A100 at 0: 24" "0xF4A100 at 5: 8" "0xF4A100 at 8: 12"
        "[5, 6) Small kTextAttrRubyStringBoss=\"bó dì\"\n"
        "[6, 7) Small kTextAttrRubyStringBoss=\"bó dì\" kTextAttrPointSizeBoss=10\n"
        "[8, 9) kTextAttrRubyStringBoss=\"bó dì\"\n[9, 10)\n[0, 5) Big\n[5, 10)\n")
