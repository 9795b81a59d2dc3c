#!/usr/bin/env bash
# Builds the Debian package from a finished build, installs it as a user
# would (apt resolving what it depends on), runs the installed program from
# another folder, and removes the package again. A Quillora package the user
# installed before is left alone: the check is then skipped.
# usage: scripts/package-check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${db:Status-Abbrev}' quillora 2>/dev/null | grep -q '^ii'; then
  echo "package check skipped: a quillora package is installed on this machine"
  exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/quillora_*.deb)
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Depends

"${sudo[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
status=0
(
  set -e
  cd "$out"
  export QT_QPA_PLATFORM=offscreen HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_DATA_HOME=$out/home/.local/share
  mkdir -p "$HOME"
  [ "$(command -v quillora)" = /usr/bin/quillora ]
  quillora --version
  printf '{\\rtf1\\ansi From the {\\i package}\\par}' > note.rtf
  quillora --convert-to txt note.rtf
  [ "$(tr -d '\r' < note.txt)" = "From the package" ]
  desktop-file-validate /usr/share/applications/quillora.desktop
  [ -f /usr/share/icons/hicolor/scalable/apps/quillora.svg ]
  [ -x /usr/bin/quillora-plugin-host ]
  [ -f /usr/share/man/man1/quillora.1.gz ] || [ -f /usr/share/man/man1/quillora.1 ]
) || status=$?
"${sudo[@]}" apt-get remove -y -q -o DPkg::Lock::Timeout=300 quillora >/dev/null
[ ! -e /usr/bin/quillora ] || { echo "FAIL: the package left /usr/bin/quillora behind" >&2; exit 1; }
if [ "$status" -ne 0 ]; then
  echo "FAIL: the installed package did not work" >&2
  exit 1
fi
echo "package check ok"
