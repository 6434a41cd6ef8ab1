#!/usr/bin/env bash
# Makes the .deb with CPack, unpacks it into a scratch root (dpkg -x, as dpkg would lay it out
# under /) and checks what a Linux desktop expects of it: the package's dependencies, the menu
# entry, the icons, the AppStream file, the manual and the SoundFont link; then runs the
# installed program from the scratch root, which must find its assets there, win the song, and
# write only into the player's data folder.
#   deb_install_test.sh CPACK CPACK_CONFIG
set -euo pipefail
cpack=$1
config=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/package/hopbeat_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in libsdl2-2.0-0 libfluidsynth3 libssl3 libsqlite3-0 timgm6mb-soundfont fonts-dejavu-core fonts-lato \
               libegl1 libgl1; do
  [[ "$depends" == *"$package"* ]] || fail "the package does not depend on $package"
done

root=$work/root
dpkg -x "$deb" "$root"
id=io.hopbeat.Hopbeat
for file in usr/bin/hopbeat usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/128x128/apps/$id.png \
            usr/share/icons/hicolor/256x256/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg \
            usr/share/man/man6/hopbeat.6 usr/share/hopbeat/StreamingAssets/Ode_To_Joy.bin; do
  [ -s "$root/$file" ] || fail "$file is missing from the package"
done
[ "$(readlink "$root/usr/share/hopbeat/TimGM6mb.sf2")" = /usr/share/sounds/sf2/TimGM6mb.sf2 ] || fail "no SoundFont link"
file "$root/usr/share/icons/hicolor/128x128/apps/$id.png" | grep -q '128 x 128' || fail "the 128 icon is not 128x128"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q 'autoplay' "$root/usr/share/man/man6/hopbeat.6" || fail "the manual does not describe the options"

# A player's first start: an empty home, the XDG data folder named, run from an empty folder.
home=$work/home
data=$work/xdg-data
cwd=$work/cwd
mkdir -p "$home" "$data" "$cwd"
touch "$work/before"
sleep 1
out=$(cd "$cwd" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$data" \
      "$root/usr/bin/hopbeat" --headless --song 0 --autoplay 2>"$work/stderr") || { cat "$work/stderr" >&2; fail "the installed program failed"; }
echo "$out" | tail -1
echo "$out" | tail -1 | grep -q '^result: win song=0 .* best=[1-9][0-9]* stars=3$' || fail "the installed program did not win song 0"
[ -s "$data/hopbeat/prefs.db" ] || fail "nothing was kept in the XDG data folder"
written=$( { find "$root" -newer "$work/before"; find "$home" "$cwd" -mindepth 1; } | head)
[ -z "$written" ] || fail "the program wrote outside its data folder: $written"
