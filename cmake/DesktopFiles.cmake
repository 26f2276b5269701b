# SPDX-License-Identifier: MIT
# What makes the window a citizen of the desktop: the menu entry, the software centre's metadata
# and the icons, all named by the application id that the window also gives itself.

set(CORVID_APP_ID "org.corvid88.Corvid88")

set(corvid_desktop "${PROJECT_SOURCE_DIR}/resources/desktop")
set(CORVID_DESKTOP_ENTRY "${corvid_desktop}/${CORVID_APP_ID}.desktop")
set(CORVID_METAINFO "${PROJECT_BINARY_DIR}/${CORVID_APP_ID}.metainfo.xml")
configure_file("${corvid_desktop}/${CORVID_APP_ID}.metainfo.xml.in" "${CORVID_METAINFO}" @ONLY)

install(FILES "${CORVID_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CORVID_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
set(corvid_icons "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${PROJECT_SOURCE_DIR}/resources/skin/src/AppIcon.svg"
        DESTINATION "${corvid_icons}/scalable/apps" RENAME "${CORVID_APP_ID}.svg")
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/AppIcon-${size}.png"
          DESTINATION "${corvid_icons}/${size}x${size}/apps" RENAME "${CORVID_APP_ID}.png")
endforeach()
