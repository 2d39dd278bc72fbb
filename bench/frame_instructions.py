#!/usr/bin/python3
"""What a drawing of each program's idle picture costs the software renderer, counted in
instructions rather than timed: a count of the same frames repeats to within a few hundred
instructions, where CPU time moves by several points from run to run.

    PYTHONPATH=pylib /usr/bin/python3 bench/frame_instructions.py [--seconds 14] [--versus NAME] \\
        NAME=COMMAND [NAME=COMMAND ...]

Each COMMAND (split at spaces) runs on its own Xvfb for --seconds with apitrace's OpenGL
wrapper recording its calls, and is then stopped. The recording is replayed by glretrace under
`valgrind --tool=callgrind`, on llvmpipe without rasterizer threads (LP_NUM_THREADS=0), up to
its last frame and up to the frame one turn of the light before it (628 frames: the light
turns 0.01 radian a pass, and a frame's cost changes with its angle); the difference over 628
is a frame's mean cost. It takes in all that the drawing asks of OpenGL (the vertices, the
triangles' set-up, the rasterizer, the fragments, the swap) and nothing of the program's own
pass, which demo_cost.py measures with the rest. Counted apart: glretrace's own code, which
reads the calls back (the rest of the count still holds its memory copies and allocations).
Run one program at a time, as it does, on an otherwise quiet machine. Needs Debian's apitrace
and valgrind.
"""
import argparse
import glob
import os
import subprocess
import tempfile
import time

from harness import Xvfb


def wrapper():
    found = glob.glob("/usr/lib/*/apitrace/wrappers/glxtrace.so")
    if not found:
        raise SystemExit("apitrace's glxtrace.so not found: apt-get install apitrace")
    return found[0]


TURN = 628  # frames of one turn of the light


def record(command, seconds, trace, display):
    """Records COMMAND into TRACE, cut after its last frame, and into TRACE.turn, cut after
    the frame one turn before that."""
    whole = trace + ".whole"
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=wrapper(), TRACE_FILE=whole)
    proc = subprocess.Popen(command.split(), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    proc.terminate()  # the wrapper writes out what it holds
    proc.wait()
    swaps = [line.split()[0] for line in subprocess.run(
        ["apitrace", "dump", whole], capture_output=True, text=True).stdout.splitlines()
        if "SwapBuffers(" in line]
    if len(swaps) < TURN + 60:
        raise SystemExit(f"{command}: {len(swaps)} frames, fewer than a turn after start-up")
    for out, last in ((trace + ".turn", swaps[-1 - TURN]), (trace, swaps[-1])):
        subprocess.run(["apitrace", "trim", f"--calls=0-{last}", "-o", out, whole],
                       check=True, capture_output=True)


def instructions(trace, display, out):
    """Instructions of replaying TRACE: all, and those of glretrace's own code."""
    env = dict(os.environ, DISPLAY=display, LP_NUM_THREADS="0")
    subprocess.run(["valgrind", "--tool=callgrind", "--smc-check=all",
                    f"--callgrind-out-file={out}", "glretrace", "-b", trace], env=env,
                   capture_output=True, check=True)
    total = own = 0
    objects, current, inclusive = {}, "", False
    with open(out) as profile:
        for line in profile:
            if line.startswith(("ob=", "cob=")):
                name = line.split("=", 1)[1].strip()
                key, _, label = name.partition(" ")
                if label:
                    objects[key] = label
                if line.startswith("ob="):
                    current = objects.get(key, name)
            elif line.startswith("calls="):
                inclusive = True  # the next cost line is the callee's, counted where it is
            elif line[:1].isdigit() or line[:1] in "+-*":
                if inclusive:
                    inclusive = False
                    continue
                fields = line.split()
                if len(fields) >= 2:
                    total += int(fields[1])
                    own += int(fields[1]) if current.endswith("/glretrace") else 0
    return total, own


def measure(programs, seconds, folder, display, costs):
    for name, command in (p.split("=", 1) for p in programs):
        trace = os.path.join(folder, name + ".trace")
        record(command, seconds, trace, display.display)
        out = os.path.join(folder, name + ".callgrind")
        before, before_own = instructions(trace + ".turn", display.display, out)
        after, after_own = instructions(trace, display.display, out)
        own = (after_own - before_own) / TURN
        costs[name] = ((after - before) / TURN, own)
        print(f"{name:<16} {costs[name][0] / 1e6:22.3f} {own / 1e6:18.3f}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=14.0, help="recorded for this long")
    parser.add_argument("--versus", metavar="NAME", help="also each frame's cost over this one's")
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()

    costs = {}
    print(f"{'program':<16} {'M instructions a frame':>22} {'of them glretrace':>18}")
    with tempfile.TemporaryDirectory() as folder:
        display = Xvfb(os.path.join(folder, "xvfb.log"))
        try:
            measure(args.programs, args.seconds, folder, display, costs)
        finally:
            display.stop()

    if args.versus:
        print(f"\nover {args.versus}'s: all, and less glretrace's own code")
        all_, own = costs[args.versus]
        for name, (cost, cost_own) in costs.items():
            if name != args.versus:
                print(f"{name:<16} {cost / all_:8.3f} {(cost - cost_own) / (all_ - own):8.3f}")


if __name__ == "__main__":
    main()
