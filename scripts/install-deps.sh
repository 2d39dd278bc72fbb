#!/usr/bin/env bash
# Installs the Debian packages the demo and its tests need; does nothing when they are there.
# With --windows also what the Windows cross build and its tests under Wine need.
set -euo pipefail

packages=(build-essential cmake pkg-config libfltk1.3-dev libgl-dev libglu1-mesa-dev
          libgl1-mesa-dri libgtest-dev libtomlplusplus-dev xvfb xdotool x11-utils imagemagick
          libmagickcore-6.q16-6-extra fonts-dejavu-core python3 python3-xlib)
if [ "${1:-}" = --windows ]; then
  # Wine only recommends the X libraries its display driver loads at run time (compositing,
  # cursors, input, screens), so they are named here.
  packages+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix googletest wine wine64
             libxcomposite1 libxcursor1 libxi6 libxinerama1 libxrandr2 libxrender1 libxfixes3
             libxxf86vm1)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
