# Installing Brimble as a desktop game, and its Debian package (`make package`): the program in
# games/, the content in share/brimble, the desktop entry, the hicolor icons, the AppStream metainfo
# and the manual page. Everything that names the game uses BRIMBLE_APP_ID.

# The build tree is laid out as an installed tree: the program in app/ finds ../share/brimble.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/share")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/share/brimble")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_BINARY_DIR}/share/brimble" SYMBOLIC)
endif()

set(BRIMBLE_PKG "${CMAKE_BINARY_DIR}/packaging")
set(BRIMBLE_SCREENSHOTS_URL "https://brimble.org/screenshots" CACHE STRING
    "where each release publishes packaging/screenshots/, for the AppStream metainfo")
string(TIMESTAMP BRIMBLE_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(packaging/brimble.desktop.in "${BRIMBLE_PKG}/${BRIMBLE_APP_ID}.desktop" @ONLY)
configure_file(packaging/brimble.metainfo.xml.in "${BRIMBLE_PKG}/${BRIMBLE_APP_ID}.metainfo.xml"
               @ONLY)

# The manual page, written by the program from the same option table as --help, and compressed
# as installed manual pages are.
add_custom_command(
  OUTPUT "${BRIMBLE_PKG}/brimble.6" "${BRIMBLE_PKG}/brimble.6.gz"
  COMMAND brimble --man-page > "${BRIMBLE_PKG}/brimble.6"
  COMMAND gzip -9n -c "${BRIMBLE_PKG}/brimble.6" > "${BRIMBLE_PKG}/brimble.6.gz"
  DEPENDS brimble
  COMMENT "Writing the manual page brimble.6")

# The icon at the sizes desktops look for, drawn from the one SVG.
set(BRIMBLE_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/ui/icon.svg")
set(BRIMBLE_ICON_SIZES 16 24 32 48 64 128 256 512)
find_program(RSVG_CONVERT rsvg-convert)
set(BRIMBLE_ICON_PNGS "")
if(RSVG_CONVERT)
  foreach(size ${BRIMBLE_ICON_SIZES})
    set(png "${BRIMBLE_PKG}/icons/${size}x${size}/${BRIMBLE_APP_ID}.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${BRIMBLE_PKG}/icons/${size}x${size}"
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${BRIMBLE_ICON_SVG}"
      DEPENDS "${BRIMBLE_ICON_SVG}")
    list(APPEND BRIMBLE_ICON_PNGS "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): only the scalable icon is installed")
endif()

# The changelog, compressed as the package's documentation wants it; a native package (a version
# without a Debian revision) names it changelog.gz.
add_custom_command(
  OUTPUT "${BRIMBLE_PKG}/changelog.gz"
  COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${BRIMBLE_PKG}/changelog.gz"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog")

add_custom_target(desktop_files ALL
  DEPENDS "${BRIMBLE_PKG}/brimble.6.gz" "${BRIMBLE_PKG}/changelog.gz" ${BRIMBLE_ICON_PNGS})

install(TARGETS brimble RUNTIME DESTINATION "${BRIMBLE_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${CMAKE_INSTALL_DATADIR}/brimble"
        PATTERN "README.md" EXCLUDE)
install(FILES "${BRIMBLE_PKG}/${BRIMBLE_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${BRIMBLE_PKG}/${BRIMBLE_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${BRIMBLE_ICON_SVG}" RENAME "${BRIMBLE_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${BRIMBLE_PKG}/brimble.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${BRIMBLE_PKG}/changelog.gz" packaging/copyright
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/brimble")

# The Debian package: brimble_VERSION_ARCH.deb, its library dependencies read from the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimble)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Brimble developers")
set(CPACK_PACKAGE_CONTACT "Brimble developers <feedback@brimble.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trick-puzzle game in Chinese and English")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Every level of Brimble is one screen whose answer hides in an unexpected\nmove: tap, hold, drag one picture onto another, shake or tilt, pinch, or\nwait. Keys buy hints, a calendar gives keys every day, and the game calls\nyou back with desktop reminders.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts every label and picture is drawn with, and the libraries the game opens only when it
# first needs them (sound, the session bus, desktop reminders), which the binary does not name;
# the libraries it links are added from the binary.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-lxgw-wenkai, fonts-wqy-microhei, fonts-noto-color-emoji, \
libsdl2-mixer-2.0-0, libglib2.0-0, libnotify4")
# Reminders reach the desktop through the user's service manager and session bus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "systemd, dbus-user-session")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brimble.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
