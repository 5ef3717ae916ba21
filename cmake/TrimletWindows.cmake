# The Windows build (cmake/toolchains/mingw-w64-x86_64.cmake): the engine
# library Trimlet.dll with its import library, the command-line tool
# trimlet.exe and the tests that run them under Wine. The desktop program,
# the benchmarks, the Python module and the Debian packages stay with the
# Linux build.
#
# Every dependency is compiled here with the cross compiler from Debian's own
# sources, never from a copy in this tree: pugixml from `apt-get source
# pugixml`, unpacked below TRIMLET_WINDOWS_SOURCES (scripts/setup.sh,
# trimlet_windows_sources, fetches it), GoogleTest from /usr/src/googletest
# (libgtest-dev) and CLI11, which is headers only, from /usr/include/CLI
# (libcli11-dev). Gumbo, which --verify and the meaning checks need, has no
# source to be had (its package's source answers 404): the Windows tool is
# built without --verify (TRIMLET_VERIFY OFF) and says so in its --help.
set(TRIMLET_WINDOWS_SOURCES "" CACHE PATH "Folder with Debian's unpacked sources of pugixml (pugixml-*/)")
set(TRIMLET_BUILD_DESKTOP OFF CACHE BOOL "" FORCE)
set(TRIMLET_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(TRIMLET_SLOW_TESTS OFF CACHE BOOL "" FORCE)

file(GLOB trimlet_pugixml_sources ${TRIMLET_WINDOWS_SOURCES}/pugixml-*/src/pugixml.cpp)
if(NOT trimlet_pugixml_sources)
  message(FATAL_ERROR "No pugixml sources below TRIMLET_WINDOWS_SOURCES (\"${TRIMLET_WINDOWS_SOURCES}\"): "
                      "unpack them there with `apt-get source pugixml` (scripts/setup.sh does).")
endif()
list(GET trimlet_pugixml_sources 0 trimlet_pugixml_source)
get_filename_component(trimlet_pugixml_dir ${trimlet_pugixml_source} DIRECTORY)
# One source file: compiled into the engine library, as Debian's build would
# make it apart from the shared form.
add_library(trimlet_pugixml STATIC ${trimlet_pugixml_source})
target_include_directories(trimlet_pugixml SYSTEM PUBLIC ${trimlet_pugixml_dir})
add_library(pugixml::pugixml ALIAS trimlet_pugixml)

# CLI11's headers alone, not the rest of /usr/include, which is Linux's.
set(trimlet_cli11_include ${CMAKE_BINARY_DIR}/deps/cli11-include)
if(NOT EXISTS /usr/include/CLI/CLI.hpp)
  message(FATAL_ERROR "CLI11's headers are missing: install libcli11-dev")
endif()
file(MAKE_DIRECTORY ${trimlet_cli11_include})
file(CREATE_LINK /usr/include/CLI ${trimlet_cli11_include}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${trimlet_cli11_include})

if(TRIMLET_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/deps/googletest EXCLUDE_FROM_ALL)
endif()

set(TRIMLET_VERIFY OFF)
