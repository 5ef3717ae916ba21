#!/usr/bin/env bash
# Proves that a change to the engine leaves its output byte for byte as it
# was: runs a reference trimlet and a candidate over the same pages with a
# set of settings (the shipped ones, every rule off, every rule on, each rule
# alone, and mixes of the classic switches) and compares every file.
#
#   scripts/same_output.sh REFERENCE_TRIMLET CANDIDATE_TRIMLET [PAGES_DIR...]
#
# PAGES_DIR defaults to the shared corpus and the pass fuzzer's seeds (every
# file in them is read as a page).
#
# A reference is a trimlet built from the revision before the change, e.g.
#   git worktree add /tmp/ref HEAD~1 && cmake -S /tmp/ref -B /tmp/ref/build \
#     -DTRIMLET_BUILD_TESTS=OFF -DTRIMLET_BUILD_BENCH=OFF -DTRIMLET_BUILD_DESKTOP=OFF \
#     && cmake --build /tmp/ref/build --target trimlet
# Each run reads the cfg.xml beside its own program as the shipped settings.
# Exit status 0 when every output is the same, 1 when one differs.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 REFERENCE_TRIMLET CANDIDATE_TRIMLET [PAGES_DIR...]" >&2
  exit 2
fi
reference=$(realpath "$1")
candidate=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
shift 2
pages=("$@")
[ ${#pages[@]} -gt 0 ] || pages=("$root/../shared/corpus" "$root/tests/fuzz/seeds/pass")
for dir in "${pages[@]}"; do
  [ -d "$dir" ] || { echo "No pages in $dir" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shipped=$(dirname "$candidate")/cfg.xml
[ -f "$shipped" ] || { echo "No cfg.xml beside $candidate" >&2; exit 2; }

# settings NAME SED_SCRIPT: a variant of the shipped settings.
settings() {
  sed -e "$2" "$shipped" >"$work/$1.xml"
}
settings shipped ''
settings classic-off 's/<DeleteQuotesFromValues value="-1"/<DeleteQuotesFromValues value="0"/; s/<ConvertColors value="-1"/<ConvertColors value="0"/'
settings comments-kept 's/<DeleteComments value="-1"/<DeleteComments value="0"/; s/<CompressComments value="0"/<CompressComments value="-1"/'
settings spaces-kept 's/<DeleteDoubleSpaces value="-1"/<DeleteDoubleSpaces value="0"/; s/<DeleteCRLF value="-1"/<DeleteCRLF value="0"/'
settings tags-changed 's#<ChangeTags/>#<ChangeTags><tag source="b" dest="strong" enable="True"/><tag source="I" dest="em" enable="True"/></ChangeTags>#; s#<TagsToDelete/>#<TagsToDelete><tag name="font" enable="True"/><tag name="center" enable="True"/></TagsToDelete>#'
settings nothing-verbatim 's#<tag name="pre" enable="True"/>##; s#<tag name="script" enable="True"/>##; s#<tag name="style" enable="True"/>##'
settings no-kept-prefixes 's#<prefix value="[^"]*" enable="True"/>##g'

# Each run: a settings file and the --rule options on top of it.
runs=(
  "shipped|"
  "shipped|--rule all=off"
  "shipped|--rule all=on"
  "classic-off|--rule all=on"
  "comments-kept|"
  "spaces-kept|--rule all=on"
  "tags-changed|"
  "tags-changed|--rule all=on"
  "nothing-verbatim|--rule all=on"
  "no-kept-prefixes|"
)
rules=$("$candidate" --help | sed -n 's/.*on or off over the settings in force.*: all, \(.*\)$/\1/p' | tr -d ' ' | tr ',' ' ')
for rule in $rules; do
  runs+=("shipped|--rule all=off --rule $rule=on")
  runs+=("shipped|--rule $rule=off")
done

failed=0
for run in "${runs[@]}"; do
  config=${run%%|*}
  options=${run#*|}
  rm -rf "$work/ref" "$work/new"
  # shellcheck disable=SC2086
  "$reference" -q -j 2 --mask '*.*' --config "$work/$config.xml" $options -o "$work/ref" "${pages[@]}" >"$work/ref.log" 2>&1 || true
  # shellcheck disable=SC2086
  "$candidate" -q -j 2 --mask '*.*' --config "$work/$config.xml" $options -o "$work/new" "${pages[@]}" >"$work/new.log" 2>&1 || true
  if diff -rq "$work/ref" "$work/new" >"$work/diff"; then
    echo "same: $config $options"
  else
    echo "DIFFERENT: $config $options"
    head -5 "$work/diff"
    failed=1
  fi
done
exit $failed
