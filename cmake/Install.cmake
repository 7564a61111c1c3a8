# What `cmake --install <build>` lays out, and the Debian package that `cpack -G DEB` in the
# build folder makes of the same tree.
#
#   bin/verbarium                         the launcher (data/verbarium.sh)
#   libexec/verbarium/verbarium-start     reads the program's libraries ahead and starts it
#   libexec/verbarium/verbarium           the program
#   libexec/verbarium/update-sign         the publishers' signing tool, when it is built
#   share/verbarium/                      the default settings file and source library
#   share/applications/verbarium.desktop  the desktop entry
#   share/icons/hicolor/*/apps/           the icons
#   share/metainfo/                       the AppStream metadata
#   share/man/man1/verbarium.1.gz         the manual page
#   share/doc/verbarium/                  the licence as Debian's copyright file, the changelog
#
# The program stops at start-up without its two files in the user's settings directory, so
# bin/verbarium copies the defaults there first; it finds the program and the defaults by the
# two fixed folders above, so the layout is written out here rather than taken from GNUInstallDirs.

set(VERBARIUM_DATA ${CMAKE_SOURCE_DIR}/data)

install(TARGETS verbarium verbarium-start RUNTIME DESTINATION libexec/verbarium)
install(PROGRAMS ${VERBARIUM_DATA}/verbarium.sh DESTINATION bin RENAME verbarium)
if(TARGET update-sign)
  install(TARGETS update-sign RUNTIME DESTINATION libexec/verbarium)
endif()

install(FILES ${VERBARIUM_DATA}/Verbarium ${VERBARIUM_DATA}/Verbarium.xml DESTINATION share/verbarium)
install(FILES ${VERBARIUM_DATA}/verbarium.desktop DESTINATION share/applications)
foreach(size 16 32 48)
  install(FILES ${VERBARIUM_DATA}/icons/verbarium-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME verbarium.png)
endforeach()
install(FILES ${VERBARIUM_DATA}/icons/verbarium.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${VERBARIUM_DATA}/org.example.Verbarium.metainfo.xml DESTINATION share/metainfo)

# Debian wants the manual page and the changelog compressed, with no time stamp in the gzip
# header so that the package builds the same twice.
configure_file(${VERBARIUM_DATA}/verbarium.1.in ${CMAKE_BINARY_DIR}/package/verbarium.1 @ONLY)
configure_file(${VERBARIUM_DATA}/package/changelog ${CMAKE_BINARY_DIR}/package/changelog COPYONLY)
set(VERBARIUM_COMPRESSED ${CMAKE_BINARY_DIR}/package/verbarium.1.gz ${CMAKE_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${VERBARIUM_COMPRESSED}
  COMMAND gzip -9nkf verbarium.1 changelog
  DEPENDS ${CMAKE_BINARY_DIR}/package/verbarium.1 ${CMAKE_BINARY_DIR}/package/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package)
add_custom_target(package_documents ALL DEPENDS ${VERBARIUM_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/package/verbarium.1.gz DESTINATION share/man/man1)
install(FILES ${VERBARIUM_DATA}/package/copyright ${CMAKE_BINARY_DIR}/package/changelog.gz
  DESTINATION share/doc/verbarium)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verbarium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Verbarium developers")
set(CPACK_PACKAGE_CONTACT "Verbarium developers <verbarium@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word lookup utility")
set(CPACK_PACKAGE_DESCRIPTION "Type a word, pick a lookup source and read its definitions one at a time.
Sources are DICT servers, web dictionaries and offline dictd dictionaries,
described in a plain text source library that the user can extend.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries are found by dpkg-shlibdeps; the text view draws with DejaVu.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl and libsodium are opened at run time, so the shared-library scan does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, libsodium23")
if(VERBARIUM_SDL_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${VERBARIUM_SDL_DEPENDS}")
endif()
# Packed relocations need glibc 2.36, which the shared-library scan does not tell from symbols.
if(VERBARIUM_PACKED_RELOCATIONS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.36)")
endif()
# The default library's first source is the offline WordNet; updates open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dict-wn, xdg-utils")
if(VERBARIUM_SDL_RECOMMENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ${VERBARIUM_SDL_RECOMMENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dictd, dict-gcide")
set(CPACK_STRIP_FILES ON)
include(CPack)
