#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program;
# "./run.sh trimlet ARGS" runs the command-line tool instead.
set -euo pipefail
TRIMLET_ROOT=$(cd "$(dirname "$0")" && pwd)
source "$TRIMLET_ROOT/scripts/setup.sh"

trimlet_setup "$TRIMLET_ROOT/build" >&2

if [ "${1:-}" = "trimlet" ]; then
  shift
  if [ -x "$TRIMLET_ROOT/build/bin/trimlet" ]; then
    exec "$TRIMLET_ROOT/build/bin/trimlet" "$@"
  fi
  echo "The command-line tool is not built yet." >&2
  exit 2
fi

if [ -x "$TRIMLET_ROOT/build/bin/Trimdesk" ]; then
  exec "$TRIMLET_ROOT/build/bin/Trimdesk" "$@"
fi
echo "The desktop program is not built yet. What runs now: ./test.sh (the tests) and" >&2
echo "build/bench/lexer_bench (the lexer benchmark)." >&2
exit 2
