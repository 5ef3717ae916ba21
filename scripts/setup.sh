# Shared set-up of test.sh and run.sh: install what is missing, configure and
# build. Source it; it defines trimlet_setup.

TRIMLET_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libcli11-dev libgumbo-dev
  qt6-base-dev libgl-dev
  xvfb xauth x11-utils xdotool
  clang libclang-rt-14-dev llvm
  dpkg-dev lintian man-db desktop-file-utils appstream shared-mime-info
  python3 python3-pytest
)

trimlet_missing_packages() {
  local missing=() p
  for p in "${TRIMLET_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]}"
}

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

# trimlet_setup BUILD_DIR [cmake options...]
trimlet_setup() {
  local build_dir=$1
  shift
  trimlet_install_packages
  cmake -S "$TRIMLET_ROOT" -B "$build_dir" -G Ninja "$@" >/dev/null
  cmake --build "$build_dir"
}
