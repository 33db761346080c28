include(GoogleTest)

# Test suites whose name ends in "Threads" run work on several threads at once (an online command's
# worker beside the window, the monitors' poll threads, the simulator serving connections): they carry
# the CTest label "threads", which the ThreadSanitizer stage of scripts/test.sh selects. A new suite of
# that kind joins the stage by its name alone.
set(VELT_THREAD_SUITES "*Threads.*")

# gtest_discover_tests for a test program, once for its thread suites (labelled) and once for the
# rest, so that every test is registered exactly once. Arguments as gtest_discover_tests's PROPERTIES.
function(velt_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PROPERTIES")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${VELT_THREAD_SUITES}"
    PROPERTIES ${arg_PROPERTIES})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${VELT_THREAD_SUITES}"
    PROPERTIES ${arg_PROPERTIES} LABELS threads)
endfunction()
