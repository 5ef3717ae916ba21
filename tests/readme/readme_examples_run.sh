#!/usr/bin/env bash
# Compiles the README's C example against the engine's header and the built
# library and runs it, then runs the README's Python example with the module
# of the source tree; both must print what the README says they print.
# Usage: readme_examples_run.sh README ENGINE_DIR BIN_DIR PYTHON_DIR PYTHON3
set -euo pipefail
readme=$1 engine=$2 bin=$3 python_dir=$4 python3=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$here/readme_example.sh" "$readme" c >"$work/hello.c"
[ -s "$work/hello.c" ] || fail "no C example in the README"
cc -std=c11 -Wall -Wextra -Werror -I"$engine" -o "$work/hello" "$work/hello.c" -L"$bin" -Wl,-rpath,"$bin" -lTrimlet
[ "$("$work/hello")" = "<p> Hello, <b>world</b>!</p>" ] || fail "the C example printed: $("$work/hello")"

"$here/readme_example.sh" "$readme" python >"$work/example.py"
[ -s "$work/example.py" ] || fail "no Python example in the README"
out=$(cd "$work" && PYTHONPATH=$python_dir TRIMLET_LIBRARY=$bin/libTrimlet.so "$python3" example.py)
expected="<p> Hello, <b>world</b>!</p>
b'<p> Hello, <strong>world</strong>!</p>'
refused: Lexical Error : the input holds a byte 0 at offset 4: binary data, not text"
[ "$out" = "$expected" ] || fail "the Python example printed: $out"
echo "the README's examples run"
