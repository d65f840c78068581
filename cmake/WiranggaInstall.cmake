# WiranggaInstall.cmake: where `cmake --install` puts the game, for any prefix and DESTDIR.
#
# The program and its "Music" folder stay together: the program lives in a
# folder of its own (arch-dependent files, lib/games/wirangga), the tunes
# with the other data (share/games/wirangga/Music), and a relative link
# named "Music" beside the program leads to them. The launcher in the games
# folder is a relative link to the program; the program finds its own folder
# through /proc/self/exe, which follows that link, so the tunes are found
# wherever the tree is put. Every folder below is relative to the prefix and
# can be changed by a packager.
include(GNUInstallDirs)

set(WIRANGGA_APP_ID "id.kampunggong.Wirangga")
set(WIRANGGA_INSTALL_PROGRAMDIR "lib/games/wirangga" CACHE STRING
    "Folder of the program and its Music link, under the prefix")
set(WIRANGGA_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/games/wirangga" CACHE STRING
    "Folder of the tunes' Music folder, under the prefix")
set(WIRANGGA_INSTALL_LAUNCHERDIR "games" CACHE STRING
    "Folder of the launcher link, under the prefix")

install(TARGETS wirangga RUNTIME DESTINATION "${WIRANGGA_INSTALL_PROGRAMDIR}")
# The sound module goes beside the program, which opens it from there.
install(TARGETS wirangga_audio_module LIBRARY DESTINATION "${WIRANGGA_INSTALL_PROGRAMDIR}")
install(DIRECTORY "${WIRANGGA_TUNE_DIR}/" DESTINATION "${WIRANGGA_INSTALL_GAMEDATADIR}/Music"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${WIRANGGA_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size IN LISTS WIRANGGA_ICON_SIZES)
  install(FILES "${WIRANGGA_ICON_DIR}/${size}x${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${WIRANGGA_APP_ID}.png")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/packaging/wirangga.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# The two links and the desktop entry (which names the launcher by its full
# path, as the games folder is not on every PATH) depend on the prefix, which
# `cmake --install --prefix` may still change: they are made at install time.
install(CODE "
  set(WIRANGGA_APP_ID \"${WIRANGGA_APP_ID}\")
  set(WIRANGGA_PROGRAMDIR \"${WIRANGGA_INSTALL_PROGRAMDIR}\")
  set(WIRANGGA_GAMEDATADIR \"${WIRANGGA_INSTALL_GAMEDATADIR}\")
  set(WIRANGGA_LAUNCHERDIR \"${WIRANGGA_INSTALL_LAUNCHERDIR}\")
  set(WIRANGGA_APPLICATIONSDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(WIRANGGA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/${WIRANGGA_APP_ID}.desktop.in\")
")
install(SCRIPT "${CMAKE_CURRENT_LIST_DIR}/WiranggaInstallLinks.cmake")
