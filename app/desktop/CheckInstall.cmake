# Installs the build into PREFIX (emptied first) and checks that the desktop program finds its
# Templates and monitors in its own folder (PROGRAM_DIR under PREFIX), that the commands in bin lead
# there, and that the desktop entry, file type, manual pages and completion are laid out.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(programs "${PREFIX}/${PROGRAM_DIR}")
foreach(f ${PROGRAM_DIR}/VeltAbRioCfgAdpt ${PROGRAM_DIR}/VeltDiagMonAdpt ${PROGRAM_DIR}/VeltBtMonAdpt
          ${PROGRAM_DIR}/veltcfg ${PROGRAM_DIR}/velt-module-sim
          share/applications/velt-ab-rio.desktop share/mime/packages/velt-ab-rio.xml
          share/icons/hicolor/scalable/apps/velt-ab-rio.svg
          share/man/man1/VeltAbRioCfgAdpt.1.gz share/man/man1/veltcfg.1.gz share/man/man1/velt-module-sim.1.gz
          share/bash-completion/completions/veltcfg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
# Started by name: a relative link in bin to the program in its folder (the tree may be moved, as a
# package's is). The monitors are started by the desktop program from its folder only.
file(GLOB commands RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
list(SORT commands)
if(NOT commands STREQUAL "VeltAbRioCfgAdpt;velt-module-sim;veltcfg")
  message(FATAL_ERROR "commands in bin: '${commands}'")
endif()
foreach(c ${commands})
  file(READ_SYMLINK "${PREFIX}/bin/${c}" target)
  file(REAL_PATH "${PREFIX}/bin/${c}" resolved)
  file(REAL_PATH "${programs}/${c}" wanted)
  if(IS_ABSOLUTE "${target}" OR NOT resolved STREQUAL wanted)
    message(FATAL_ERROR "bin/${c} leads to '${target}', wanted a relative link to ${wanted}")
  endif()
endforeach()
# Through its link, a program finds the templates in its folder.
execute_process(COMMAND "${PREFIX}/bin/veltcfg" --strict-templates check "${SOURCE_DIR}/examples/large-plant.VeltAbRioAdpt"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "bin/veltcfg does not find its templates: ${err}")
endif()
file(GLOB wanted RELATIVE "${SOURCE_DIR}/Templates" "${SOURCE_DIR}/Templates/*")
file(GLOB installed RELATIVE "${programs}/Templates" "${programs}/Templates/*")
if(wanted STREQUAL "" OR NOT wanted STREQUAL installed)
  message(FATAL_ERROR "Templates beside the program: '${installed}', wanted '${wanted}'")
endif()
# The entry must open the file type that the mime package declares.
file(READ "${PREFIX}/share/applications/velt-ab-rio.desktop" entry)
file(READ "${PREFIX}/share/mime/packages/velt-ab-rio.xml" mime)
if(NOT entry MATCHES "MimeType=application/x-veltabrioadpt;" OR NOT mime MATCHES "type=\"application/x-veltabrioadpt\"")
  message(FATAL_ERROR "desktop entry and mime type do not agree")
endif()
