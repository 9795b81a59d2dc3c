#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop and a user
# get from it: the files in their places, entries the desktop's validators
# accept, a manual page that tells every option --help tells, and an
# installed program that runs from any folder.
# usage: install_tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quillora bin/quillora-plugin-host share/applications/quillora.desktop share/metainfo/org.quillora.Quillora.metainfo.xml \
         share/mime/packages/quillora.xml share/man/man1/quillora.1 share/icons/hicolor/scalable/apps/quillora.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/quillora.png
  [ -f "$png" ] || fail "the ${size} px icon is not installed"
  # The PNG's own header says its size: bytes 16-23 are width and height.
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "$size $size" ] || fail "the ${size} px icon is $dims"
done
[ -x "$prefix/bin/quillora" ] || fail "the program is not executable"

desktop-file-validate "$prefix/share/applications/quillora.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quillora.Quillora.metainfo.xml" >/dev/null \
  || fail "appstreamcli validate"
grep -q '<glob pattern="\*.etf"/>' "$prefix/share/mime/packages/quillora.xml" || fail "no glob for .etf"
grep -q '^MimeType=.*application/x-quillora-etf;' "$prefix/share/applications/quillora.desktop" \
  || fail "the desktop entry does not offer .etf"

export QT_QPA_PLATFORM=offscreen HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
mkdir -p "$tmp/home" "$tmp/work"
cd "$tmp/work"
version=$("$prefix/bin/quillora" --version)
[ "$version" = "Quillora $(sed -n 's/^project(Quillora VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] \
  || fail "--version says '$version'"

# Every option and every example of --help is in the manual page.
help=$("$prefix/bin/quillora" --help)
man=$(sed 's/\\-/-/g; s/\\f[BIR]//g' "$prefix/share/man/man1/quillora.1")
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -q -- "$option" <<<"$man" || fail "the manual page does not tell $option"
done
while IFS= read -r example; do
  grep -qF -- "$example" <<<"$man" || fail "the manual page lacks the example: $example"
done < <(sed -n '/^Examples:/,$p' <<<"$help" | sed -n 's/^  \(quillora .*\)$/\1/p')
[ "$(sed -n '/^Examples:/,$p' <<<"$help" | grep -c '^  quillora ')" -ge 5 ] || fail "--help shows too few examples"

# The installed program converts a file in another folder.
printf '{\\rtf1\\ansi {\\b Installed} and working\\par}' > letter.rtf
"$prefix/bin/quillora" --convert-to txt letter.rtf >/dev/null
[ "$(tr -d '\r' < letter.txt)" = "Installed and working" ] || fail "converted text: $(cat letter.txt)"
echo "install tree ok"
