# The game's OpenAL Soft settings go beside the executable, where OpenAL Soft looks for them.
set(tripfield_alsoft_conf ${TRIPFIELD_BIN_DIR}/alsoft.conf)
add_custom_command(
  OUTPUT ${tripfield_alsoft_conf}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/alsoft.conf ${tripfield_alsoft_conf}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/alsoft.conf
  COMMENT "Copying alsoft.conf beside the game"
  VERBATIM)
add_custom_target(tripfield_alsoft_conf ALL DEPENDS ${tripfield_alsoft_conf})
add_dependencies(tripfield tripfield_alsoft_conf)
