# hostrun on a small script: document steps and a dialog, saved as JSON and
# SVG; the saved JSON must open again; malformed scripts must be refused.
# Each start of the sanitizer build costs a noticeable share of a second, so
# the checks share as few starts as they can.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
file(REMOVE_RECURSE ${WORK})
# A plug-in folder of its own: Brindlemax with its resources and one more
# view, the dialog that the script opens.
file(MAKE_DIRECTORY ${WORK}/plugins ${WORK}/out)
# The library is linked, not copied: it is tens of megabytes in this build.
file(CREATE_LINK ${PLUGIN_DIR}/Brindlemax.so ${WORK}/plugins/Brindlemax.so COPY_ON_ERROR)
file(COPY ${PLUGIN_DIR}/Brindlemax.rsrc DESTINATION ${WORK}/plugins)
file(COPY ${SOURCE_DIR}/smoke-dialog.json DESTINATION ${WORK}/plugins/Brindlemax.rsrc)

# Plays the scripts in one run, as few starts of the runner as the checks
# allow; what it printed is left in last_out and last_err.
function(run_hostrun expected_rc)
  execute_process(COMMAND ${HOSTRUN} --plugins ${WORK}/plugins --out ${WORK}/out ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "hostrun ${ARGN} exited with ${rc}, not ${expected_rc}\n${out}${err}")
  endif()
endfunction()

# The second script opens what the first saved and saves it again; it plays
# on a host of its own, so the first one's document is not open any more.
file(WRITE ${WORK}/reopen.json
  "{\"steps\": [{\"step\": \"open-document\", \"file\": \"smoke.json\"}, {\"step\": \"save\", \"file\": \"again.json\"},"
  " {\"step\": \"close-document\"}]}")
run_hostrun(0 ${SOURCE_DIR}/smoke.json ${WORK}/reopen.json)
if(NOT last_out MATCHES "Loaded: Brindlemax")
  message(FATAL_ERROR "Brindlemax was not loaded:\n${last_out}${last_err}")
endif()
if(NOT last_out MATCHES "\"checked\": *true|\"selected\": *true")
  message(FATAL_ERROR "the dialog's check box was not read back as checked:\n${last_out}")
endif()
if(NOT last_out MATCHES "\"text\": *\"typed\"" OR NOT last_out MATCHES "\"index\": *2")
  message(FATAL_ERROR "the typed text or the chosen entry was not read back:\n${last_out}")
endif()
if(NOT last_out MATCHES "Open documents: 0")
  message(FATAL_ERROR "the second script did not start on a host of its own:\n${last_out}")
endif()
foreach(f smoke.json smoke-1.svg)
  if(NOT EXISTS ${WORK}/out/${f})
    message(FATAL_ERROR "hostrun left no ${f} in ${WORK}/out")
  endif()
endforeach()
file(READ ${WORK}/out/smoke-1.svg svg)
if(NOT svg MATCHES "<svg" OR NOT svg MATCHES "fill=\"#ff0000\"")
  message(FATAL_ERROR "the SVG does not show the red object style")
endif()

# The saved document opens again and saves unchanged.
file(READ ${WORK}/out/smoke.json first)
file(READ ${WORK}/out/again.json second)
string(JSON first_objects GET "${first}" objects)
string(JSON second_objects GET "${second}" objects)
if(NOT first_objects STREQUAL second_objects)
  message(FATAL_ERROR "the reopened document differs from the saved one")
endif()

# Bad scripts, all in one run: each is refused with a clear line that names
# it, and the scripts after it still play. Those with a fault in a step name
# the step and the argument ("expect" in the script, without a semicolon: the
# expectations are a list).
file(WRITE ${WORK}/broken.json "{\"steps\": [ {\"step\": \"new-document\" ")
file(WRITE ${WORK}/unknown.json "{\"steps\": [ {\"step\": \"no-such-step\"} ]}")
file(WRITE ${WORK}/last.json "{\"steps\": [{\"step\": \"new-document\"}, {\"step\": \"save\", \"file\": \"last.json\"}]}")
set(bad_scripts ${WORK}/broken.json ${WORK}/unknown.json ${WORK}/missing.json ${WORK} /dev/zero)
set(expected "the script is not JSON" "unknown step \"no-such-step\"" "cannot read" "is not a regular file"
             "is not a regular file")
