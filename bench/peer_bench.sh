#!/usr/bin/env bash
# A Trimify batch over the corpus against minify-html (the npm package
# @minify-html/node) minifying the same pages in memory, side by side on one
# core, in processor time: ROUNDS alternations (default 3), the best of each.
#
#   bench/peer_bench.sh [BUILD_DIR]
#
# Installs the peer into BUILD_DIR/peer on first use; needs the benchmarks
# built (build/bench/minify_bench), node and npm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
corpus=${TRIMLET_CORPUS:-$here/../../shared/corpus}
peer_dir=$(realpath -m "${PEER_DIR:-$build/peer}")
rounds=${ROUNDS:-3}
bench=$build/bench/minify_bench

[ -x "$bench" ] || { echo "build the benchmarks first ($bench)" >&2; exit 2; }
if [ ! -d "$peer_dir/node_modules/@minify-html/node" ]; then
  echo "installing @minify-html/node into $peer_dir" >&2
  mkdir -p "$peer_dir"
  (cd "$peer_dir" && npm install --silent --no-audit --no-fund @minify-html/node@0.18 >&2)
fi

best_peer=0
best_trimify=0
for ((round = 0; round < rounds; round++)); do
  peer=$(cd "$peer_dir" && NODE_PATH=$peer_dir/node_modules taskset -c 0 node "$here/peer/minify_html.js" "$corpus" 3 |
    sed 's/.*"mbPerSecond":\([0-9.]*\).*/\1/')
  # The batch's bytes per processor second, from the benchmark's CPU column
  # and the size of the tree it prints.
  trimify=$(TRIMLET_CORPUS=$corpus taskset -c 0 "$bench" --benchmark_filter=BatchThroughTrimify \
    --benchmark_color=false 2>&1 | sed "s/\x1b\[[0-9;]*m//g" | awk '
      /^BM_BatchThroughTrimify/ { for (i = 1; i <= NF; i++) if ($i == "ms") { n++; if (n == 2) cpu = $(i - 1) } }
      / pages, .* MB$/ { mb = $(NF - 1) }
      END { printf "%.1f", mb / (cpu / 1000) }')
  echo "round $((round + 1)): minify-html in memory $peer MB/s, Trimify batch $trimify MB/s"
  best_peer=$(echo "if ($peer > $best_peer) $peer else $best_peer" | bc)
  best_trimify=$(echo "if ($trimify > $best_trimify) $trimify else $best_trimify" | bc)
done
echo "best: minify-html $best_peer MB/s, Trimify batch $best_trimify MB/s," \
  "Trimify at $(echo "scale=2; $best_trimify / $best_peer" | bc)x minify-html"
