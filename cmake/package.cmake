# `cmake --install` and the Debian package (`cpack` in the build folder, or the "package"
# preset): the layout of Debian's games, with the generated manual page and the sound pack.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
# The AppStream id, which names the desktop entry too: see the metainfo file.
set(app_id invalid.tripfield.tripfield)
set(generated ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tripfield tripfield-encode tripfield-soundpack
        RUNTIME DESTINATION ${TRIPFIELD_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/game/alsoft.conf DESTINATION ${TRIPFIELD_INSTALL_DATADIR})
if(TRIPFIELD_SOUND_PACK)
  install(DIRECTORY ${TRIPFIELD_BIN_DIR}/ DESTINATION ${TRIPFIELD_INSTALL_DATADIR}
          FILES_MATCHING PATTERN "*.wav" PATTERN "pack_texts.txt")
endif()

# The manual page carries the README's key table, so the two cannot drift apart.
set(KEYS "@KEYS@")
set(ENVIRONMENT "@ENVIRONMENT@")
configure_file(${packaging}/tripfield.6.in ${generated}/tripfield.6.template @ONLY)
set(man_pages ${generated}/tripfield.6 ${packaging}/tripfield-encode.6
              ${packaging}/tripfield-soundpack.6)
add_custom_command(
  OUTPUT ${generated}/tripfield.6
  COMMAND tripfield-manpage ${PROJECT_SOURCE_DIR}/README.md ${generated}/tripfield.6.template
          ${generated}/tripfield.6
  DEPENDS tripfield-manpage ${PROJECT_SOURCE_DIR}/README.md ${generated}/tripfield.6.template
  COMMENT "Writing the manual page from the README's keys"
  VERBATIM)

# Debian wants manual pages and the changelog compressed, without a time stamp.
set(compressed)
foreach(source ${man_pages} ${packaging}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${generated}/${name}.gz
    COMMAND gzip -9 -n -c ${source} > ${generated}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
set(icons)
foreach(size 48 64 128 256)
  add_custom_command(
    OUTPUT ${generated}/icons/${size}/tripfield.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}
    COMMAND tripfield-icon ${size} ${generated}/icons/${size}/tripfield.png
    DEPENDS tripfield-icon
    COMMENT "Drawing the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND icons ${generated}/icons/${size}/tripfield.png)
  install(FILES ${generated}/icons/${size}/tripfield.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The player's part of the README, up to its developers' section, is the package's README.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "\n## For developers" developers)
if(developers LESS 0)
  message(FATAL_ERROR "README.md has no \"## For developers\" section to end the player's part")
endif()
math(EXPR developers "${developers} + 1")
string(SUBSTRING "${readme}" 0 ${developers} readme)
set(written "")
if(EXISTS ${generated}/README.md)
  file(READ ${generated}/README.md written)
endif()
if(NOT written STREQUAL readme)
  file(WRITE ${generated}/README.md "${readme}")
endif()
add_custom_command(
  OUTPUT ${generated}/README.md.gz
  COMMAND gzip -9 -n -c ${generated}/README.md > ${generated}/README.md.gz
  DEPENDS ${generated}/README.md
  VERBATIM)

include(${PROJECT_SOURCE_DIR}/cmake/package_releases.cmake)
configure_file(${packaging}/${app_id}.metainfo.xml.in ${generated}/${app_id}.metainfo.xml @ONLY)

add_custom_target(tripfield_docs ALL
  DEPENDS ${generated}/tripfield.6 ${compressed} ${icons} ${generated}/README.md.gz)

list(TRANSFORM man_pages REPLACE "^(.*/)?([^/]+)$" "${generated}/\\2.gz" OUTPUT_VARIABLE man_gz)
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${generated}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${packaging}/tripfield.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging}/copyright ${generated}/changelog.gz ${generated}/README.md.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tripfield)
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME tripfield)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tripfield)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orlo Tripfield developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio-only mine-clearing puzzle, played by ear")
set(CPACK_PACKAGE_DESCRIPTION "Orlo Tripfield is a mine-clearing puzzle for blind and visually
impaired players. Every menu item, cell, count, time and result is spoken
or sounded, and the game is played entirely from the keyboard. Three boards,
from 8 x 8 with 10 mines to 11 x 39 with 80; a game in progress can be saved.
It comes with its sound pack, the generator that made it, and a sound file
encoder.")
# No Homepage field, nor a homepage in the AppStream file, until the project has an address.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orlo Tripfield developers <tripfield@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# zenity shows boxes a screen reader reads; speech-dispatcher speaks the words with --speech
# dispatcher, and the text of any box SDL draws for want of zenity. The game runs without both.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, zenity")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# What dh_strip also takes out: the compilers' notes in .comment.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_strip.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
