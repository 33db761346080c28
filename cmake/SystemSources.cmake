# Files that hold one system's implementation are named for it (Foo_posix.cpp, Foo_win.cpp); a glob
# of sources keeps those of the system being built for and drops the others. VELT_SYSTEM names the
# system for a file listed by hand (Foo_${VELT_SYSTEM}.cpp).
if(WIN32)
  set(VELT_SYSTEM win)
else()
  set(VELT_SYSTEM posix)
endif()

function(velt_keep_system_sources var)
  if(WIN32)
    list(FILTER ${var} EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()
