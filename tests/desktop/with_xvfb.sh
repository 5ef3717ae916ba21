#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display
# itself and says which (-displayfd), so runs that start at the same moment
# never share one, as they can with xvfb-run -a.
# Usage: with_xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true; rm -f "$numberFile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$numberFile" ] && break
  kill -0 $server 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$numberFile" ] || { echo "Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$numberFile")"
"$@"
