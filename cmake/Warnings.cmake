# One warning set for every target of the project.
add_library(velt_warnings INTERFACE)
target_compile_options(velt_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wimplicit-fallthrough)
if(VELT_WERROR)
  target_compile_options(velt_warnings INTERFACE -Werror)
endif()
