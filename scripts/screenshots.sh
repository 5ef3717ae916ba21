#!/usr/bin/env bash
# Takes the desktop program's screenshots into docs/screenshots/ (main.png,
# destination.png, options.png, options-rules.png, progress.png, viewer.png,
# about.png) on a virtual X display. Build first.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/docs/screenshots}
# Where the system allows it, the program runs with a private, empty /tmp and
# /home, so that the destination panel's folder tree shows the program's own
# folders rather than whatever else lives there, and the example site is a
# tidy ~/site of a user "ann". (OUT must then lie outside /tmp and /home.)
if [ -z "${TRIMDESK_SHOTS_PRIVATE_TMP:-}" ] && unshare -m true 2>/dev/null; then
  OUT=$(mkdir -p "$OUT" && cd "$OUT" && pwd)
  exec unshare -m env TRIMDESK_SHOTS_PRIVATE_TMP=1 bash -c \
    'mount -t tmpfs tmpfs /tmp && mount -t tmpfs tmpfs /home && mkdir -p /home/ann &&
     HOME=/home/ann TRIMDESK_SHOTS_HOME=/home/ann exec "$0" "$1"' "$0" "$OUT"
fi
mkdir -p "$OUT"
cmake --build "$ROOT/build" --target trimdesk_screenshots >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24" "$ROOT/build/tests/trimdesk_screenshots" "$OUT"
echo "Screenshots in $OUT"
