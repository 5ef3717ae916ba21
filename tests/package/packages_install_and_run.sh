#!/usr/bin/env bash
# Builds the Debian packages with cpack, checks them with lintian (no errors),
# unpacks them into a temporary root and uses them from there: the command-line
# tool optimizes a page like the build's own, the manual pages read cleanly,
# the desktop files validate, a C program built with pkg-config and one
# built with find_package(Trimlet) link the engine and optimize a page, the
# README's C example builds against the packaged header, and the Python module
# imports from the root and optimizes a string and a page.
# Usage: packages_install_and_run.sh BUILD_DIR CORPUS_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
corpus=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "${lintian_pid:-}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The packages, built beside the test's files so the build folder stays as it is.
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
packages=(trimlet libtrimlet-dev python3-trimlet)
[ -x "$build/bin/Trimdesk" ] && packages+=(trimdesk)
debs=()
for package in "${packages[@]}"; do
  deb=$(ls "$work/packages/${package}_"*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no package $package in: $(ls "$work/packages")"
  debs+=("$deb")
  echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KB"
  dpkg-deb --field "$deb" Depends | sed 's/^/  Depends: /'
done
dpkg-deb --field "$work/packages/trimdesk_"*.deb Depends 2>/dev/null | grep -q "trimlet (= $version)" \
  || [ ! -x "$build/bin/Trimdesk" ] || fail "trimdesk does not depend on trimlet $version"

# lintian, meanwhile: errors fail the test; the warnings left are explained in CONTRIBUTING.md.
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 &
lintian_pid=$!

root=$work/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
bin=$root/usr/bin
appdir=$root/usr/lib/trimlet
for file in "$bin/trimlet" "$appdir/libTrimlet.so" "$appdir/cfg.xml" "$root/usr/lib/cmake/Trimlet/TrimletConfig.cmake" "$root/usr/share/man/man1/trimlet.1.gz"; do
  [ -e "$file" ] || fail "missing from the packages: ${file#"$root"}"
done
cmp -s "$appdir/cfg.xml" "$build/bin/cfg.xml" || fail "the packaged cfg.xml is not the build's"

# The tool finds its library by its run path, with the settings of a user who has none: the built-in defaults.
export HOME=$work/home
unset XDG_CONFIG_HOME LD_LIBRARY_PATH
mkdir -p "$HOME" "$work/site/sub" "$work/out"
"$bin/trimlet" --version | grep -qx "trimlet $version" || fail "trimlet --version: $("$bin/trimlet" --version 2>&1)"
[ "$(printf '<p>  two   words  </p>\n' | "$bin/trimlet" -q -)" = "<p> two words</p>" ] || fail "a pipe through trimlet"
cp "$corpus/bing.html" "$work/site/page.html"
cp "$corpus/bing.html" "$work/site/sub/other.htm"
"$bin/trimlet" -q --verify "$work/site" -o "$work/out"
"$build/bin/trimlet" -q --config "$build/bin/cfg.xml" "$work/site/page.html" >"$work/expected.html"
cmp -s "$work/out/page.html" "$work/expected.html" || fail "the packaged trimlet wrote other bytes than the build's"
cmp -s "$work/out/sub/other.htm" "$work/expected.html" || fail "the folder's subfolder was not optimized"

# The manual pages read without a warning and describe the options.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
text=$(MANWIDTH=100 man -l "$root/usr/share/man/man1/trimlet.1.gz" 2>/dev/null | col -b)
for word in --output --in-place --mask --config --list --jobs --verify --quiet --report --version --exclude --check --dry-run \
  --print-config "EXIT STATUS" \
  ".config/Trimlet/cfg.xml" "trimlet - > page.html"; do
  grep -qF -- "$word" <<<"$text" || fail "trimlet(1) says nothing of $word"
done

# The desktop program: its link resolves into its folder, its files validate, its file type is known.
if [ -x "$build/bin/Trimdesk" ]; then
  [ "$(readlink -f "$bin/Trimdesk")" = "$(readlink -f "$appdir/Trimdesk")" ] || fail "bin/Trimdesk points elsewhere"
  for file in Trimcore.html INSTALLED; do [ -f "$appdir/$file" ] || fail "no $file beside Trimdesk"; done
  [ -f "$root/usr/share/man/man1/Trimdesk.1.gz" ] || fail "no Trimdesk(1)"
  desktop=$root/usr/share/applications/trimdesk.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
  mkdir -p "$work/mime/packages"
  cp "$root"/usr/share/mime/packages/*.xml "$work/mime/packages/"
  update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
  ! grep -qi error "$work/mime.log" || { cat "$work/mime.log" >&2; fail "the MIME type file"; }
  type=$(sed -n 's/:\*\.fls$//p' "$work/mime/globs2" | cut -d: -f2)
  [ -n "$type" ] || fail "no file type for *.fls"
  grep -qx "MimeType=$type;" "$desktop" || fail "the desktop entry does not open $type"
  grep -q "^Exec=Trimdesk %f$" "$desktop" || fail "the desktop entry takes no file"
fi

# Programs that link the engine: one built with pkg-config, one with find_package(Trimlet).
header_flag=()
if [ -f "$root/usr/include/trimlet.h" ]; then
  header_flag=(-DTRIMLET_HAS_C_HEADER)
  cc -std=c11 -Wall -Wextra -Werror -fsyntax-only -I"$root/usr/include" -x c - <<<'#include <trimlet.h>' \
    || fail "trimlet.h is no plain C"
fi
pc=$(find "$root/usr" -name trimlet.pc)
[ -n "$pc" ] || fail "no trimlet.pc in the packages"
export PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$(dirname "$pc")
[ "$(pkg-config --modversion trimlet)" = "$version" ] || fail "pkg-config --modversion trimlet"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror "${header_flag[@]}" -o "$work/pc_host" "$here/host.c" \
  $(pkg-config --cflags --libs trimlet)
unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
settings=$appdir/cfg.xml
# The run path names /usr/lib/trimlet, which exists only inside the root here.
LD_LIBRARY_PATH=$appdir "$work/pc_host" "$work/pc_out" "$work/site" page.html "$settings" >/dev/null \
  || fail "the pkg-config host"
cmp -s "$work/pc_out/page.html" "$work/expected.html" || fail "the pkg-config host wrote other bytes"

cmake -S "$here/cmake_host" -B "$work/cmake_host" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >"$work/cmake_host.log" 2>&1 \
  && cmake --build "$work/cmake_host" >>"$work/cmake_host.log" 2>&1 || { cat "$work/cmake_host.log" >&2; fail "the CMake host"; }
"$work/cmake_host/host" "$work/cmake_out" "$work/site" page.html "$settings" >/dev/null || fail "the CMake host"
cmp -s "$work/cmake_out/page.html" "$work/expected.html" || fail "the CMake host wrote other bytes"
# The in-memory entry point: its header is plain C, and the README's example builds against the packages.
header=$root/usr/include/trimlet.h
[ -f "$header" ] || fail "missing from the packages: /usr/include/trimlet.h"
cc -std=c11 -Wall -Wextra -Werror -fsyntax-only -I"$root/usr/include" -x c - <<<'#include <trimlet.h>' \
  || fail "trimlet.h is no plain C"
"$here/../readme/readme_example.sh" "$here/../../README.md" c >"$work/hello.c"
[ -s "$work/hello.c" ] || fail "no C example in the README"
export PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$(dirname "$pc")
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror -o "$work/hello" "$work/hello.c" $(pkg-config --cflags --libs trimlet)
unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR
[ "$(LD_LIBRARY_PATH=$appdir "$work/hello")" = "<p> Hello, <b>world</b>!</p>" ] || fail "the README's C example"

# The Python module, from the root: it finds the packaged library beside itself.
python3=/usr/bin/python3
[ -x "$python3" ] || python3=python3
modules=$root/usr/lib/python3/dist-packages
for file in __init__.py py.typed; do
  [ -f "$modules/trimlet/$file" ] || fail "missing from the packages: /usr/lib/python3/dist-packages/trimlet/$file"
done
(
  cd "$work"
  unset TRIMLET_LIBRARY
  PYTHONPATH=$modules PYTHONDONTWRITEBYTECODE=1 "$python3" - "$work/site/page.html" "$settings" "$work/expected.html" "$appdir" <<'PY'
import sys
from pathlib import Path
import trimlet
page, settings, expected, appdir = sys.argv[1:]
assert Path(trimlet._library()._name).resolve() == (Path(appdir) / "libTrimlet.so").resolve(), trimlet._library()
assert trimlet.minify("<p>  two   words  </p>\n") == "<p> two words</p>\n"
assert trimlet.minify(Path(page).read_bytes(), settings) == Path(expected).read_bytes(), "the page's bytes"
try:
    trimlet.minify(b"a\0b")
    raise AssertionError("a byte 0 was taken")
except trimlet.Error as error:
    assert "byte 0" in str(error), error
PY
) || fail "the Python module"

wait "$lintian_pid" || { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
grep -v "root privileges" "$work/lintian.log" || true
echo "packages install and run"
