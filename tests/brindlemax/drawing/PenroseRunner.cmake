# hostrun tiles containers and rhomb templates over two rectangles, then
# makes the two template documents; the SVGs show every copy.
# Arguments: HOSTRUN, PLUGIN_DIR, SOURCE_DIR, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../support/HostrunChecks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
hostrun_play(--plugins ${PLUGIN_DIR} --out ${WORK} ${SOURCE_DIR}/runner-penrose-containers.json)
# Only the tiling clicked before any container was added is refused.
string(REGEX MATCHALL "Containers Lost|Objects Lost|Points Lost|Invalid value|Select a PageItem" alerts "${out}")
if(NOT alerts STREQUAL "Containers Lost")
  message(FATAL_ERROR "unexpected alerts ${alerts}:\n${out}")
endif()
foreach(expected "Ready" "1: \"Untitled-[0-9]+\", page 1175.57 x 1000, set up 1x"
                 "2: \"Untitled-[0-9]+\" \\(front\\), page 1175.57 x 809.017, set up 1x")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the output lacks ${expected}:\n${out}")
  endif()
endforeach()
file(READ ${WORK}/penrose-containers-1.svg svg)
string(REGEX MATCHALL "<path " paths "${svg}")
list(LENGTH paths count)
# The page, two rectangles, two templates, two containers and well over a hundred copies.
if(count LESS 150)
  message(FATAL_ERROR "penrose-containers-1.svg holds only ${count} paths")
endif()
foreach(file kite-template-1.svg dart-template-1.svg)
  file(READ ${WORK}/${file} svg)
  string(REGEX MATCHALL "stroke=\"#4aa3ff\"" guides "${svg}")
  list(LENGTH guides count)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "${file} shows ${count} guides, not 7")
  endif()
endforeach()
