# bm_add_gtest(name SOURCES a.cpp b.cpp LIBS x y): a GoogleTest executable registered with CTest.
function(bm_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    BM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BM_PLUGIN_DIR="${BM_PLUGIN_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${BM_TEST_TIMEOUT})
endfunction()

# bm_add_bench(name SOURCES ... LIBS ...): a Google Benchmark executable. It
# runs on the host's heap, as the product's code does (the host sets it when
# it loads; bench/HeapContext.cpp prints it in the benchmark's context).
function(bm_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES} ${CMAKE_SOURCE_DIR}/bench/HeapContext.cpp)
  target_link_libraries(${name} PRIVATE ${B_LIBS} host benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    BM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" BM_PLUGIN_DIR="${BM_PLUGIN_DIR}")
endfunction()

# BM_SKIP_FOLDERS (paths from the top) leaves folders out of a build.
# Adds every direct subfolder of the current one that has a CMakeLists.txt,
# so that each area keeps its own build file.
function(bm_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(rel IN_LIST BM_SKIP_FOLDERS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A plug-in: a shared library that exports only GetPlugIn, placed in the
# plug-in folder with its resource definitions beside it (<Name>.rsrc/).
# IDS names the plug-in's ID header and its table (.def): the build checks the
# table and writes its symbols to <Name>.rsrc/symbols.json, so that resources
# and scripts name the plug-in's IDs.
function(bm_add_plugin name)
  cmake_parse_arguments(P "" "RESOURCES" "SOURCES;LIBS;IDS" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${BM_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE host ${P_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin.map -Wl,--no-undefined)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/plugin.map)
  set(outs)
  if(P_RESOURCES)
    file(GLOB rsrc CONFIGURE_DEPENDS ${P_RESOURCES}/*.json)
    foreach(f ${rsrc})
      get_filename_component(n ${f} NAME)
      set(out ${BM_PLUGIN_DIR}/${name}.rsrc/${n})
      add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out} DEPENDS ${f})
      list(APPEND outs ${out})
    endforeach()
  endif()
  if(P_IDS)
    list(GET P_IDS 0 header)
    list(GET P_IDS 1 table)
    add_executable(${name}_symbols ${CMAKE_SOURCE_DIR}/tools/idtable/WriteSymbols.cpp)
    target_compile_definitions(${name}_symbols PRIVATE BM_ID_HEADER="${header}" BM_ID_TABLE="${table}")
    target_link_libraries(${name}_symbols PRIVATE bm_idtable)
    set(out ${BM_PLUGIN_DIR}/${name}.rsrc/symbols.json)
    add_custom_command(OUTPUT ${out} COMMAND ${name}_symbols ${out}
      DEPENDS ${name}_symbols COMMENT "Checking the ID table of ${name}")
    list(APPEND outs ${out})
  endif()
  if(outs)
    add_custom_target(${name}_resources ALL DEPENDS ${outs})
    add_dependencies(${name} ${name}_resources)
  endif()
endfunction()
