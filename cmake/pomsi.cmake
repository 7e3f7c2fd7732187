# pomsi_library(NAME sources... DEPS libs...)
# Declares a static library whose include root is the repository root, so
# headers are included as "platform/display/node.hpp" or "game/core/utils.hpp".
function(pomsi_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    # Header-only facility.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    pomsi_use_pch(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY POMSI_LIBRARIES ${name})
endfunction()

# The test programs' own sources: their asserts need line tables, not full
# debug info, and little optimisation; the game's code they test keeps the
# build's flags. Generating full debug info and optimising the large test
# functions took more than half of a test source's compile, and their link.
set(POMSI_TEST_OPTIONS -O1 -g1 CACHE STRING "Compile options of the test programs' own sources")

# pomsi_test(NAME DEPS libs... [COST N]) : one GoogleTest program from every
# *.cpp of the current folder, registered with CTest. scripts/test sets the
# test environment (offscreen video, dummy audio, the assets folder). COST
# (CTest's estimate of a case's time) starts a program of long cases before
# the rest: a fresh build folder has no timings yet, and a long case started
# last would leave the other cores idle until it ends.
function(pomsi_test name)
  cmake_parse_arguments(ARG "" "COST" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${POMSI_TEST_OPTIONS})
  pomsi_use_pch(${name} TEST)
  set(properties)
  if(ARG_COST)
    set(properties PROPERTIES COST ${ARG_COST})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} ${properties})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt.
function(pomsi_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
