# Run by CPack once the package's files are staged, as dh_strip would: the programs lose the
# compilers' notes (.comment), which nothing reads at run time.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/games/*)
if(NOT programs)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_DIRECTORY}/usr/games")
endif()
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${programs}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip failed on ${programs}")
endif()
