#!/usr/bin/env bash
# The screenshot gallery: one PNG of every scene and panel of the game, drawn offscreen by the
# release build. Usage: tools/gallery.sh DIR [preset]. Each picture comes from its own short run
# with a fresh data folder (--offscreen --frames N --screenshot), steered by the autoplay driver
# or by console lines that wait and press buttons, so the same build gives the same pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: tools/gallery.sh DIR [preset]" >&2; exit 2; }
out="$1"
preset="${2:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target hopbeat hb_assets >/dev/null
mkdir -p "$out"
out="$(cd "$out" && pwd)"
game="$PWD/build/$preset/hopbeat"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME FRAMES [hopbeat options...]: the last of FRAMES frames as DIR/NAME.png.
shot() {
  local name="$1" frames="$2"
  shift 2
  if ! "$game" --offscreen --data-dir "$work/$name" --frames "$frames" --screenshot "$out/$name.png" "$@" \
      >"$work/$name.log" 2>&1; then
    # A run that ends before its last frame (a song played to its result) still leaves its picture.
    [ -s "$out/$name.png" ] || { echo "gallery: $name failed (see below)" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
  fi
  echo "$out/$name.png"
}
# From the menu into the first song's start panel.
from_menu=(--console-command "wait 1.5" --console-command "press PlayButton" --console-command "wait 2")

shot 01-boot 15
shot 02-menu 160
shot 03-start 260 "${from_menu[@]}"
shot 04-shoe-picker 300 "${from_menu[@]}" --console-command "press ShoeButton"
shot 05-run-early 420 --song 0 --autoplay
shot 06-hop 447 --song 0 --autoplay
# The busiest ten seconds of the densest song (Canon in D, from 54 s of the run).
shot 07-run-busiest 3450 --song 5 --autoplay
shot 08-continue 300 --song 0
# The rewarded video that pays for the continue, mid-way (the run goes on from frame ~400).
shot 09-continue-ad 330 --song 0 --autoplay=miss-once
# The panels at the end of a run, with the ad network out of interstitials (else the first
# finished game shows one over them).
for name in 10-lose 11-win; do
  mkdir -p "$work/$name"
  echo '{"noFill": true}' >"$work/$name/ad_network.json"
done
shot 10-lose 900 --song 0
shot 11-win 100000 --song 3 --autoplay
shot 12-speed 300 "${from_menu[@]}" --console-command "press SettingsButton"
shot 13-settings 200 --console-command "wait 1.5" --console-command "press SettingsButton"
# A song whose chart cannot be read: a copy of the assets without the first song's chart.
cp -r "build/$preset/assets/StreamingAssets" "$work/assets"
rm "$work/assets/Ode_To_Joy.bin"
shot 14-load-error 240 --song 0 --assets-dir "$work/assets"
