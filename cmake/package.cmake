# The Debian package, made by CPack's DEB generator from the install rules of
# cmake/install.cmake (the same that `cmake --install` follows), installed below /usr:
#   cpack -G DEB --config build/CPackConfig.cmake   (scripts/package.sh does it)
# gives build/tribulon_<version>_<architecture>.deb. Its dependencies are those that
# dpkg-shlibdeps finds for the program, plus the packages the game opens while it runs,
# which no linker sees.

# A release names its version once, in project(): the changelog's latest entry and the
# AppStream metainfo's releases must have it, or the build stops here and says so.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/packaging/changelog" "${CMAKE_SOURCE_DIR}/packaging/org.example.tribulon.metainfo.xml")
file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/changelog" _latest LIMIT_COUNT 1)
if(NOT _latest MATCHES "^tribulon \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its latest entry is \"${_latest}\"; version ${PROJECT_VERSION} "
                      "(project() in CMakeLists.txt) needs an entry of its own at the top.")
endif()
file(READ "${CMAKE_SOURCE_DIR}/packaging/org.example.tribulon.metainfo.xml" _metainfo)
string(FIND "${_metainfo}" "<release version=\"${PROJECT_VERSION}\"" _release)
if(_release EQUAL -1)
  message(FATAL_ERROR "packaging/org.example.tribulon.metainfo.xml: no <release version=\"${PROJECT_VERSION}\"> "
                      "for version ${PROJECT_VERSION} (project() in CMakeLists.txt).")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tribulon)
set(CPACK_PACKAGE_VENDOR "Equipo de Tribulon")
set(CPACK_PACKAGE_CONTACT "Equipo de Tribulon <tribulon@example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tribulon.example.org/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz game for one player, or two over a network or serial cable")
set(CPACK_PACKAGE_DESCRIPTION "Tribulon is a quiz game in Spanish. The player picks one of 24 characters
and plays a board of six categories with five questions each, every
question with four answers and five seconds to answer. The ten best
scores are kept in an honour roll, which updates of the game keep.
Two players on two computers of one local network, or joined by a serial
 cable, can share a board.")

set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened while the game runs: SDL2, SDL2_mixer and FluidSynth (loaded by the sound thread), the sound
# font of the title music, Qt's Spanish translations, Qt's SQLite driver and its SVG image
# plugin, and the fonts the game's texts are measured in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libfluidsynth3, timgm6mb-soundfont, qt6-translations-l10n, libqt6sql6-sqlite, libqt6svg6, fonts-liberation2, fonts-comic-neue")

include(CPack)
