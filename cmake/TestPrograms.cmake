# How the test programs and their helpers are compiled. The code under test (the core, veltcfg, the
# simulator, the desktop program) keeps the build's own flags; only the tests' own files differ:
#
# - In an optimised build they are compiled without optimisation and without debug information. Nothing
#   reads either (the sanitizer builds are Debug builds and keep theirs), and the optimiser's work on
#   GoogleTest's expansions was most of the test run's compile time.
# - The headers that nearly every test file reads come precompiled (VELT_PCH). The static
#   analysers read each file without them (scripts/lint.sh), so a test file that forgets an include of
#   its own is still found.
# - VELT_TESTS_THREADS_ONLY (the ThreadSanitizer build) keeps only the test files that hold a suite run
#   on several threads: a suite whose name ends in "Threads", the ones the label "threads" selects.
option(VELT_TESTS_THREADS_ONLY "Build only the test files that hold a suite named *Threads" OFF)

set(VELT_TEST_PCH_HEADERS <algorithm> <cstring> <filesystem> <functional> <memory> <sstream> <string>
    <vector> <gtest/gtest.h>)

# Compile options for files of the tests' own (test programs, their support library).
function(velt_test_compile_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0 -g0>)
endfunction()

# velt_test_program(TARGET [PCH header...] [NO_PCH]): a test program's flags, and its precompiled
# headers: VELT_TEST_PCH_HEADERS and the given ones (the Qt programs add Qt's). NO_PCH for a program of
# a few files, where making the precompiled header would cost more than it saves.
function(velt_test_program target)
  cmake_parse_arguments(ARG "NO_PCH" "" "PCH" ${ARGN})
  velt_test_compile_options(${target})
  if(VELT_PCH AND NOT ARG_NO_PCH)
    target_precompile_headers(${target} PRIVATE ${VELT_TEST_PCH_HEADERS} ${ARG_PCH})
  endif()
endfunction()

# Drops from a list of test sources the files without a *Threads suite, when VELT_TESTS_THREADS_ONLY is
# on. Support files (no TEST at all) stay.
function(velt_keep_threads_sources var)
  if(NOT VELT_TESTS_THREADS_ONLY)
    return()
  endif()
  set(kept)
  foreach(file IN LISTS ${var})
    file(STRINGS ${file} suites REGEX "^(TEST|TEST_F|TEST_P)\\(")
    file(STRINGS ${file} threads REGEX "^(TEST|TEST_F|TEST_P)\\([A-Za-z0-9_]*Threads,")
    if(threads OR NOT suites)
      list(APPEND kept ${file})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
