#!/usr/bin/python3
"""CPU time of one drawing, for programs drawn back to back with no pacing: each program runs
with `--unpaced SECONDS` alone on its own virtual display and prints its figures (see
bench/UnpacedDrawing.h); a round runs every program once, each round starting with the next
program in turn.

    /usr/bin/python3 bench/drawing_cost.py [--rounds 6] [--seconds 5] NAME=BINARY [...]

Prints each round, then per program the median [range] of the CPU milliseconds a drawing (and
its ratio to the first program's, round by round), of the main thread's milliseconds in the
window's draw(), and of the drawings a second.
"""
import argparse
import os
import re
import statistics
import subprocess


def measure(binary, seconds):
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    try:
        out = subprocess.run([binary, "--unpaced", str(seconds)], capture_output=True,
                             text=True, env=dict(os.environ, DISPLAY=display),
                             timeout=seconds + 60).stdout
    finally:
        xvfb.kill()
        xvfb.wait()
    m = re.search(r"([\d.]+) a second, CPU ([\d.]+) ms a drawing, in draw\(\) ([\d.]+) ms", out)
    if not m:
        raise SystemExit(f"{binary}: no figures in {out!r}")
    return float(m.group(2)), float(m.group(1)), float(m.group(3))


def spread(values, digits=3):
    return f"{statistics.median(values):.{digits}f} [{min(values):.{digits}f}-{max(values):.{digits}f}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("programs", nargs="+", metavar="NAME=BINARY")
    args = parser.parse_args()
    programs = [tuple(p.split("=", 1)) for p in args.programs]
    cpu = {name: [] for name, _ in programs}
    rate = {name: [] for name, _ in programs}
    calls = {name: [] for name, _ in programs}
    for r in range(args.rounds):
        for name, binary in programs[r % len(programs):] + programs[:r % len(programs)]:
            c, d, k = measure(binary, args.seconds)
            cpu[name].append(c)
            rate[name].append(d)
            calls[name].append(k)
            load = open("/proc/loadavg").read().split()[0]
            print(f"{r + 1:>3} {name:<10} load {load:>5}  CPU {c:.3f} ms a drawing  "
                  f"in draw() {k:.4f} ms  {d:.1f} drawings/s", flush=True)
    print(f"\nmedian [range] over {args.rounds} rounds of {args.seconds:g} s")
    first = programs[0][0]
    for name, _ in programs:
        ratio = [a / b for a, b in zip(cpu[name], cpu[first])]
        print(f"{name:<10} CPU {spread(cpu[name])} ms a drawing (÷ {first} {spread(ratio, 2)})"
              f"   in draw() {spread(calls[name], 4)} ms   drawings/s {spread(rate[name], 1)}")


if __name__ == "__main__":
    main()
