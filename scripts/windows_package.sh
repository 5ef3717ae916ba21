#!/usr/bin/env bash
# Builds the Windows package on this Debian machine (as root, or with sudo):
# installs the MinGW-w64 cross compiler and what it needs, compiles
# Trimlet.dll and trimlet.exe in build-win/ and zips them with the settings,
# the user guide, the Windows README, the C header and the import library:
# build-win/Trimlet-VERSION-windows-x64.zip.
set -euo pipefail
TRIMLET_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$TRIMLET_ROOT/scripts/setup.sh"
trimlet_setup_windows "$TRIMLET_ROOT/build-win" -DTRIMLET_BUILD_TESTS=OFF --target Trimlet trimlet
(cd "$TRIMLET_ROOT/build-win" && cpack -G ZIP)
