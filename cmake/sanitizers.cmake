# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build.
option(TRIPFIELD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TRIPFIELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The debug and sanitizer builds also let the standard library check its callers: an index out
# of range, front() of an empty container, a bad iterator.
if(TRIPFIELD_SANITIZE)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
else()
  add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
endif()
