#!/usr/bin/env bash
# The real program starts on a virtual X display and shows a window titled
# "Trimlet". Usage: starts_under_xvfb.sh PATH/TO/Trimdesk
set -euo pipefail
program=$1
# A real window, whatever platform the environment asks for.
export QT_QPA_PLATFORM=xcb
exec "$(dirname "$0")/with_xvfb.sh" bash -c '
  "$0" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  for _ in $(seq 1 100); do
    if xwininfo -root -tree | grep -q "\"Trimlet\""; then
      echo "window \"Trimlet\" is up"
      exit 0
    fi
    kill -0 $pid 2>/dev/null || { echo "Trimdesk ended early" >&2; exit 1; }
    sleep 0.1
  done
  echo "no window titled \"Trimlet\" within 10 s" >&2
  xwininfo -root -tree >&2
  exit 1
' "$program"
