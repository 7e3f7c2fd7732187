# Precompiled headers. Nearly every source includes the JSON header (most
# through the display and event headers) and a dozen standard headers, every
# test source GoogleTest too: parsed once per build tree instead of in each
# of the ~1,000 sources. Only headers from outside the project go in: the
# project's own change daily, and one of them in here would rebuild every
# source (and miss the shared compiler cache) whenever it changed.
#
# Two precompiled headers: pomsi_pch for the game's libraries, programs,
# benchmarks and fuzz targets, pomsi_test_pch (the same and GoogleTest) for the
# test programs, which are compiled with their own options (POMSI_TEST_OPTIONS,
# cmake/pomsi.cmake).
# A target takes one with pomsi_use_pch(TARGET) or pomsi_use_pch(TARGET TEST).
# -DPOMSI_PCH=OFF builds without them (a source that forgot an include shows).
option(POMSI_PCH "Precompile the common standard, JSON and GoogleTest headers" ON)

set(POMSI_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <ctime>
  <filesystem> <fstream> <functional> <map> <memory> <optional> <random> <set>
  <sstream> <string> <string_view> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp>)

# clang records the headers' modification times in a precompiled header and
# refuses it once one differs (a fresh checkout, a touched header); ccache
# asks for them left out.
function(pomsi_pch_options target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

if(POMSI_PCH)
  # GCC's preprocessed output must name the .gch for ccache to hash it.
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
  # GCC 12 keeps its false warnings about libstdc++'s own string copies
  # (array bounds, string overflow and overread, overlapping copies) quiet in
  # a header it reads, not in one it loads precompiled.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-restrict>")
  endif()
  # Each precompiled header needs a target with a source of its own.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pomsi_pch.cpp CONTENT "")
  add_library(pomsi_pch OBJECT ${CMAKE_BINARY_DIR}/pomsi_pch.cpp)
  target_link_libraries(pomsi_pch PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(pomsi_pch PRIVATE ${POMSI_PCH_HEADERS})
  pomsi_pch_options(pomsi_pch)
endif()

# The test programs' precompiled header (needs GoogleTest found first).
function(pomsi_add_test_pch)
  if(NOT POMSI_PCH)
    return()
  endif()
  add_library(pomsi_test_pch OBJECT ${CMAKE_BINARY_DIR}/pomsi_pch.cpp)
  target_link_libraries(pomsi_test_pch PRIVATE nlohmann_json::nlohmann_json GTest::gtest)
  target_compile_options(pomsi_test_pch PRIVATE ${POMSI_TEST_OPTIONS})
  target_precompile_headers(pomsi_test_pch PRIVATE ${POMSI_PCH_HEADERS} <gtest/gtest.h>)
  pomsi_pch_options(pomsi_test_pch)
endfunction()

# pomsi_use_pch(TARGET [TEST]): TARGET's sources start from the shared
# precompiled header (TEST: the test programs' one).
function(pomsi_use_pch target)
  if(NOT POMSI_PCH)
    return()
  endif()
  if("TEST" IN_LIST ARGN)
    target_precompile_headers(${target} REUSE_FROM pomsi_test_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM pomsi_pch)
  endif()
endfunction()
