# Installation of Tribulon as one self-contained folder plus desktop integration:
#   <prefix>/lib/tribulon/            tribulon, Modulos/tribulon-transportes.so and tribulon-telefonos.so, Tablas/Juego.db, Musica/*
#   <prefix>/games/tribulon           launcher (symbolic link into lib/tribulon), where
#                                     Debian keeps games; on a user's PATH
#   <prefix>/share/applications/      tribulon.desktop
#   <prefix>/share/icons/hicolor/     tribulon.png at 16..256 px and tribulon.svg
#   <prefix>/share/metainfo/          org.example.tribulon.metainfo.xml (AppStream)
#   <prefix>/share/man/man6/          tribulon.6.gz
#   <prefix>/share/doc/tribulon/      copyright, changelog.gz
#   <prefix>/share/tribulon/          Plantilla.csv, the template of a question pack
# Included from the top-level CMakeLists.txt once the `tribulon` target and
# TRIBULON_RUNTIME_DIR (the folder the game runs from) exist.
include(GNUInstallDirs)

if(NOT TRIBULON_RUNTIME_DIR)
  message(FATAL_ERROR "install.cmake: TRIBULON_RUNTIME_DIR is not set")
endif()
# Always lib/tribulon (not CMAKE_INSTALL_LIBDIR, which may be lib64 or lib/<multiarch>):
# the launcher link below points there.
set(TRIBULON_INSTALL_DIR "lib/tribulon")

install(TARGETS tribulon tribulon-mdb RUNTIME DESTINATION "${TRIBULON_INSTALL_DIR}")
# The transports of the two-player game, which the program loads from beside itself.
install(TARGETS tribulon-transportes tribulon-telefonos LIBRARY DESTINATION "${TRIBULON_INSTALL_DIR}/Modulos")
# The data the game reads beside its executable: the database and the music.
install(DIRECTORY "${TRIBULON_RUNTIME_DIR}/Tablas" "${TRIBULON_RUNTIME_DIR}/Musica"
        DESTINATION "${TRIBULON_INSTALL_DIR}")

# games/tribulon -> ../lib/tribulon/tribulon (relative, so the tree can be moved or staged with DESTDIR)
install(CODE [[
  set(_gamesdir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games")
  file(MAKE_DIRECTORY "${_gamesdir}")
  file(REMOVE "${_gamesdir}/tribulon")
  file(CREATE_LINK "../lib/tribulon/tribulon" "${_gamesdir}/tribulon" SYMBOLIC)
  message(STATUS "Installing: ${_gamesdir}/tribulon -> ../lib/tribulon/tribulon")
]])

# The template of a question pack, where a player or a teacher finds it (the questions
# window also saves it). The computer's packs go into share/tribulon/paquetes/, which the
# administrator makes (/usr/share/tribulon/paquetes for the package).
install(FILES "${CMAKE_SOURCE_DIR}/assets/paquetes/Plantilla.csv" DESTINATION "${CMAKE_INSTALL_DATADIR}/tribulon")

install(FILES "${CMAKE_SOURCE_DIR}/assets/tribulon.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 16 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/assets/icons/hicolor/${size}x${size}/apps/tribulon.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/assets/icons/tribulon.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# What a software centre and the manual show, and what a Debian package carries beside the
# program: the AppStream metainfo, the man page tribulon(6), the copyright and the
# changelog. The man page and the changelog are installed compressed (gzip -9n: no name,
# no time stamp, so a build makes the same bytes every time).
install(FILES "${CMAKE_SOURCE_DIR}/packaging/org.example.tribulon.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
find_program(TRIBULON_GZIP gzip REQUIRED)
set(_packaging_out "${CMAKE_BINARY_DIR}/packaging")
set(_compressed)
foreach(name tribulon.6 changelog)
  add_custom_command(OUTPUT "${_packaging_out}/${name}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_packaging_out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/packaging/${name}" "${_packaging_out}/${name}"
    COMMAND "${TRIBULON_GZIP}" -9nf "${_packaging_out}/${name}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${name}"
    VERBATIM)
  list(APPEND _compressed "${_packaging_out}/${name}.gz")
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${_compressed})
install(FILES "${_packaging_out}/tribulon.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
# share/doc/<package>: the package's name, not the project's.
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" "${_packaging_out}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tribulon")
