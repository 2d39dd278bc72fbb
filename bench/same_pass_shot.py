#!/usr/bin/python3
"""Screenshot of the demo's picture after exactly N world updates, for comparing two builds
pixel by pixel.

    /usr/bin/python3 bench/same_pass_shot.py [--update FN --draw FN] BINARY N OUT.png

Runs BINARY on its own Xvfb under gdb, counts the passes' world updates (FrameUpdate::run,
or the function given with --update), lets the first drawing made after N of them (by
fk_Window::draw, or the window's draw given with --draw, called from the GL window's flush)
finish and be shown, and saves the screen; it
fails when a skipped drawing left no drawing after exactly N (run it again). With no input
the scene depends only on the number of updates, so two builds must give the same picture
for the same N, however late their passes ran. Compare with

    compare -metric AE a.png b.png null:   # prints the number of differing pixels
"""
import argparse
import os
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--update", default="FrameUpdate::run", help="one world update")
    parser.add_argument("--draw", default="fk_Window::draw", help="the window's drawing")
    parser.add_argument("binary")
    parser.add_argument("n", type=int)
    parser.add_argument("out")
    args = parser.parse_args()
    binary, n, out = args.binary, args.n, os.path.abspath(args.out)
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "512x512x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    try:
        script = os.path.join(os.path.dirname(out), f".same_pass_{os.getpid()}.gdb")
        with open(script, "w") as f:
            # Count the updates without stopping for long, stop at the first drawing made
            # after N of them, and leave the drawing and the window's flush (the swap). A
            # pass that skipped its drawing (the first passes after the slow first picture
            # do) leaves no drawing after exactly N: the count shown tells, and the run fails.
            f.write(f"""set pagination off
set $updates = 0
break {args.update}
commands
silent
set $updates = $updates + 1
continue
end
break {args.draw} if $updates >= {n}
run
printf "updates %d\\n", $updates
delete
finish
finish
shell import -display {display} -window root {out}
kill
""")
        gdb = subprocess.run(["gdb", "-q", "-batch", "-nx", "-x", script, binary],
                             env=dict(os.environ, DISPLAY=display), capture_output=True,
                             text=True, timeout=120)
        os.remove(script)
        if not os.path.exists(out):
            sys.exit(f"no screenshot taken:\n{gdb.stdout}\n{gdb.stderr}")
        updates = re.search(r"^updates (\d+)$", gdb.stdout, re.M)
        if not updates or int(updates.group(1)) != n:
            os.remove(out)
            sys.exit(f"no drawing after exactly {n} updates "
                     f"({updates.group(0) if updates else 'none'}); run again")
    finally:
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    main()
