#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
set -euo pipefail
TRIMLET_ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$TRIMLET_ROOT"
source scripts/setup.sh

trimlet_setup build
ctest --test-dir build --output-on-failure -j "$(nproc)"
