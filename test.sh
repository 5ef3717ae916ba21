#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest: first
# the whole project in build/, then the engine library and the command-line
# tool for Windows in build-win/ (MinGW-w64, tests under Wine), then the
# engine, the command-line tool and the desktop program's core (its run thread
# and queue among them) again in build-asan/, built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, where the fuzz targets run
# too (ctest label "fuzz"; TRIMLET_FUZZ_SECONDS sets how long each runs,
# default 30). The tests labelled "slow" (whole-corpus runs) are built and run
# in the first build only: under the sanitizers they would take most of the
# time budget. The benchmarks are built in the first build only. ccache
# (installed with the rest) keeps the compilations: a second run on an
# unchanged tree compiles nothing. Without the corpus of web pages
# (../shared/corpus, or the folder TRIMLET_CORPUS_DIR names), the tests that
# read it are skipped, said once when the first build is configured; with CI
# set in the environment, a missing corpus fails the run.
set -euo pipefail
TRIMLET_ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$TRIMLET_ROOT"
source scripts/setup.sh

trimlet_install_test_tools
corpus=()
[ -n "${TRIMLET_CORPUS_DIR:-}" ] && corpus=(-DTRIMLET_CORPUS_DIR="$TRIMLET_CORPUS_DIR")
# The first build is a Release build, as users run and the benchmarks
# measure it; the sanitizer build keeps line tables for its reports.
trimlet_setup build "${corpus[@]}" -DCMAKE_BUILD_TYPE=Release -DTRIMLET_BUILD_TESTS=ON -DTRIMLET_BUILD_BENCH=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The Windows build (MinGW-w64): the engine library, the command-line tool
# and their tests as Windows programs, run under Wine (label windows); the
# corpus test compares trimlet.exe's output with build/bin/trimlet's.
trimlet_setup_windows "$TRIMLET_ROOT/build-win" "${corpus[@]}" -DTRIMLET_BUILD_TESTS=ON \
  -DTRIMLET_HOST_TRIMLET="$TRIMLET_ROOT/build/bin/trimlet"
ctest --test-dir build-win --output-on-failure -j "$(nproc)" -L windows

trimlet_setup build-asan "${corpus[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRIMLET_SANITIZE=ON -DTRIMLET_FUZZ=ON -DTRIMLET_BUILD_TESTS=ON -DTRIMLET_BUILD_BENCH=OFF \
  -DTRIMLET_BUILD_DESKTOP=ON -DTRIMLET_BUILD_DESKTOP_UI=OFF -DTRIMLET_SLOW_TESTS=OFF -DTRIMLET_CORPUS_NOTICE=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DTRIMLET_FUZZ_SECONDS="${TRIMLET_FUZZ_SECONDS:-30}"
# Undefined behaviour reports come with the stack that led there.
export UBSAN_OPTIONS=print_stacktrace=1
# Leaks inside Gumbo's own parser are not ours to mend.
export LSAN_OPTIONS="suppressions=$TRIMLET_ROOT/tests/lsan.supp"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE slow
