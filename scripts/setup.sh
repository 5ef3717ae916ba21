# Shared set-up of test.sh and run.sh: install what is missing, configure and
# build. Source it; it defines trimlet_setup and trimlet_install_test_tools.

# What building and running the programs needs. libqt6svg6 brings Qt's SVG
# image and icon plugins, which draw the desktop program's SVG icons; ccache,
# which CMake uses when it finds it, makes a second build of an unchanged tree
# (or a second build folder) compile nothing.
TRIMLET_RUN_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libpugixml-dev libcli11-dev libgumbo-dev
  qt6-base-dev libgl-dev libqt6svg6
)

# What the tests and benchmarks need beyond that: Google Test and Benchmark,
# a virtual X display and its tools, clang with its sanitizer and fuzzer
# run-times and symbolizer (Debian's default version of all three, taken
# together), and headless Chromium with Node for the rendering test.
TRIMLET_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool
  clang libclang-rt-dev llvm
  chromium nodejs
  dpkg-dev lintian man-db desktop-file-utils appstream shared-mime-info
  python3 python3-pytest
)

# What the Windows build and its tests need: the MinGW-w64 cross compiler
# with POSIX threads (std::thread), Wine to run the Windows programs,
# dpkg-dev to unpack Debian's sources, and the sources of GoogleTest and the
# headers of CLI11, which the cross build compiles itself.
TRIMLET_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine64 dpkg-dev libgtest-dev libcli11-dev
)

trimlet_missing_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

# trimlet_install_packages PACKAGE...: installs those that are missing.
trimlet_install_packages() {
  local missing
  missing=$(trimlet_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: $missing" >&2; return 1; }
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

# Installs the test packages, npm when the Node in hand came without it, and
# the rendering test's Node modules as its lock file pins them.
trimlet_install_test_tools() {
  trimlet_install_packages "${TRIMLET_TEST_PACKAGES[@]}"
  command -v npm >/dev/null || trimlet_install_packages npm
  local render=$TRIMLET_ROOT/tests/render
  # npm ci starts from nothing each time: only when the lock file changed.
  if ! cmp -s "$render/package-lock.json" "$render/node_modules/.trimlet-installed-lock"; then
    (cd "$render" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$render/package-lock.json" "$render/node_modules/.trimlet-installed-lock"
  fi
}

# trimlet_setup BUILD_DIR [cmake options...] [--target TARGET...]: installs
# what running needs, configures, and builds the targets (default: all).
trimlet_setup() {
  local build_dir=$1 options=() targets=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--target" ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift && targets=(--target "$@")
  trimlet_install_packages "${TRIMLET_RUN_PACKAGES[@]}"
  cmake -S "$TRIMLET_ROOT" -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$build_dir" "${targets[@]}"
}

# trimlet_windows_sources DIR: Debian's source of pugixml, unpacked in DIR,
# for the Windows build to compile (cmake/TrimletWindows.cmake). apt-get
# source needs a deb-src entry: when the machine has none, one for the same
# archive and release goes into a file of its own in sources.list.d.
trimlet_windows_sources() {
  local dir=$1
  mkdir -p "$dir"
  compgen -G "$dir/pugixml-*/src/pugixml.cpp" >/dev/null && return 0
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local sudo="" uri codename
    [ "$(id -u)" != 0 ] && sudo="sudo"
    uri=$(grep -hs -m1 '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}')
    [ -z "$uri" ] && uri=$(grep -hs -m1 '^deb ' /etc/apt/sources.list | awk '{print $2}')
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding /etc/apt/sources.list.d/trimlet-deb-src.sources (deb-src $uri $codename)"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "${uri:-http://deb.debian.org/debian}" "$codename" "$codename" |
      $sudo tee /etc/apt/sources.list.d/trimlet-deb-src.sources >/dev/null
    $sudo apt-get update -qq
  fi
  (cd "$dir" && apt-get source -qq pugixml 2>&1 | grep -v "^W: Download is performed unsandboxed" || true)
  compgen -G "$dir/pugixml-*/src/pugixml.cpp" >/dev/null || { echo "apt-get source pugixml failed" >&2; return 1; }
}

# trimlet_setup_windows BUILD_DIR [cmake options...] [--target TARGET...]:
# installs what the Windows build needs, fetches and unpacks its sources,
# configures BUILD_DIR with the MinGW-w64 toolchain and builds.
trimlet_setup_windows() {
  local build_dir=$1
  shift
  trimlet_install_packages "${TRIMLET_WINDOWS_PACKAGES[@]}"
  trimlet_windows_sources "$build_dir/deps/sources"
  trimlet_setup "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$TRIMLET_ROOT/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTRIMLET_WINDOWS_SOURCES="$build_dir/deps/sources" "$@"
}
