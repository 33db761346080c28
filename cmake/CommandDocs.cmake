# The manual pages of the commands in bin and veltcfg's bash completion. They are written at build time
# from the usage texts that the built programs print (scripts/cli-docs.py), so that they say what the
# programs say, and installed where man and bash-completion look for them under the prefix. Not on
# Windows: there is neither, and a cross build could not run the programs.
if(NOT WIN32)
  find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)
endif()
set(VELT_CLI_DOCS_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/cli-docs.py)

# velt_man_page(TARGET [SEE_ALSO PAGE...]): TARGET.1.gz from `TARGET --help`, with its check.
function(velt_man_page target)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SEE_ALSO" ${ARGN})
  set(page ${CMAKE_BINARY_DIR}/share/man/man1/${target}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND Python3::Interpreter ${VELT_CLI_DOCS_SCRIPT} man $<TARGET_FILE:${target}> ${page}
            --source "velt-ab-rio ${PROJECT_VERSION}" --see-also ${ARG_SEE_ALSO}
    DEPENDS ${target} ${VELT_CLI_DOCS_SCRIPT}
    COMMENT "Writing the manual page of ${target}" VERBATIM)
  add_custom_target(${target}_man_page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION share/man/man1)
  if(VELT_BUILD_TESTS)
    # Every line of the usage text is on the page as man shows it.
    add_test(NAME ${target}_man_page
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/docs/man_page_test.py $<TARGET_FILE:${target}> ${page})
    set_tests_properties(${target}_man_page PROPERTIES TIMEOUT 60)
  endif()
endfunction()

# The file of TARGET's bash completion in the build.
function(velt_bash_completion_file var target)
  set(${var} ${CMAKE_BINARY_DIR}/share/bash-completion/completions/${target} PARENT_SCOPE)
endfunction()

# velt_bash_completion(TARGET): the completion of TARGET's commands and options, from its usage texts.
function(velt_bash_completion target)
  if(WIN32)
    return()
  endif()
  velt_bash_completion_file(script ${target})
  add_custom_command(OUTPUT ${script}
    COMMAND Python3::Interpreter ${VELT_CLI_DOCS_SCRIPT} bash-completion $<TARGET_FILE:${target}> ${script}
    DEPENDS ${target} ${VELT_CLI_DOCS_SCRIPT}
    COMMENT "Writing the bash completion of ${target}" VERBATIM)
  add_custom_target(${target}_bash_completion ALL DEPENDS ${script})
  install(FILES ${script} DESTINATION share/bash-completion/completions)
endfunction()
