# cmake --install: the desktop program, the engine library, the default
# settings and the user guide go together into one private folder
# (lib/trimlet), since Trimdesk finds all of them next to itself; bin/ gets
# the two commands, share/ the desktop entry and the icon. The INSTALLED file
# tells Trimdesk to keep the user's settings in ~/.config/Trimlet/.
# What the installed pieces need from the system: the engine pugixml, trimlet
# Gumbo too; Trimdesk Qt 6 Core, Gui and Widgets, and Qt's SVG image and icon
# plugins for its icons (Debian: libqt6svg6). scripts/setup.sh installs them.
include(GNUInstallDirs)

set(TRIMLET_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/trimlet)
# Paths from bin/ to the private folder, valid under any prefix given at install time.
file(RELATIVE_PATH TRIMLET_BIN_TO_APPDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TRIMLET_INSTALL_APPDIR})

install(TARGETS Trimlet LIBRARY DESTINATION ${TRIMLET_INSTALL_APPDIR})
install(FILES ${TRIMLET_BIN_DIR}/cfg.xml DESTINATION ${TRIMLET_INSTALL_APPDIR})

# The command-line tool stays in bin/ (so it reads the settings of ~/.config/Trimlet/) and finds the library by its run path.
set_target_properties(trimlet PROPERTIES INSTALL_RPATH "$ORIGIN/${TRIMLET_BIN_TO_APPDIR}")
install(TARGETS trimlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TRIMLET_BUILD_DESKTOP AND TRIMLET_BUILD_DESKTOP_UI)
  install(TARGETS Trimdesk RUNTIME DESTINATION ${TRIMLET_INSTALL_APPDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/help/Trimcore.html ${PROJECT_SOURCE_DIR}/desktop/install/INSTALLED
          DESTINATION ${TRIMLET_INSTALL_APPDIR})
  # bin/Trimdesk is a link: the program resolves it and finds its folder.
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${TRIMLET_BIN_TO_APPDIR}/Trimdesk\" \"\${bin}/Trimdesk\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/Trimdesk -> ${TRIMLET_BIN_TO_APPDIR}/Trimdesk\")")
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/install/trimdesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/install/trimlet.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
