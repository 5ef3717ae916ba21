#!/usr/bin/env bash
# Installs what running needs when it is missing, builds the programs and
# starts the desktop program; "./run.sh trimlet ARGS" runs the command-line
# tool instead. The test packages are test.sh's business: without them, build/
# is configured without tests and benchmarks.
set -euo pipefail
TRIMLET_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$TRIMLET_ROOT/scripts/setup.sh"

build=$TRIMLET_ROOT/build
options=(-DCMAKE_BUILD_TYPE=Release)
if [ -n "$(trimlet_missing_packages libgtest-dev libgmock-dev libbenchmark-dev)" ]; then
  options+=(-DTRIMLET_BUILD_TESTS=OFF -DTRIMLET_BUILD_BENCH=OFF)
fi

if [ "${1:-}" = "trimlet" ]; then
  shift
  trimlet_setup "$build" "${options[@]}" --target Trimlet trimlet >&2
  exec "$build/bin/trimlet" "$@"
fi

trimlet_setup "$build" "${options[@]}" -DTRIMLET_BUILD_DESKTOP=ON -DTRIMLET_BUILD_DESKTOP_UI=ON \
  --target Trimlet Trimdesk >&2
exec "$build/bin/Trimdesk" "$@"
