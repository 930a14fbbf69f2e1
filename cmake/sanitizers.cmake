# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build.
option(TRIPFIELD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TRIPFIELD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
