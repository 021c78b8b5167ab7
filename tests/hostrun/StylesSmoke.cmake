# hostrun's style steps: styles in a group, applied to text, read back; text
# attributes applied, cleared and listed run by run.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
execute_process(COMMAND ${HOSTRUN} --plugins ${PLUGIN_DIR} --out ${WORK}/out ${SOURCE_DIR}/styles.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hostrun styles.json exited with ${rc}\n${out}${err}")
endif()
# The ruby flag cleared and the ruby string and local size kept, run by run.
foreach(want "group Titles" "  Big {0xF4A100: 24}" "0xF4A100 at 0: 24" "0xF4A100 at 5: 8" "0xF4A100 at 8: 12"
        "[5, 6) Small kTextAttrRubyStringBoss=\"bó dì\"\n"
        "[6, 7) Small kTextAttrRubyStringBoss=\"bó dì\" kTextAttrPointSizeBoss=10\n"
        "[8, 9) kTextAttrRubyStringBoss=\"bó dì\"\n[9, 10)\n[0, 5) Big\n[5, 10)\n")
  string(FIND "${out}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "hostrun styles.json did not print \"${want}\":\n${out}")
  endif()
endforeach()
