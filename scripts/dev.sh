#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   scripts/dev.sh start   install what is missing, build, start Quillora
#   scripts/dev.sh test    install what is missing, build, run every test
#   scripts/dev.sh build   install what is missing and build
#   scripts/dev.sh install install what is missing, build the Debian package
#                          and install it (quillora in the desktop's menu)
# Running it again reuses the installed packages and the up-to-date build.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLORA_BUILD_DIR:-$root/build}"

runtime_packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libqt6svg6 libgl1-mesa-dev libx11-dev libbz2-dev libssl-dev libhunspell-dev hunspell-en-us libicu-dev
  libcurl4-openssl-dev fonts-liberation2 breeze-icon-theme qt6-webengine-dev
)
test_packages=(
  xvfb xauth dbus-daemon poppler-utils python3-aiosmtpd imagemagick libreoffice-writer-nogui
  hunspell-de-de hunspell
  desktop-file-utils appstream dpkg-dev
)

install_missing() {
  local missing=()
  for p in "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" != "ii " ]; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q -o DPkg::Lock::Timeout=300
  "${sudo[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}"
}

configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" --parallel "$(nproc)"
}

case "${1:-start}" in
  start)
    install_missing "${runtime_packages[@]}"
    configure_and_build
    exec "$build/bin/quillora" "${@:2}"
    ;;
  build)
    install_missing "${runtime_packages[@]}"
    configure_and_build
    ;;
  test)
    install_missing "${runtime_packages[@]}" "${test_packages[@]}"
    configure_and_build
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900
    "$root/scripts/package-check.sh" "$build"
    ;;
  install)
    install_missing "${runtime_packages[@]}" dpkg-dev
    configure_and_build
    out="$build/package"
    (cd "$build" && cpack -G DEB -B "$out")
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get install -y "$(ls "$out"/quillora_*.deb)"
    ;;
  *)
    echo "usage: $0 start|build|test|install" >&2
    exit 2
    ;;
esac
