#!/bin/sh
# same_corpus_output.sh HOST_TRIMLET TRIMLET_EXE CORPUS WORK: trimlet.exe,
# run under Wine ($WINE), writes what the Linux build's trimlet writes, byte
# for byte, over every page of the corpus: results below a folder (-o) and
# files replaced in place. WORK is emptied first and removed when they agree.
set -eu
host=$1 exe=$2 corpus=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

same() {
  if ! diff -rq "$work/$1" "$work/$2"; then
    echo "trimlet.exe wrote other bytes than trimlet ($1 and $2 differ; kept in $work)" >&2
    exit 1
  fi
}

"$host" -q "$corpus" -o "$work/linux"
"$WINE" "$exe" -q "$corpus" -o "$work/windows"
same linux windows

cp -r "$corpus" "$work/linux-in-place"
cp -r "$corpus" "$work/windows-in-place"
"$host" -q --in-place "$work/linux-in-place"
"$WINE" "$exe" -q --in-place "$work/windows-in-place"
same linux-in-place windows-in-place

rm -rf "$work"
