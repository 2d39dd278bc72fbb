#!/usr/bin/python3
"""Screenshot of the demo's n-th drawn picture, for comparing two builds pixel by pixel.

    /usr/bin/python3 bench/same_pass_shot.py BINARY N OUT.png

Runs BINARY on its own Xvfb under gdb, stops it as the kit window starts drawing picture
N + 1 (picture N is then on the screen) and saves the screen. The picture of a pass depends
only on how many passes ran before it, so two builds give the same picture for the same N
unless one of them skipped a drawing. Compare with

    compare -metric AE a.png b.png null:   # prints the number of differing pixels
"""
import os
import subprocess
import sys


def main():
    binary, n, out = sys.argv[1], int(sys.argv[2]), os.path.abspath(sys.argv[3])
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "512x512x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    try:
        gdb = subprocess.run(
            ["gdb", "-q", "-batch", "-nx",
             "-ex", "set pagination off",
             "-ex", "break fk_Window::draw",
             "-ex", f"ignore 1 {n}",
             "-ex", "run",
             "-ex", f"shell import -display {display} -window root {out}",
             "-ex", "kill",
             binary],
            env=dict(os.environ, DISPLAY=display), capture_output=True, text=True, timeout=300)
        if not os.path.exists(out):
            sys.exit(f"no screenshot taken:\n{gdb.stdout}\n{gdb.stderr}")
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    main()
