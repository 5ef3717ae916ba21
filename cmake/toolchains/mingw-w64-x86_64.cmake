# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (package
# g++-mingw-w64-x86-64-posix: the POSIX thread model gives std::thread):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
# The programs and the engine library carry the MinGW run-time (libgcc,
# libstdc++, winpthread) inside them, so that the folder runs on a Windows
# machine with nothing else installed. Test programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TRIMLET_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TRIMLET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIMLET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIMLET_MINGW_PREFIX}-windres)
set(CMAKE_STRIP ${TRIMLET_MINGW_PREFIX}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TRIMLET_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts its loader outside PATH.
find_program(TRIMLET_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TRIMLET_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIMLET_WINE})
endif()
