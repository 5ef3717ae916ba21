# The Windows package (cpack -G ZIP in the Windows build folder, after the
# build): one folder that runs on a Windows machine with nothing else
# installed, since the programs carry the MinGW run-time inside them.
#   trimlet.exe, Trimlet.dll, cfg.xml   the tool, the engine and its settings, together
#   Trimcore.html                       the user guide
#   README.txt                          the Windows notes (docs/windows/README.txt)
#   include/trimlet.h                   the engine's C interface, for hosts
#   lib/Trimlet.lib, lib/Trimlet.def    its import library and module definition
install(TARGETS trimlet RUNTIME DESTINATION . COMPONENT trimlet)
install(TARGETS Trimlet RUNTIME DESTINATION . ARCHIVE DESTINATION lib COMPONENT trimlet)
install(FILES ${TRIMLET_BIN_DIR}/cfg.xml ${PROJECT_SOURCE_DIR}/desktop/help/Trimcore.html DESTINATION .
        COMPONENT trimlet)
install(FILES ${PROJECT_SOURCE_DIR}/docs/windows/README.txt DESTINATION . COMPONENT trimlet)
install(FILES ${PROJECT_SOURCE_DIR}/engine/trimlet.h DESTINATION include COMPONENT trimlet)
install(FILES ${TRIMLET_BIN_DIR}/Trimlet.def DESTINATION lib COMPONENT trimlet)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Trimlet)
set(CPACK_PACKAGE_VENDOR "The Trimlet developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x64)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
include(CPack)
