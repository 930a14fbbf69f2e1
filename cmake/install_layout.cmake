# Debian's games: the programs in games/, their data in share/games/tripfield/. The game finds
# its data from its own folder, so the tree may be moved after it is installed.
include(GNUInstallDirs)
set(TRIPFIELD_INSTALL_BINDIR games CACHE STRING "Where the programs are installed")
set(TRIPFIELD_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/tripfield
    CACHE STRING "Where the sound pack and alsoft.conf are installed")
file(RELATIVE_PATH TRIPFIELD_DATA_FROM_BIN
     /${TRIPFIELD_INSTALL_BINDIR} /${TRIPFIELD_INSTALL_DATADIR})
