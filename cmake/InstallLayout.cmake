# Where `cmake --install` puts the programs. They find their Templates folder and each other in their
# own folder (ProgramDir), so they share one folder, VELT_PROGRAM_DIR under the prefix, which keeps a
# folder of templates out of bin. bin gets a link to each program that people start by name; the
# programs take ProgramDir from the real path of their executable, so a start through the link finds
# the folder.
set(VELT_PROGRAM_DIR lib/velt-ab-rio CACHE STRING "Folder of the installed programs, under the prefix")

function(velt_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${VELT_PROGRAM_DIR})
endfunction()

# An installed program with its link in bin.
function(velt_install_command target)
  velt_install_program(${target})
  if(WIN32)
    return()
  endif()
  file(RELATIVE_PATH target_from_bin /prefix/bin /prefix/${VELT_PROGRAM_DIR}/${target})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    message(STATUS \"Installing: \${bin}/${target} -> ${target_from_bin}\")
    file(CREATE_LINK ${target_from_bin} \"\${bin}/${target}\" SYMBOLIC)")
endfunction()
