# hostrun on a small script: document steps and a dialog, saved as JSON and
# SVG; the saved JSON must open again; a malformed script must be refused.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
file(REMOVE_RECURSE ${WORK})
# A plug-in folder of its own: Brindlemax with its resources and one more
# view, the dialog that the script opens.
file(MAKE_DIRECTORY ${WORK}/plugins ${WORK}/out)
file(COPY ${PLUGIN_DIR}/Brindlemax.so ${PLUGIN_DIR}/Brindlemax.rsrc DESTINATION ${WORK}/plugins)
file(COPY ${SOURCE_DIR}/smoke-dialog.json DESTINATION ${WORK}/plugins/Brindlemax.rsrc)

function(run_hostrun script expected_rc)
  execute_process(COMMAND ${HOSTRUN} --plugins ${WORK}/plugins --out ${WORK}/out ${script}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
  if(expected_rc STREQUAL "nonzero")
    if(rc EQUAL 0)
      message(FATAL_ERROR "hostrun ${script} succeeded but should have failed\n${out}${err}")
    endif()
  elseif(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "hostrun ${script} exited with ${rc}\n${out}${err}")
  endif()
endfunction()

run_hostrun(${SOURCE_DIR}/smoke.json 0)
if(NOT last_out MATCHES "Loaded: Brindlemax")
  message(FATAL_ERROR "Brindlemax was not loaded:\n${last_out}${last_err}")
endif()
if(NOT last_out MATCHES "\"checked\": *true|\"selected\": *true")
  message(FATAL_ERROR "the dialog's check box was not read back as checked:\n${last_out}")
endif()
if(NOT last_out MATCHES "\"text\": *\"typed\"" OR NOT last_out MATCHES "\"index\": *2")
  message(FATAL_ERROR "the typed text or the chosen entry was not read back:\n${last_out}")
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
file(WRITE ${WORK}/reopen.json
  "{\"steps\": [{\"step\": \"open-document\", \"file\": \"smoke.json\"}, {\"step\": \"save\", \"file\": \"again.json\"}]}")
run_hostrun(${WORK}/reopen.json 0)
file(READ ${WORK}/out/smoke.json first)
file(READ ${WORK}/out/again.json second)
string(JSON first_objects GET "${first}" objects)
string(JSON second_objects GET "${second}" objects)
if(NOT first_objects STREQUAL second_objects)
  message(FATAL_ERROR "the reopened document differs from the saved one")
endif()

# Bad scripts: refused with a clear message, nothing played.
file(WRITE ${WORK}/broken.json "{\"steps\": [ {\"step\": \"new-document\" ")
run_hostrun(${WORK}/broken.json nonzero)
if(NOT last_err MATCHES "hostrun: the script is not JSON")
  message(FATAL_ERROR "no clear message for a malformed script:\n${last_err}")
endif()
file(WRITE ${WORK}/unknown.json "{\"steps\": [ {\"step\": \"no-such-step\"} ]}")
run_hostrun(${WORK}/unknown.json nonzero)
if(NOT last_err MATCHES "unknown step \"no-such-step\"")
  message(FATAL_ERROR "no clear message for an unknown step:\n${last_err}")
endif()
run_hostrun(${WORK}/missing.json nonzero)
if(NOT last_err MATCHES "cannot read")
  message(FATAL_ERROR "no clear message for a missing script:\n${last_err}")
endif()
foreach(not_a_file ${WORK} /dev/zero)
  run_hostrun(${not_a_file} nonzero)
  if(NOT last_err MATCHES "is not a regular file")
    message(FATAL_ERROR "hostrun read ${not_a_file} as a script:\n${last_err}")
  endif()
endforeach()

# A plug-in whose definitions do not resolve is left out, and the runner
# says so and plays nothing.
file(MAKE_DIRECTORY ${WORK}/broken)
file(COPY ${PLUGIN_DIR}/Brindlemax.so ${PLUGIN_DIR}/Brindlemax.rsrc DESTINATION ${WORK}/broken)
file(READ ${WORK}/broken/Brindlemax.rsrc/views-findchange.json view)
string(REPLACE "\"kBrindlemaxListTextWidgetID\"" "\"kBrindlemaxListTextWidget\"" view "${view}")
file(WRITE ${WORK}/broken/Brindlemax.rsrc/views-findchange.json "${view}")
execute_process(COMMAND ${HOSTRUN} --plugins ${WORK}/broken --out ${WORK}/out ${SOURCE_DIR}/smoke.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR out MATCHES "Loaded" OR NOT err MATCHES "no ID is named kBrindlemaxListTextWidget")
  message(FATAL_ERROR "a plug-in with a broken view was not refused clearly (${rc}):\n${out}${err}")
endif()

# Scripts with a fault: each stops with a clear line that names the step and
# the argument ("expect" in the script).
file(GLOB bad_scripts ${SOURCE_DIR}/bad/*.json)
foreach(script ${bad_scripts})
  file(READ ${script} text)
  string(JSON expect GET "${text}" expect)
  run_hostrun(${script} nonzero)
  string(FIND "${last_err}" "${expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${script}: expected the line\n  ${expect}\nbut hostrun said\n${last_out}${last_err}")
  endif()
endforeach()

# The help lists every step, with its arguments.
execute_process(COMMAND ${HOSTRUN} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
foreach(step new-document add-item select set-text select-text type-text choose open-dialog open-panel findchange readings)
  if(NOT rc EQUAL 0 OR NOT help MATCHES "{\"step\": \"${step}\"")
    message(FATAL_ERROR "hostrun --help does not list ${step}:\n${help}")
  endif()
endforeach()
