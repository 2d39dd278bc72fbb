#!/usr/bin/env bash
# Installs the Debian packages the demo and its tests need; does nothing when they are there.
# With --windows also what the Windows cross builds (64- and 32-bit) and their tests under Wine
# need; 32-bit Wine is an i386 program, so that adds the i386 architecture to dpkg first.
set -euo pipefail

packages=(build-essential cmake pkg-config libfltk1.3-dev libgl-dev libglu1-mesa-dev
          libgl1-mesa-dri libgtest-dev libpng-dev libtomlplusplus-dev xvfb xdotool x11-utils
          imagemagick libmagickcore-6.q16-6-extra fonts-dejavu-core python3 python3-xlib gdb
          console-setup-linux)  # its Terminus font is built into the live view's overlay
if [ "${1:-}" = --windows ]; then
  # Wine only recommends the X libraries its display driver loads at run time (compositing,
  # cursors, input, screens), so they are named here.
  packages+=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix googletest wine wine64
             libxcomposite1 libxcursor1 libxi6 libxinerama1 libxrandr2 libxrender1 libxfixes3
             libxxf86vm1)
  # 32-bit: the compilers, 32-bit Wine and, for kernels that run no 32-bit programs, qemu's
  # user-mode emulation (scripts/enable-i386.sh decides whether it is used).
  # 32-bit Wine loads the i386 builds of the same X and GL libraries.
  packages+=(gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix wine32:i386 qemu-user
             libgl1:i386 libgl1-mesa-dri:i386 libxcomposite1:i386 libxcursor1:i386 libxi6:i386
             libxinerama1:i386 libxrandr2:i386 libxrender1:i386 libxfixes3:i386
             libxxf86vm1:i386)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ "${1:-}" = --windows ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
