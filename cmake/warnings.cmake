# One place for the project's warning flags. CI builds with TRIPFIELD_WERROR=ON.
option(TRIPFIELD_WERROR "Treat compiler warnings as errors" OFF)

function(tripfield_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  # GCC 12 at -O3 sees overlaps that are not there in std::string's operator+ (its bug 105329),
  # which every "text" + string would trip.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TRIPFIELD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
