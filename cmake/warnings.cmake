# One place for the project's warning flags. CI builds with TRIPFIELD_WERROR=ON.
option(TRIPFIELD_WERROR "Treat compiler warnings as errors" OFF)

function(tripfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  # g++ 12 at -O3 reports a false overlap inside std::string's insert for "text" + a string (a
  # known false positive of that compiler): in a Release build such lines would fail.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TRIPFIELD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
