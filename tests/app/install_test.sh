#!/usr/bin/env bash
# Installs the built game into a fresh prefix and checks what a desktop gets: the program, its
# data, the launcher entry, the metainfo and the icons; then runs the installed program headless
# from another folder and checks that it read the installed data.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
id=org.stickmanflight.StickmanFlight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
[ -x "$prefix/bin/stickman-flight" ] || fail "no program in $prefix/bin"
[ -f "$prefix/share/stickman-flight/config.json" ] || fail "no data in $prefix/share/stickman-flight"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no ${size} px icon"
  # The PNG header's width and height (bytes 16-23, big-endian).
  dims=$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')
  [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size} px icon is $dims"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$prefix/bin/stickman-flight" --headless --frames 120 --seed 1 --data-dir "$work/data" \
  --log "$work/game.log"
grep -q "Configuration: read \"$prefix/share/stickman-flight/config.json\"" "$work/game.log" ||
  fail "the installed program did not read its installed data: $(grep Configuration "$work/game.log")"
echo "install test: installed into $prefix and ran from $work/elsewhere"
