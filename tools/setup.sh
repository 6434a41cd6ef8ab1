#!/usr/bin/env bash
# Installs the Debian packages Hopbeat needs to build, run and test, when any is missing.
# As root it runs `apt-get update` once and `apt-get install -y` for what is missing; as another
# user it names the missing packages and exits 1. With everything present it installs nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache
  # libraries
  libssl-dev nlohmann-json3-dev libsqlite3-dev
  # window, sound and music: SDL2 with SDL_ttf and DejaVu, FluidSynth with a GM SoundFont
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libfluidsynth-dev timgm6mb-soundfont
  # the songs' loudness, measured when they are built (EBU R128)
  libebur128-dev
  # the OpenGL 3.3 renderer: libepoxy as the loader, EGL and GL, Mesa's llvmpipe where there is no
  # GPU (the offscreen backend and CI draw with it)
  libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  # downloads and images
  libcurl4-openssl-dev libstb-dev
  # the art tool draws the game's pictures with cairo; the UI face is Lato (DejaVu for what it lacks)
  libcairo2-dev fonts-lato
  # developer console
  libimgui-dev
  # installing like a Linux program: the icon rasterised from its SVG, the manual from --help,
  # the .deb's dependencies (dpkg-shlibdeps) and the checks of the desktop and AppStream files
  librsvg2-bin help2man dpkg-dev appstream desktop-file-utils file
  # tests and benchmarks (libsmf is the reference MIDI reader the tests compare against; the
  # download tests serve files with Python's HTTP server)
  libgtest-dev libgmock-dev libbenchmark-dev libsmf-dev python3
  # fuzzing (clang's libFuzzer and sanitizer runtimes), and clang-tidy for tools/tidy.sh
  clang libclang-rt-14-dev clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "hopbeat setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "hopbeat setup: install them as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "hopbeat setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
