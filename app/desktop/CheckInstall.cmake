# Installs the build into PREFIX (emptied first) and checks that the desktop program finds its
# Templates and monitors in its own folder and that the desktop entry and file type are laid out.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/VeltAbRioCfgAdpt bin/VeltDiagMonAdpt bin/VeltBtMonAdpt
          share/applications/velt-ab-rio.desktop share/mime/packages/velt-ab-rio.xml
          share/icons/hicolor/scalable/apps/velt-ab-rio.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
file(GLOB wanted RELATIVE "${SOURCE_DIR}/Templates" "${SOURCE_DIR}/Templates/*")
file(GLOB installed RELATIVE "${PREFIX}/bin/Templates" "${PREFIX}/bin/Templates/*")
if(wanted STREQUAL "" OR NOT wanted STREQUAL installed)
  message(FATAL_ERROR "Templates beside the program: '${installed}', wanted '${wanted}'")
endif()
# The entry must open the file type that the mime package declares.
file(READ "${PREFIX}/share/applications/velt-ab-rio.desktop" entry)
file(READ "${PREFIX}/share/mime/packages/velt-ab-rio.xml" mime)
if(NOT entry MATCHES "MimeType=application/x-veltabrioadpt;" OR NOT mime MATCHES "type=\"application/x-veltabrioadpt\"")
  message(FATAL_ERROR "desktop entry and mime type do not agree")
endif()
