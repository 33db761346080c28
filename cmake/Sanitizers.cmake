if(VELT_SANITIZE AND VELT_SANITIZE_THREAD)
  message(FATAL_ERROR "VELT_SANITIZE and VELT_SANITIZE_THREAD exclude each other: ThreadSanitizer cannot "
                      "run beside AddressSanitizer; configure one build folder for each")
endif()
if(VELT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# Every target is instrumented, the programs the tests start as well, so that a race in a child process
# (the simulator, veltcfg, a monitor) is reported too.
if(VELT_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
