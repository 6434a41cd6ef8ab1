# Installing Hopbeat like a Linux program: `cmake --install` puts the game under the prefix
#   bin/hopbeat                                   the program
#   share/hopbeat/StreamingAssets/                the packed songs and the settings it reads
#   share/hopbeat/TimGM6mb.sf2                    a link to Debian's General MIDI SoundFont
#   share/applications/<id>.desktop               the menu entry
#   share/icons/hicolor/{48x48,128x128,256x256,scalable}/apps/<id>.{png,svg}
#   share/metainfo/<id>.metainfo.xml              the AppStream description
#   share/man/man6/hopbeat.6                      the manual, made from --help
# and CPack makes a .deb of the same tree whose dependencies are Debian's runtime packages (the
# libraries found by dpkg-shlibdeps, plus the SoundFont and the font the game reads by path).
# The installed program finds its assets from its own place in the prefix and writes only into
# the player's data folder.

include(GNUInstallDirs)

set(HB_APP_ID io.hopbeat.Hopbeat)
set(HB_LINUX_DIR ${CMAKE_SOURCE_DIR}/assets/linux)
set(HB_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2)
find_program(HB_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(HB_HELP2MAN help2man REQUIRED)

# The icon is drawn as SVG in the repository and rasterised here at each size the desktop asks for.
set(HB_ICON_SIZES 48 128 256)
set(HB_DESKTOP_OUTPUTS)
foreach(size ${HB_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${HB_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${HB_RSVG_CONVERT} --width=${size} --height=${size} --output=${icon} ${HB_LINUX_DIR}/hopbeat.svg
    DEPENDS ${HB_LINUX_DIR}/hopbeat.svg
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND HB_DESKTOP_OUTPUTS ${icon})
endforeach()

# The manual page is the program's own --help, so the two never disagree.
set(HB_MAN_PAGE ${CMAKE_BINARY_DIR}/man/hopbeat.6)
add_custom_command(
  OUTPUT ${HB_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${HB_HELP2MAN} --no-info --no-discard-stderr --section=6 --version-string=${PROJECT_VERSION}
          "--name=a rhythm game: hop the shoes from column to column in time with the music"
          --output=${HB_MAN_PAGE} $<TARGET_FILE:hopbeat>
  DEPENDS hopbeat
  COMMENT "Writing the manual page from --help"
  VERBATIM)
list(APPEND HB_DESKTOP_OUTPUTS ${HB_MAN_PAGE})

# The SoundFont link sits beside the streaming assets in the build tree too, so a build folder
# and an installed prefix look alike to the program.
set(HB_SOUNDFONT_LINK ${CMAKE_BINARY_DIR}/assets/TimGM6mb.sf2)
add_custom_command(
  OUTPUT ${HB_SOUNDFONT_LINK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${HB_SOUNDFONT} ${HB_SOUNDFONT_LINK}
  VERBATIM)
list(APPEND HB_DESKTOP_OUTPUTS ${HB_SOUNDFONT_LINK})
add_custom_target(hb_desktop_files ALL DEPENDS ${HB_DESKTOP_OUTPUTS})

install(TARGETS hopbeat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/StreamingAssets DESTINATION ${CMAKE_INSTALL_DATADIR}/hopbeat)
install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/hopbeat/TimGM6mb.sf2\")
  message(STATUS \"Installing: \${link} -> ${HB_SOUNDFONT}\")
  file(CREATE_LINK ${HB_SOUNDFONT} \${link} SYMBOLIC)
")
install(FILES ${HB_LINUX_DIR}/${HB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HB_LINUX_DIR}/${HB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${HB_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${HB_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${HB_LINUX_DIR}/hopbeat.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${HB_APP_ID}.svg)
install(FILES ${HB_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hopbeat)
set(CPACK_PACKAGE_VENDOR "The Hopbeat team")
set(CPACK_PACKAGE_CONTACT "The Hopbeat team <hopbeat@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm game: hop the shoes from column to column in time with the music")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linker cannot see: the files read by path (the SoundFont and the fonts) and the GL
# libraries libepoxy loads while the game runs, with a driver for them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont, fonts-dejavu-core, fonts-lato, libegl1, libgl1, libegl-mesa0 | libegl-vendor")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Only the game: the tools, tests and benchmarks install nothing.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Hopbeat;ALL;/")
include(CPack)
