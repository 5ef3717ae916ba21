#!/usr/bin/env bash
# Takes the desktop program's screenshots into docs/screenshots/ (main.png,
# destination.png, options.png, options-rules.png, progress.png, viewer.png,
# about.png) on a virtual X display. Build first.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/docs/screenshots}
mkdir -p "$OUT"
cmake --build "$ROOT/build" --target trimdesk_screenshots >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" "$ROOT/build/tests/trimdesk_screenshots" "$OUT"
echo "Screenshots in $OUT"
