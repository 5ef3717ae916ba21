# cmake --install: the desktop program, the engine library, the default
# settings and the user guide go together into one private folder
# (lib/trimlet), since Trimdesk finds all of them next to itself; bin/ gets
# the two commands, share/ the desktop entry, the icon, the list documents'
# file type, the software-centre entry and the manual pages; include/, the
# pkg-config file and the CMake package serve programs that link the engine.
# The INSTALLED file tells Trimdesk to keep the user's settings in
# ~/.config/Trimlet/. Every rule names the package it goes into (see
# cmake/TrimletPackage.cmake): trimlet, trimdesk, dev or python.
# What the installed pieces need from the system: the engine pugixml, trimlet
# Gumbo too; Trimdesk Qt 6 Core, Gui and Widgets, and Qt's SVG image and icon
# plugins for its icons (Debian: libqt6svg6). scripts/setup.sh installs them.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TRIMLET_INSTALL_APPDIR ${CMAKE_INSTALL_LIBDIR}/trimlet)
# Paths from bin/ to the private folder, valid under any prefix given at install time.
file(RELATIVE_PATH TRIMLET_BIN_TO_APPDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TRIMLET_INSTALL_APPDIR})

install(TARGETS Trimlet LIBRARY DESTINATION ${TRIMLET_INSTALL_APPDIR} COMPONENT trimlet)
install(FILES ${TRIMLET_BIN_DIR}/cfg.xml DESTINATION ${TRIMLET_INSTALL_APPDIR} COMPONENT trimlet)

# The command-line tool stays in bin/ (so it reads the settings of ~/.config/Trimlet/) and finds the library by its run path.
set_target_properties(trimlet PROPERTIES INSTALL_RPATH "$ORIGIN/${TRIMLET_BIN_TO_APPDIR}")
install(TARGETS trimlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT trimlet)

# The Python module, where Debian's interpreter looks for modules under /usr;
# it finds the library at ../../../trimlet/ from its own folder. A package of
# its own, so that the command-line tool does not need Python.
install(FILES ${PROJECT_SOURCE_DIR}/python/trimlet/__init__.py ${PROJECT_SOURCE_DIR}/python/trimlet/py.typed
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/python3/dist-packages/trimlet COMPONENT python)

# Manual pages, compressed as Debian wants them; the version comes from the project.
function(trimlet_man_page name component)
  set(TRIMLET_VERSION ${PROJECT_VERSION})
  set(page ${CMAKE_BINARY_DIR}/man/${name}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${name}.1 ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nc ${page} > ${page}.gz
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}(1)")
  add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
trimlet_man_page(trimlet trimlet)

if(TRIMLET_BUILD_DESKTOP AND TRIMLET_BUILD_DESKTOP_UI)
  install(TARGETS Trimdesk RUNTIME DESTINATION ${TRIMLET_INSTALL_APPDIR} COMPONENT trimdesk)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/help/Trimcore.html ${PROJECT_SOURCE_DIR}/desktop/install/INSTALLED
          DESTINATION ${TRIMLET_INSTALL_APPDIR} COMPONENT trimdesk)
  # bin/Trimdesk is a link: the program resolves it and finds its folder.
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${TRIMLET_BIN_TO_APPDIR}/Trimdesk\" \"\${bin}/Trimdesk\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/Trimdesk -> ${TRIMLET_BIN_TO_APPDIR}/Trimdesk\")"
    COMPONENT trimdesk)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/install/trimdesk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT trimdesk)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/install/trimlet.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT trimdesk)
  # List documents (.fls) are a file type of their own, so a file manager opens them with Trimdesk.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/install/trimlet-fls.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME trimlet.xml COMPONENT trimdesk)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/install/org.trimlet.trimdesk.metainfo.xml
                 ${CMAKE_BINARY_DIR}/metainfo/org.trimlet.trimdesk.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/org.trimlet.trimdesk.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT trimdesk)
  trimlet_man_page(Trimdesk trimdesk)
endif()

# For programs that call the engine: its C header, a pkg-config file and a
# CMake package with the imported target Trimlet::Trimlet.
install(FILES ${PROJECT_SOURCE_DIR}/engine/trimlet.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
# The pkg-config file names the prefix given at install time (cmake --install --prefix, or /usr in a package).
# On a multiarch system it goes where pkg-config looks for the architecture's files, cross-compilers included.
set(TRIMLET_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT CMAKE_INSTALL_LIBDIR MATCHES "/")
  set(TRIMLET_PC_DIR ${CMAKE_INSTALL_LIBDIR}/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig)
endif()
# Each destination gets its own copy, so that installs running at the same time (cpack, tests) do not mix them up.
install(CODE "
  set(TRIMLET_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(pc \"${CMAKE_BINARY_DIR}/pkgconfig/\${destination}/trimlet.pc\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(TRIMLET_INSTALL_APPDIR \"${TRIMLET_INSTALL_APPDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/trimlet.pc.in\" \"\${pc}\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${TRIMLET_PC_DIR}\" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES \"\${pc}\")"
  COMPONENT dev)
set(TRIMLET_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Trimlet)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TrimletConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/TrimletConfig.cmake
  INSTALL_DESTINATION ${TRIMLET_CMAKE_DIR}
  PATH_VARS TRIMLET_INSTALL_APPDIR CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/TrimletConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/TrimletConfig.cmake ${CMAKE_BINARY_DIR}/cmake/TrimletConfigVersion.cmake
        DESTINATION ${TRIMLET_CMAKE_DIR} COMPONENT dev)

# Each package's copyright notice and change log, where Debian wants them.
set(TRIMLET_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${TRIMLET_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${TRIMLET_CHANGELOG}.gz
  COMMAND gzip -9nc ${TRIMLET_CHANGELOG} > ${TRIMLET_CHANGELOG}.gz
  DEPENDS ${TRIMLET_CHANGELOG})
add_custom_target(trimlet_changelog ALL DEPENDS ${TRIMLET_CHANGELOG}.gz)
foreach(component_package trimlet:trimlet trimdesk:trimdesk dev:libtrimlet-dev python:python3-trimlet)
  string(REPLACE ":" ";" component_package ${component_package})
  list(GET component_package 0 component)
  list(GET component_package 1 package)
  if(component STREQUAL "trimdesk" AND NOT TRIMLET_BUILD_DESKTOP)
    continue()
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${TRIMLET_CHANGELOG}.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
