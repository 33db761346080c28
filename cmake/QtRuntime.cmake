# What the Qt programs need to run. Natively the system's Qt has it all, and the tests only need the
# offscreen platform (VELT_QT_TEST_ENVIRONMENT).
#
# In the cross build for Windows the Qt programs link the compiler's runtime as DLLs, as Qt's own DLLs
# do, so that a process holds one C++ runtime (the deployed folder ships those DLLs anyway). Their tests
# run under Wine from the build tree: one folder of the build links Qt's DLLs and the runtime DLLs, and
# Wine's PATH names it (WINEPATH); Qt looks for its plugins beside the program, so
# velt_qt_plugins_beside(FOLDER) links the plugin folders into each folder that holds Qt programs.
set(VELT_QT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
function(velt_qt_plugins_beside folder)
endfunction()

if(WIN32)
  string(REPLACE "-static" "" CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS}")
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(VELT_QT_RUNTIME_DIR ${CMAKE_BINARY_DIR}/qt-runtime)
  file(MAKE_DIRECTORY ${VELT_QT_RUNTIME_DIR}/platforms ${VELT_QT_RUNTIME_DIR}/styles)
  get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin ${qt_core} DIRECTORY)
  get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
  file(GLOB qt_dlls ${qt_bin}/*.dll)
  set(compiler_dlls)
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${dll}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
    endif()
    list(APPEND compiler_dlls ${dll})
  endforeach()
  foreach(dll ${qt_dlls} ${compiler_dlls})
    get_filename_component(name ${dll} NAME)
    file(CREATE_LINK ${dll} ${VELT_QT_RUNTIME_DIR}/${name} SYMBOLIC)
  endforeach()
  foreach(plugin platforms/qoffscreen.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll)
    file(CREATE_LINK ${qt_prefix}/plugins/${plugin} ${VELT_QT_RUNTIME_DIR}/${plugin} SYMBOLIC)
  endforeach()
  string(REPLACE "/" "\\" runtime_windows "${VELT_TARGET_PATH_PREFIX}${VELT_QT_RUNTIME_DIR}")
  # VELT_UNDER_WINE: for the few checks that measure Wine rather than Windows (its substitute fonts).
  list(APPEND VELT_QT_TEST_ENVIRONMENT "WINEPATH=${runtime_windows}" "VELT_UNDER_WINE=1")

  function(velt_qt_plugins_beside folder)
    file(MAKE_DIRECTORY ${folder})
    foreach(sub platforms styles)
      file(CREATE_LINK ${VELT_QT_RUNTIME_DIR}/${sub} ${folder}/${sub} SYMBOLIC)
    endforeach()
  endfunction()
endif()
