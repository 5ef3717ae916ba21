#!/bin/sh
# The Wine prefix of the Windows tests: `start` boots it once per test run
# (wineboot: Wine creates the prefix on its first start, and brings it up to
# date after an upgrade of Wine by itself) and leaves one wineserver running
# that every test shares; `stop` ends that server. WINE, WINESERVER and
# WINEPREFIX come from the test's environment.
set -eu
case "$1" in
  start)
    mkdir -p "$WINEPREFIX"
    # The server forks itself into the background; its output goes nowhere,
    # so that CTest does not wait for it. One left running by a run that was
    # stopped before its end serves this run too.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    "$WINE" wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
