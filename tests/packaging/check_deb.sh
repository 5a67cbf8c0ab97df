#!/usr/bin/env bash
# Builds the .deb from the build tree, checks what it holds and declares, validates its desktop
# files, and starts the unpacked program on an X server of its own until its window shows.
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/tavimo_*.deb)
echo "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 fonts-ipafont-gothic sound-theme-freedesktop qt6-qpa-plugins libcanberra0; do
  grep -q "$needed" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavimo \
            usr/share/applications/$id.desktop \
            usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/32x32/apps/$id.png \
            usr/share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null

xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  "$0" >/dev/null 2>&1 &
  app=$!
  timeout 20 xdotool search --sync --onlyvisible --name "^Tavimo\$" >/dev/null
  found=$?
  kill "$app" 2>/dev/null
  exit $found
' "$root/usr/bin/tavimo" || { echo "the unpacked program showed no window"; exit 1; }
echo "the unpacked program showed its window"
