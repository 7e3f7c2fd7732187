# POMSI_SANITIZE: everything built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any undefined behaviour ends the program, so a
# test that meets one fails.
# POMSI_FUZZ: the libFuzzer targets under fuzz/ (clang only), with the same
# sanitizers and the fuzzer's coverage in every library they link.
option(POMSI_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(POMSI_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(POMSI_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "POMSI_FUZZ needs clang: configure with CXX=clang++")
endif()
if(POMSI_SANITIZE OR POMSI_FUZZ)
  set(POMSI_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${POMSI_SANITIZERS})
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer's stack needs; full debug info of the
  # instrumented tree would double its compile and link times.
  add_compile_options(-gline-tables-only)
endif()
if(POMSI_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  # No fuzz target links the test programs' own code: it needs no coverage.
  list(APPEND POMSI_TEST_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()
