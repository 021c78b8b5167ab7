# What the runner tests (cmake -P scripts) share: playing hostrun and
# looking for texts in what it printed or wrote.

# Plays hostrun (HOSTRUN) with the arguments; fails, showing what it
# printed, unless it exits 0. What it printed is left in `out`.
function(hostrun_play)
  execute_process(COMMAND ${HOSTRUN} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE printed ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hostrun ${ARGN} exited with ${rc}\n${printed}${err}")
  endif()
  set(out "${printed}" PARENT_SCOPE)
endfunction()

# Fails unless the text holds each further argument as it stands; `name`
# says which text it is. Arguments are read one by one (ARGVn), so that a
# semicolon or a bracket in one stays part of it.
function(expect_in text name)
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 2 ${last})
    string(FIND "${text}" "${ARGV${i}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} lacks \"${ARGV${i}}\":\n${text}")
    endif()
  endforeach()
endfunction()

# Fails with the message unless the two saved documents hold the same objects
# (the canonical dump that undo restores exactly).
function(expect_same_objects first second message)
  file(READ ${first} a)
  file(READ ${second} b)
  string(JSON a GET "${a}" objects)
  string(JSON b GET "${b}" objects)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${message}")
  endif()
endfunction()
