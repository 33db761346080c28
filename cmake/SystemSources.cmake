# The platform layer implements each of its services once per system: Name_posix.cpp for POSIX and
# Name_win.cpp for Win32. velt_system_sources(LIST) keeps the files of the system being built for.
if(WIN32)
  set(VELT_SYSTEM win)
else()
  set(VELT_SYSTEM posix)
endif()

function(velt_system_sources list_var)
  set(files ${${list_var}})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${list_var} ${files} PARENT_SCOPE)
endfunction()
