#!/usr/bin/env bash
# Counts the instructions trimlet executes per input byte over the corpus,
# with callgrind: unlike a clock, the count does not move when the machine
# is busy. One line per setting: the later rules off, and the shipped ones.
#
#   bench/instructions.sh [TRIMLET] [PAGES_DIR]
#
# TRIMLET defaults to build/bin/trimlet; build it in Release mode
# (-DCMAKE_BUILD_TYPE=Release) for figures worth comparing. Needs valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trimlet=$(realpath "${1:-$root/build/bin/trimlet}")
pages=$(realpath "${2:-$root/../shared/corpus}")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
compgen -G "$pages/*.html" >/dev/null || { echo "no web pages in $pages: name the folder as PAGES_DIR" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bytes=$(find "$pages" -type f \( -iname '*.html' -o -iname '*.htm' -o -iname '*.shtml' \) -printf '%s\n' |
  awk '{ s += $1 } END { print s }')

# count NAME OPTIONS...: one run under callgrind, its total instructions.
count() {
  local name=$1
  shift
  rm -rf "$work/out"
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" \
    "$trimlet" -q -j 1 "$@" -o "$work/out" "$pages" 2>"$work/$name.log"
  local total
  total=$(sed -n 's/^summary: *//p; s/^totals: *//p' "$work/$name.out" | head -1)
  awk -v name="$name" -v total="$total" -v bytes="$bytes" \
    'BEGIN { printf "%-16s %14.0f instructions  %6.1f per input byte\n", name, total, total / bytes }'
}

echo "$bytes input bytes in $pages"
count rules-off --rule all=off
count shipped
