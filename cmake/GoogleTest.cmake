# GoogleTest for the test programs: the installed package on the build machine, or, for a cross build,
# built for the target from the sources of Debian's googletest package.
option(VELT_GTEST_FROM_SOURCE "Build GoogleTest from its sources for the target" ${CMAKE_CROSSCOMPILING})
set(VELT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for VELT_GTEST_FROM_SOURCE")

if(VELT_GTEST_FROM_SOURCE)
  # Inside GoogleTest, Win32 threads rather than winpthreads (what its build supports with MinGW).
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VELT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Registers a GoogleTest program with CTest. Natively every test case becomes a CTest test. Under an
# emulator (Wine) each process start costs far more than most cases take, so the program runs once
# with all its cases, and nothing runs at build time.
function(velt_add_gtest target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 1800)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  else()
    set(props TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENVIRONMENT)
      list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    # Suites whose name ends in "Threads" run work on several threads at once (an online command's
    # worker beside the window, the monitors' poll threads, the simulator serving connections): they
    # carry the label "threads", which the ThreadSanitizer stage selects. A new suite of that kind joins
    # the stage by its name alone; every test is registered exactly once.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*Threads.*" PROPERTIES ${props})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "*Threads.*"
      PROPERTIES ${props} LABELS threads)
  endif()
endfunction()
