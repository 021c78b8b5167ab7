# hostrun on the tool palette with a local code-hosting server: the update
# check, tips, Clear Space, the wheel, a tool still to come, the help panel,
# the font export, feedback and the responder's fonts beside a saved document.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/out)
set(OUT ${WORK}/out)
configure_file(${SOURCE_DIR}/palette.json.in ${WORK}/palette.json @ONLY)
hostrun_play(--plugins ${PLUGIN_DIR} --out ${OUT} ${WORK}/palette.json)
expect_in("${out}" "hostrun palette.json's output" "Font family Brindle Serif: Bold Regular"
             "Idle 0 ms: BRMXUPDATA -> 3000 ms\nIdle 0 ms: BRMXUPDATA2 -> 1000 ms"
             "Server: GET /Brindlemax/brindlemax/raw/master/version.txt"
             "Tip: Clear leading/trailing whitespace of paragraph (Hold down the Alt key"
             "Story: Brindlemax palette\\r" "\"value\":15}" "Key kept"
             "\"value\":10}" "\"text\":\"Hi!\"" "Server: POST /api/v5/repos/Brindlemax/brindlemax/issues/LOCAL1/comments: 72,105,33"
             "Open documents: 0")
# The update button follows the published version: enabled after the first
# check, disabled once the server publishes this build's tag.
if(NOT out MATCHES "enabled\":false[^\n]*Update[^\n]*\nIdle 0 ms[^\n]*\nIdle 0 ms: BRMXUPDATA2[^\n]*\n[^\n]*\"enabled\":true[^\n]*Update"
   OR NOT out MATCHES "Idle 3000 ms: BRMXUPDATA2 -> 1000 ms\n[^\n]*\"enabled\":false[^\n]*Update")
  message(FATAL_ERROR "the update button did not follow the published version:\n${out}")
endif()
foreach(file "export/BrindleSerif-Bold.otf" "export/BrindleSerif-Regular.otf"
             "book/Document fonts/BrindleSerif-Bold.otf" "book/Document fonts/BrindleSerif-Regular.otf")
  if(NOT EXISTS "${OUT}/${file}")
    message(FATAL_ERROR "hostrun palette.json left no ${file}")
  endif()
endforeach()
file(READ ${OUT}/palette-1.svg svg)
# The text comes in runs, cut where its font changes.
if(NOT svg MATCHES ">Brindlemax</text>" OR NOT svg MATCHES "> palette</text>")
  message(FATAL_ERROR "the SVG does not show the cleared text")
endif()

# The menu's shop action opens the shop page of the settings, and nothing
# while none is set.
file(WRITE ${WORK}/shop.json [=[{"steps": [
  {"step": "action", "name": "kBrindlemaxOpenShopPageActionID"},
  {"step": "script-log"}
]}]=])
hostrun_play(--plugins ${PLUGIN_DIR} --out ${OUT} ${WORK}/shop.json)
if(out MATCHES "Script \\(")
  message(FATAL_ERROR "the shop action ran a script without a shop address:\n${out}")
endif()
set(HOSTRUN ${CMAKE_COMMAND} -E env BRINDLEMAX_SHOP_PAGE=https://shop.example/brindlemax ${HOSTRUN})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${OUT} ${WORK}/shop.json)
expect_in("${out}" "the shop action's script" "Script (BrindlemaxScript, 0): " "Run(\"https://shop.example/brindlemax\")")
