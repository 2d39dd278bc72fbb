#!/usr/bin/env bash
# Makes this machine run 32-bit Linux programs, as 32-bit Wine is one. Where the kernel runs
# them already, it does nothing. Where it does not ("Exec format error"), it registers qemu's
# user-mode emulator (qemu-i386, from Debian's qemu-user) for i386 ELF programs with
# binfmt_misc, mounting binfmt_misc first if needed. Needs root for that; run after
# scripts/install-deps.sh --windows. Prints which way 32-bit programs run.
#
# I386_EMULATION=qemu uses the emulator even where the kernel runs 32-bit programs, to try the
# slow way on a fast machine (best inside a user namespace of its own, `unshare -Urm`, whose
# binfmt_misc is its own on Linux 6.7 and later).
#
# Every Wine command then needs QEMU_RESERVED_VA=0xfffe0000 in its environment (harmless where
# nothing is emulated): without it, the emulator cannot give Wine the fixed addresses it maps
# ("failed to map the shared user data").
set -euo pipefail
probe=/usr/lib/wine/wine  # an i386 program that wine32 installs
misc=/proc/sys/fs/binfmt_misc

if [ ! -x "$probe" ]; then
  echo "enable-i386.sh: $probe is missing; run scripts/install-deps.sh --windows first" >&2
  exit 1
fi
if [ "${I386_EMULATION:-}" != qemu ] && "$probe" --version >/dev/null 2>&1; then
  if [ -e "$misc/qemu-i386" ]; then
    echo "32-bit programs run under qemu-i386 (registered with binfmt_misc)"
  else
    echo "32-bit programs run natively: no emulation needed"
  fi
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ! -e "$misc/register" ]; then
  $sudo mount -t binfmt_misc binfmt_misc "$misc"
fi
if [ ! -e "$misc/qemu-i386" ]; then
  # i386 ELF executables and position-independent ones (the mask lets ET_EXEC and ET_DYN match).
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386:" | $sudo tee "$misc/register" >/dev/null
fi
if ! QEMU_RESERVED_VA=0xfffe0000 "$probe" --version >/dev/null 2>&1; then
  echo "enable-i386.sh: 32-bit programs still do not run, even under qemu-i386" >&2
  exit 1
fi
echo "32-bit programs run under qemu-i386 (user-mode emulation, slow)"
