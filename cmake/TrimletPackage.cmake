# cpack -G DEB (in the build folder, after the build): four Debian packages
# from the install rules' components. trimlet holds the command-line tool, the
# engine library and the default settings; trimdesk the desktop program, which
# loads the library of trimlet; libtrimlet-dev what programs need to link the
# engine; python3-trimlet the Python module over the library of trimlet.
# dpkg-shlibdeps works out what each needs from the system.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trimlet)
set(CPACK_PACKAGE_VENDOR "The Trimlet developers")
set(CPACK_PACKAGE_CONTACT "Trimlet developers <trimlet@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Release builds carry debug information; the packages do not.
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL trimlet dev python)
if(TRIMLET_BUILD_DESKTOP)
  list(APPEND CPACK_COMPONENTS_ALL trimdesk)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_TRIMLET_PACKAGE_NAME trimlet)
set(CPACK_DEBIAN_TRIMLET_DESCRIPTION
    "fast, safe HTML shrinker (command-line tool)
trimlet makes HTML files smaller without changing how they render: runs of
white space shrink, comments go unless they hide scripts or styles, needless
attribute quotes come off, colours take their shortest form. It optimizes
files, whole folders, a pipe or a list document saved by Trimdesk, in
parallel, and can check every result with an HTML5 parser first.
This package also holds the engine library, libTrimlet, and its default
settings.")

set(CPACK_DEBIAN_TRIMDESK_PACKAGE_NAME trimdesk)
set(CPACK_COMPONENT_TRIMDESK_DEPENDS trimlet)
# Qt loads its SVG plugins at run time, so no library scan finds them: without
# them the program's SVG icons are blank squares.
set(CPACK_DEBIAN_TRIMDESK_PACKAGE_DEPENDS libqt6svg6)
set(CPACK_DEBIAN_TRIMDESK_DESCRIPTION
    "fast, safe HTML shrinker (desktop program)
Trimdesk makes a site's HTML files smaller without changing how they render,
in place or below a destination folder, and shows every file's sizes as it
goes. Lists of files with their destination and settings can be saved as
list documents, which the command-line tool trimlet runs unchanged.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtrimlet-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS trimlet)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "fast, safe HTML shrinker (development files)
Programs that call Trimlet's engine library use its C header, the pkg-config
file trimlet.pc or the CMake package Trimlet (find_package(Trimlet), target
Trimlet::Trimlet).")

# Not Architecture: all, though it holds only Python: it needs the library of
# exactly this version, which an all package may not ask for.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-trimlet)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DEPENDS trimlet)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "fast, safe HTML shrinker (Python module)
The module trimlet optimizes HTML held in memory with Trimlet's engine:
trimlet.minify(html, config=None) takes a str or bytes and returns the same
type, with the shipped settings or a settings document's path or text.")

include(CPack)
