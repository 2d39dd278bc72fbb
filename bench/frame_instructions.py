#!/usr/bin/python3
"""What one drawing of each program's idle picture costs the software renderer, counted in
instructions rather than timed: a count of the same picture repeats to within a few hundred
instructions, where CPU time moves by several points from run to run.

    /usr/bin/python3 bench/frame_instructions.py [--seconds 6] [--loops 300] [--versus NAME] \\
        NAME=COMMAND [NAME=COMMAND ...]

Each COMMAND (split at spaces) runs on its own Xvfb for --seconds with apitrace's OpenGL
wrapper recording its calls, and is then stopped. Its last whole frame is replayed by glretrace
under `valgrind --tool=callgrind`, on llvmpipe without rasterizer threads (LP_NUM_THREADS=0),
once as recorded and once with --loops more replays of that frame; the difference over --loops
is the frame's cost. It takes in all that the drawing asks of OpenGL (the vertices, the
triangles' set-up, the rasterizer, the fragments, the swap) and nothing of the program's own
pass, which demo_cost.py measures with the rest. Run it on an otherwise quiet machine, one
program at a time as it does. Needs Debian's apitrace and valgrind.
"""
import argparse
import glob
import os
import re
import subprocess
import tempfile
import time


def wrapper():
    found = glob.glob("/usr/lib/*/apitrace/wrappers/glxtrace.so")
    if not found:
        raise SystemExit("apitrace's glxtrace.so not found: apt-get install apitrace")
    return found[0]


class Display:
    def __enter__(self):
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        self.name = ":" + self.xvfb.stdout.readline().strip()
        return self

    def __exit__(self, *_):
        self.xvfb.kill()
        self.xvfb.wait()


def record(command, seconds, trace, display):
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=wrapper(), TRACE_FILE=trace)
    proc = subprocess.Popen(command.split(), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    proc.terminate()  # the wrapper writes out what it holds
    proc.wait()
    # The replay's last frame is what follows the last swap: cut anything after it.
    swaps = [line.split()[0] for line in subprocess.run(
        ["apitrace", "dump", trace], capture_output=True, text=True).stdout.splitlines()
        if "SwapBuffers(" in line]
    if len(swaps) < 2:
        raise SystemExit(f"{command}: fewer than two frames recorded")
    whole = trace + ".whole"
    os.rename(trace, whole)
    subprocess.run(["apitrace", "trim", f"--calls=0-{swaps[-1]}", "-o", trace, whole],
                   check=True, capture_output=True)


def instructions(trace, loops, display, out):
    env = dict(os.environ, DISPLAY=display, LP_NUM_THREADS="0")
    log = subprocess.run(["valgrind", "--tool=callgrind", "--smc-check=all",
                          f"--callgrind-out-file={out}", "glretrace", "-b", f"--loop={loops}",
                          trace], env=env, capture_output=True, text=True).stderr
    counted = re.search(r"Collected : (\d+)", log)
    if not counted:
        raise SystemExit(f"callgrind counted nothing for {trace}:\n{log[-2000:]}")
    return int(counted.group(1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=6.0, help="recorded for this long")
    parser.add_argument("--loops", type=int, default=300, help="extra replays of the frame")
    parser.add_argument("--versus", metavar="NAME", help="also each frame's cost over this one's")
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()

    costs = {}
    with tempfile.TemporaryDirectory() as folder, Display() as display:
        for name, command in (p.split("=", 1) for p in args.programs):
            trace = os.path.join(folder, name + ".trace")
            record(command, args.seconds, trace, display.name)
            out = os.path.join(folder, name + ".callgrind")
            once = instructions(trace, 0, display.name, out)
            looped = instructions(trace, args.loops, display.name, out)
            costs[name] = (looped - once) / args.loops
            print(f"{name:<12} {costs[name] / 1e6:8.3f} M instructions a frame", flush=True)
    if args.versus:
        print(f"\nover {args.versus}'s")
        for name, cost in costs.items():
            if name != args.versus:
                print(f"{name:<12} {cost / costs[args.versus]:8.3f}")


if __name__ == "__main__":
    main()
