# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build.
option(TRIPFIELD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# ThreadSanitizer for the whole build; it cannot share a build with AddressSanitizer.
option(TRIPFIELD_TSAN "Build with ThreadSanitizer" OFF)

if(TRIPFIELD_SANITIZE AND TRIPFIELD_TSAN)
  message(FATAL_ERROR "TRIPFIELD_SANITIZE and TRIPFIELD_TSAN cannot be on together")
endif()

if(TRIPFIELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TRIPFIELD_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The debug and sanitizer builds also let the standard library check its callers: an index out
# of range, front() of an empty container, a bad iterator.
if(TRIPFIELD_SANITIZE)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
else()
  add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
endif()
