# One place for the project's warning flags. CI builds with TRIPFIELD_WERROR=ON.
option(TRIPFIELD_WERROR "Treat compiler warnings as errors" OFF)

function(tripfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  if(TRIPFIELD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
