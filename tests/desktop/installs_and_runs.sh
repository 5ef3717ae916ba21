#!/usr/bin/env bash
# Installs into a temporary prefix and starts the installed Trimdesk on a
# virtual X display, as a user would: it opens a list document from its recent
# list, optimizes it (so it found its engine library), opens its user guide
# with F1 (so it found its help page), and on closing has written its settings
# to the user's configuration folder and nothing next to the program.
# Usage: installs_and_runs.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
build=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$(readlink -f "$prefix/bin/Trimdesk")
appdir=$(dirname "$program")
for file in libTrimlet.so cfg.xml Trimcore.html INSTALLED; do
  [ -f "$appdir/$file" ] || { echo "missing next to the program: $file" >&2; exit 1; }
done
[ -x "$prefix/bin/trimlet" ] || { echo "bin/trimlet is missing" >&2; exit 1; }
[ -f "$prefix/share/applications/trimdesk.desktop" ] || { echo "no desktop entry" >&2; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/trimlet.svg" ] || { echo "no icon" >&2; exit 1; }
"$prefix/bin/trimlet" --version >/dev/null
before=$(cd "$appdir" && ls -l --time-style=+%s && md5sum ./*)

# A user with a recent list that names one list document; a browser that only records what it is asked to open.
export HOME=$work/home
unset XDG_CONFIG_HOME
config=$HOME/.config/Trimlet
mkdir -p "$config" "$work/site" "$work/bin"
cp "$corpus/bing.html" "$work/site/page.html"
cat >"$work/site.fls" <<XML
<FileList><CFGFileName name="unused"/><files><file name="page.html" RootDir="$work/site/" LocalDir=""/></files>
<destination DestinationType="copyto" DestinationDir="$work/out"/></FileList>
XML
echo "<OpenedFiles><file name=\"$work/site.fls\"/></OpenedFiles>" >"$config/Files.xml"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$@" >>"$work/opened"
SH
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

export TRIMDESK_BIN=$prefix/bin/Trimdesk WORK=$work
# A real window, whatever platform the environment asks for.
export QT_QPA_PLATFORM=xcb
"$(dirname "$0")/with_xvfb.sh" bash -c '
  set -euo pipefail
  fail() { echo "$*" >&2; xwininfo -root -tree | grep -v "has no name" >&2 || true; exit 1; }
  window() { xdotool search --name "$1" 2>/dev/null | head -1; }
  wait_for() {  # wait_for SECONDS COMMAND...
    local tries=$(( $1 * 10 )); shift
    for _ in $(seq 1 $tries); do "$@" && return 0; sleep 0.1; done
    return 1
  }
  has_window() { [ -n "$(window "$1")" ]; }
  # A message box (titled Trimlet) other than the main window is up.
  box() { xdotool search --onlyvisible --name "^Trimlet$" 2>/dev/null | grep -vx "$main" | head -1; }
  asks() { [ -n "$(box)" ]; }
  keys() { xdotool windowfocus --sync "$1" 2>/dev/null || true; shift; xdotool key --delay 150 "$@"; }

  "$TRIMDESK_BIN" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  wait_for 10 has_window "^Trimlet$" || fail "no window titled Trimlet"
  sleep 0.5
  main=$(window "^Trimlet$")
  keys "$main" alt+f Up Return  # the last entry of the File menu: the recent list document
  wait_for 10 has_window "^Trimlet - $WORK/site.fls$" || fail "the recent list document did not open"
  keys "$main" ctrl+p
  wait_for 30 test -s "$WORK/out/page.html" || fail "no optimized file: the engine library was not found"
  # Esc cancels (the one file is done anyway), then closes the progress window once the run has ended.
  wait_for 20 bash -c "xdotool key Escape; sleep 0.3; ! xdotool search --name \"^Optimize Progress$\" >/dev/null" \
    || fail "the progress window did not close"
  keys "$main" F1
  wait_for 10 test -s "$WORK/opened" || fail "F1 opened nothing"
  keys "$main" alt+f x  # Exit; then answer No to saving the list
  wait_for 10 asks || fail "closing asked nothing"
  keys "$(box)" n
  wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "Trimdesk did not close"
'

# F1 opens a page that sends the browser on to the guide's part for the focused control.
opened=$(cat "$work/opened")
page=${opened#file://}
[ -f "$page" ] && grep -q "url=file://$appdir/Trimcore.html#" "$page" \
  || { echo "F1 opened: $opened, which does not lead to $appdir/Trimcore.html" >&2; exit 1; }
[ "$(head -c 1 "$work/out/page.html")" = "<" ] || { echo "the result is no HTML" >&2; exit 1; }
[ -f "$config/cfg.xml" ] || { echo "no settings in $config" >&2; exit 1; }
grep -q "$work/site.fls" "$config/Files.xml" || { echo "the recent list was not written to $config" >&2; exit 1; }
after=$(cd "$appdir" && ls -l --time-style=+%s && md5sum ./*)
[ "$before" = "$after" ] || { echo "the program folder changed:" >&2; diff <(echo "$before") <(echo "$after") >&2; exit 1; }
echo "installed Trimdesk ran a file, opened $(cat "$work/opened") and kept its settings in $config"
