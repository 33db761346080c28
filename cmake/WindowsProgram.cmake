# A window program of the product: on Windows a GUI program (no console window), with the program icon
# and a version resource naming it; elsewhere nothing changes.
function(velt_window_program target description)
  if(NOT WIN32)
    return()
  endif()
  set(VELT_RC_MANIFEST ${PROJECT_SOURCE_DIR}/app/windows/Program.manifest)
  set(VELT_RC_NAME ${target})
  set(VELT_RC_DESCRIPTION "${description}")
  set(VELT_RC_ICON ${PROJECT_SOURCE_DIR}/app/windows/velt-ab-rio.ico)
  configure_file(${PROJECT_SOURCE_DIR}/app/windows/Program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

# A program of the product or its tests on Windows: the manifest every program has (window programs get
# it with their resource above).
function(velt_program_manifest target)
  if(NOT WIN32)
    return()
  endif()
  set(VELT_RC_MANIFEST ${PROJECT_SOURCE_DIR}/app/windows/Program.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/app/windows/Manifest.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc
                 @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
endfunction()
