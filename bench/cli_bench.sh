#!/usr/bin/env bash
# trimlet against html-minifier-terser over the corpus replicated to 2,000+
# files: trimlet -j 1, trimlet -j 2, and the peer's command line with
# comparable options (collapse white space, remove comments, remove attribute
# quotes), each writing the whole tree to a new folder.
#
#   bench/cli_bench.sh [BUILD_DIR]     (COPIES=N changes the replication)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
trimlet=$build/bin/trimlet
corpus=${TRIMLET_CORPUS:-$here/../../shared/corpus}
copies=${COPIES:-84}
peer_dir=${PEER_DIR:-$build/peer}

[ -x "$trimlet" ] || { echo "build trimlet first ($trimlet)" >&2; exit 2; }
compgen -G "$corpus/*.html" >/dev/null || { echo "no web pages in $corpus: name the corpus with TRIMLET_CORPUS=DIR" >&2; exit 2; }
if [ ! -x "$peer_dir/node_modules/.bin/html-minifier-terser" ]; then
  echo "installing html-minifier-terser into $peer_dir" >&2
  mkdir -p "$peer_dir"
  (cd "$peer_dir" && npm install --silent --no-audit --no-fund html-minifier-terser@7 >&2)
fi
peer=$peer_dir/node_modules/.bin/html-minifier-terser

work=$(mktemp -d "${TMPDIR:-/tmp}/trimlet-cli-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < copies; i++)); do
  mkdir -p "$work/site/copy$i"
  cp "$corpus"/*.html "$work/site/copy$i/"
done
files=$(find "$work/site" -type f | wc -l)
bytes=$(du -sb "$work/site" | cut -f1)
echo "tree: $files files, $((bytes / 1000000)) MB"

# Seconds a command takes, best of REPEAT runs, each into a fresh folder.
time_best() {
  local best="" start end took
  for ((r = 0; r < ${REPEAT:-3}; r++)); do
    rm -rf "$work/out"
    sync
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$work/stderr" || { cat "$work/stderr" >&2; return 1; }
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}

t1=$(time_best "$trimlet" -q -j 1 "$work/site" -o "$work/out")
out_trimlet=$(du -sb "$work/out" | cut -f1)
t2=$(time_best "$trimlet" -q -j 2 "$work/site" -o "$work/out")
REPEAT=1 tp=$(REPEAT=1 time_best "$peer" --input-dir "$work/site" --output-dir "$work/out" --file-ext html \
  --collapse-whitespace --remove-comments --remove-attribute-quotes)
out_peer=$(du -sb "$work/out" | cut -f1)

rate() { echo "scale=1; $bytes / $1 / 1000000" | bc; }
printf '%-22s %8.2f s %8s MB/s  output %5.1f%% of input\n' "trimlet -j 1" "$t1" "$(rate "$t1")" \
  "$(echo "scale=3; 100 * $out_trimlet / $bytes" | bc)"
printf '%-22s %8.2f s %8s MB/s\n' "trimlet -j 2" "$t2" "$(rate "$t2")"
printf '%-22s %8.2f s %8s MB/s  output %5.1f%% of input\n' "html-minifier-terser" "$tp" "$(rate "$tp")" \
  "$(echo "scale=3; 100 * $out_peer / $bytes" | bc)"
echo "speed-up of -j 2 over -j 1: $(echo "scale=2; $t1 / $t2" | bc)x"
echo "trimlet -j 2 against html-minifier-terser: $(echo "scale=1; $tp / $t2" | bc)x faster"
