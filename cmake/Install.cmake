# Installing Trishot the way a desktop game is installed, and its Debian package.
include(GNUInstallDirs)

# Configurable because Trishot has no public home yet; the AppStream id is the
# home's domain reversed.
set(TRISHOT_HOMEPAGE "https://trishot.invalid" CACHE STRING "The game's home page")
set(TRISHOT_APP_ID "invalid.trishot.trishot" CACHE STRING "The AppStream component id")

# `cmake --install` puts the program in bin/ (the GNUInstallDirs default): it
# is on every PATH, ~/.local/bin and root's included. The Debian package is
# configured with -DCMAKE_INSTALL_BINDIR=games, as Debian's games are (policy
# 11.11; lintian refuses a games-section package without /usr/games); there
# /usr/games is on every user's login PATH. The media lookup works for both.
set(TRISHOT_MEDIA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/trishot/media)
# The kit looks for ../share/trishot/media beside the program: refuse a layout
# in which an installed game would not find its media.
file(RELATIVE_PATH trishot_media_from_bin /prefix/${CMAKE_INSTALL_BINDIR}
  /prefix/${TRISHOT_MEDIA_INSTALL_DIR})
if(NOT trishot_media_from_bin STREQUAL "../share/trishot/media")
  message(FATAL_ERROR "The installed trishot would not find its media: with "
    "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and "
    "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} the media lies at "
    "${trishot_media_from_bin} from the program, not ../share/trishot/media.")
endif()

# The Debian changelog names the release: it must be the project's version.
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/changelog trishot_changelog_top LIMIT_COUNT 1)
if(NOT trishot_changelog_top MATCHES "^trishot \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/changelog starts with '${trishot_changelog_top}'; "
    "its first entry must be for version ${PROJECT_VERSION}.")
endif()

# The metadata and the manual page carry the version; the Debian package wants
# its manual page and changelog compressed with gzip -9n.
set(TRISHOT_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(dist/trishot.metainfo.xml.in ${TRISHOT_DIST_DIR}/trishot.metainfo.xml @ONLY)
configure_file(dist/trishot.6.in ${TRISHOT_DIST_DIR}/trishot.6 @ONLY)
find_program(GZIP gzip REQUIRED)
foreach(file trishot.6 changelog)
  if(file STREQUAL changelog)
    set(source ${PROJECT_SOURCE_DIR}/dist/changelog)
  else()
    set(source ${TRISHOT_DIST_DIR}/${file})
  endif()
  add_custom_command(OUTPUT ${TRISHOT_DIST_DIR}/${file}.gz
    COMMAND ${GZIP} -9nc ${source} > ${TRISHOT_DIST_DIR}/${file}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND trishot_compressed ${TRISHOT_DIST_DIR}/${file}.gz)
endforeach()
add_custom_target(trishot_dist ALL DEPENDS ${trishot_compressed})

install(TARGETS trishot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/media/ DESTINATION ${TRISHOT_MEDIA_INSTALL_DIR}
  PATTERN .stamp EXCLUDE)
foreach(size 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/media/icons/trishot-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME trishot.png)
endforeach()
install(FILES dist/trishot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TRISHOT_DIST_DIR}/trishot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TRISHOT_DIST_DIR}/trishot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/copyright ${TRISHOT_DIST_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in a build folder configured with -DCMAKE_INSTALL_BINDIR=games
# gives trishot_<version>_<arch>.deb (scripts/test-package builds and checks it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trishot)
set(CPACK_PACKAGE_VENDOR "Trishot developers")
set(CPACK_PACKAGE_CONTACT "Trishot developers <dev@trishot.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "horizontal shoot-'em-up with three stages and three bosses")
# CPack puts the summary first and indents the rest; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "After a title and a prologue you fly through three stages of
small enemies, each ending with a boss, and fight with three kinds of shot:
fire straight ahead, ice that climbs and thunder that drops. Keyboard or game
controller.

Every picture and sound is generated from the game's own code.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TRISHOT_HOMEPAGE})
# Libraries from dpkg-shlibdeps; the font is found through fontconfig at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The file-error box's Japanese words (docs/kit.md): IPA Gothic is a 3.5 MB TrueType package,
# Noto CJK 57 MB of OpenType collections for the same eleven characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The score board server (Linux), its manual page and its systemd unit.
if(TRISHOT_SCORES)
  configure_file(dist/trishot-scores.6.in ${TRISHOT_DIST_DIR}/trishot-scores.6 @ONLY)
  configure_file(dist/trishot-scores.service.in ${TRISHOT_DIST_DIR}/trishot-scores.service @ONLY)
  add_custom_command(OUTPUT ${TRISHOT_DIST_DIR}/trishot-scores.6.gz
    COMMAND ${GZIP} -9nc ${TRISHOT_DIST_DIR}/trishot-scores.6 > ${TRISHOT_DIST_DIR}/trishot-scores.6.gz
    DEPENDS ${TRISHOT_DIST_DIR}/trishot-scores.6 VERBATIM)
  add_custom_target(trishot_scores_dist ALL DEPENDS ${TRISHOT_DIST_DIR}/trishot-scores.6.gz)
  install(TARGETS trishot-scores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${TRISHOT_DIST_DIR}/trishot-scores.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${TRISHOT_DIST_DIR}/trishot-scores.service
    DESTINATION lib/systemd/system)
endif()