file(GLOB step_faults ${SOURCE_DIR}/bad/*.json)
foreach(script ${step_faults})
  file(READ ${script} text)
  string(JSON expect GET "${text}" expect)
  list(APPEND bad_scripts ${script})
  list(APPEND expected "${expect}")
endforeach()
file(REMOVE ${WORK}/out/last.json)
run_hostrun(2 ${bad_scripts} ${WORK}/last.json)
foreach(script expect IN ZIP_LISTS bad_scripts expected)
  string(FIND "${last_err}" "hostrun: ${script}: " at)
  if(at EQUAL -1 OR expect STREQUAL "")
    message(FATAL_ERROR "${script}: no line names it, or it says nothing to expect:\n${last_out}${last_err}")
  endif()
  string(SUBSTRING "${last_err}" ${at} -1 line)
  string(FIND "${line}" "\n" end)
  string(SUBSTRING "${line}" 0 ${end} line)
  string(FIND "${line}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${script}: expected the line\n  ${expect}\nbut hostrun said\n${last_out}${last_err}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/out/last.json OR last_err MATCHES "last.json")
  message(FATAL_ERROR "the script after the bad ones did not play:\n${last_out}${last_err}")
endif()

# A plug-in whose definitions do not resolve is left out, and the runner
# says so once and plays nothing, not even the next script.
file(MAKE_DIRECTORY ${WORK}/broken)
file(CREATE_LINK ${PLUGIN_DIR}/Brindlemax.so ${WORK}/broken/Brindlemax.so COPY_ON_ERROR)
file(COPY ${PLUGIN_DIR}/Brindlemax.rsrc DESTINATION ${WORK}/broken)
file(READ ${WORK}/broken/Brindlemax.rsrc/views-findchange.json view)
string(REPLACE "\"kBrindlemaxListTextWidgetID\"" "\"kBrindlemaxListTextWidget\"" view "${view}")
file(WRITE ${WORK}/broken/Brindlemax.rsrc/views-findchange.json "${view}")
execute_process(COMMAND ${HOSTRUN} --plugins ${WORK}/broken --out ${WORK}/out ${SOURCE_DIR}/smoke.json ${WORK}/last.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "no ID is named kBrindlemaxListTextWidget" refusals "${err}")
list(LENGTH refusals refusals)
if(rc EQUAL 0 OR out MATCHES "Loaded" OR NOT refusals EQUAL 1)
  message(FATAL_ERROR "a plug-in with a broken view was not refused clearly (${rc}):\n${out}${err}")
endif()

# A plug-in folder that is not there, or holds no plug-in, plays nothing.
file(MAKE_DIRECTORY ${WORK}/empty)
foreach(folder ${WORK}/empty ${WORK}/nonexistent)
  execute_process(COMMAND ${HOSTRUN} --plugins ${folder} --out ${WORK}/out ${SOURCE_DIR}/smoke.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR out MATCHES "Loaded" OR NOT err MATCHES "no plug-in in ${folder}")
    message(FATAL_ERROR "the plug-in folder ${folder} was not refused clearly (${rc}):\n${out}${err}")
  endif()
endforeach()

# The help lists every step, with its arguments.
execute_process(COMMAND ${HOSTRUN} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
foreach(step new-document add-item select set-text select-text type-text choose open-dialog open-panel findchange readings)
  if(NOT rc EQUAL 0 OR NOT help MATCHES "{\"step\": \"${step}\"")
    message(FATAL_ERROR "hostrun --help does not list ${step}:\n${help}")
  endif()
endforeach()
