# The runner builds an index as a user would: it lists the entries by reading
# under their parents with their pages; one undo leaves the document as it
# was; the saved index opens again.
# Arguments: HOSTRUN, SCRIPT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
hostrun_play(--out ${WORK} ${SCRIPT})
set(index "Index: 6 topics in 2 groups
  B
    北京 [BEI3,05;JING1,08]  1, 2
      故宫 [GU4,09;GONG1,09]  1
      天安门 [TIAN1,04;AN1,06;MEN2,03]  1
      颐和园 [YI2,13;HE2,08;YUAN2,07]  2
  S
    上海 [SHANG4,03;HAI3,10]  2
      外滩 [WAI4,05;TAN1,13]  2
")
# Built, then undone, then opened from the file saved after building.
string(FIND "${out}" "${index}Saved" built)
string(FIND "${out}" "Index: none" undone)
string(FIND "${out}" "index-undone.json\n${index}" reopened)
if(built EQUAL -1 OR undone EQUAL -1 OR reopened EQUAL -1 OR out MATCHES "Alert")
  message(FATAL_ERROR "the index is not as expected:\n${out}")
endif()
expect_same_objects(${WORK}/index-before.json ${WORK}/index-undone.json
                    "one undo does not leave the document as it was")
