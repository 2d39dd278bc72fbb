#!/usr/bin/python3
"""CPU time, main-thread wake-ups, passes and peak memory of the demo against a bare FLTK GL
window. Every program runs alone on its own virtual display for the same wall time; a round
runs each program once, and each round starts with the next program in turn, so that a slow
spell of a shared machine does not fall on one program only.

    /usr/bin/python3 bench/demo_cost.py --bare build/bench/bare_window \\
        [--rounds 6] [--seconds 10] [--passes] [--versus NAME] NAME=BINARY [NAME=BINARY ...]

--passes counts passes and drawings with uprobes through `perf stat` (needs root): the
demo's FrameRateController::waitForNextFrame and fk_Window::draw, the bare window's draw, the
minimal scene's MinimalPacer::wait and MinimalView::draw. --versus NAME adds every program's CPU
over that program's (the minimal scene's, say), round by round.
"""
import argparse
import os
import re
import statistics
import subprocess
import time

TICKS = os.sysconf("SC_CLK_TCK")
START_UP = 2.0  # start-up and first pictures are not part of the steady state


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime, all threads


def status_field(path, name):
    for line in open(path):
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


def main_thread_wake_ups(pid):
    """Voluntary context switches of the main thread: each is a sleep it woke from."""
    return status_field(f"/proc/{pid}/task/{pid}/status", "voluntary_ctxt_switches")


def load_average():
    return float(open("/proc/loadavg").read().split()[0])


class PassProbes:
    """Uprobes on the functions that mark a pass and a drawing, counted by `perf stat`."""

    PASS = (r"FrameRateController16waitForNextFrameEv$", r"ClearingWindow4drawEv$",
            r"MinimalPacer4waitEv$")
    DRAW = (r"fk_Window4drawEv$", r"ClearingWindow4drawEv$", r"MinimalView4drawEv$")

    def __init__(self, name, binary):
        self.group = "bench_" + re.sub(r"\W", "_", name)
        symbols = [line.split() for line in subprocess.run(
            ["nm", binary], capture_output=True, text=True).stdout.splitlines()]
        self.events = {}
        for event, patterns in (("pass", self.PASS), ("draw", self.DRAW)):
            address = next(f[0] for p in patterns for f in symbols
                           if len(f) == 3 and re.search(p, f[2]))
            known = [e for e, a in self.events.items() if a == address]
            if not known:
                # By address: perf finds no local (anonymous-namespace) symbol by name.
                point = f"{self.group}:{self.group}_{event}=0x{address.lstrip('0')}"
                added = subprocess.run(["perf", "probe", "-x", binary, "-a", point],
                                       capture_output=True, text=True)
                if added.returncode != 0:
                    raise SystemExit(f"perf probe {point}: {added.stderr}")
            self.events[event] = address
        self.alias = {e: next(k for k, a in self.events.items() if a == addr)
                      for e, addr in self.events.items()}

    def count(self, pid, seconds):
        events = [f"{self.group}:{self.group}_{e}" for e in sorted(set(self.alias.values()))]
        out = subprocess.run(["perf", "stat", "-x", ",", "-e", ",".join(events), "-p",
                              str(pid), "--", "sleep", str(seconds)],
                             capture_output=True, text=True).stderr
        counts = {}
        for line in out.splitlines():
            fields = line.split(",")
            if len(fields) > 2 and fields[2] in events:
                event = fields[2].split(":")[1][len(self.group) + 1:]
                counts[event] = int(fields[0]) if fields[0].isdigit() else 0
        return counts.get(self.alias["pass"], 0), counts.get(self.alias["draw"], 0)

    def remove(self):
        subprocess.run(["perf", "probe", "-q", "-d", f"{self.group}:*"],
                       capture_output=True)


def measure(binary, seconds, probes):
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL)
    try:
        time.sleep(START_UP)
        load = load_average()
        cpu0, x0 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid)
        w0 = main_thread_wake_ups(proc.pid)
        t0 = time.monotonic()
        if probes:
            passes, drawn = probes.count(proc.pid, seconds)
        else:
            passes, drawn = None, None
            time.sleep(seconds)
        cpu1, x1 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid)
        w1 = main_thread_wake_ups(proc.pid)
        t1 = time.monotonic()
        peak = status_field(f"/proc/{proc.pid}/status", "VmHWM")
    finally:
        proc.kill()
        proc.wait()
        xvfb.kill()
        xvfb.wait()
    wall = t1 - t0
    return {"cpu": 100 * (cpu1 - cpu0) / wall, "xvfb": 100 * (x1 - x0) / wall,
            "wakes": (w1 - w0) / wall, "peak": peak / 1024, "load": load,
            "passes": passes / seconds if probes else None,
            "drawn": drawn / seconds if probes else None}


def spread(values):
    return f"{statistics.median(values):8.2f} [{min(values):.2f}-{max(values):.2f}]"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bare", required=True, help="the bare GL window, the reference")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--passes", action="store_true", help="count passes (root, perf)")
    parser.add_argument("--versus", metavar="NAME",
                        help="also each program's CPU over this one's, round by round")
    parser.add_argument("programs", nargs="+", metavar="NAME=BINARY")
    args = parser.parse_args()

    programs = [("bare", args.bare)] + [tuple(p.split("=", 1)) for p in args.programs]
    probes = {}
    try:
        if args.passes:
            for name, binary in programs:
                probes[name] = PassProbes(name, binary)
        results = {name: [] for name, _ in programs}
        print(f"{'round':>5} {'program':<10} {'load':>5} {'CPU %':>7} {'Xvfb %':>7} "
              f"{'wakes/s':>8} {'passes/s':>9} {'drawn/s':>8} {'peak MiB':>9}")
        for r in range(args.rounds):
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            for name, binary in order:
                m = measure(binary, args.seconds, probes.get(name))
                results[name].append(m)
                passes = (f"{m['passes']:9.2f} {m['drawn']:8.2f}" if args.passes
                          else f"{'-':>9} {'-':>8}")
                print(f"{r + 1:>5} {name:<10} {m['load']:5.2f} {m['cpu']:7.2f} "
                      f"{m['xvfb']:7.2f} {m['wakes']:8.1f} {passes} {m['peak']:9.1f}",
                      flush=True)
    finally:
        for p in probes.values():
            p.remove()

    print(f"\nmedian [range] over {args.rounds} rounds of {args.seconds:g} s")
    keys = ["cpu", "xvfb", "wakes", "peak"] + (["passes", "drawn"] if args.passes else [])
    for name, _ in programs:
        print(f"{name:<10} " + "  ".join(f"{k} {spread([m[k] for m in results[name]])}"
                                         for k in keys))
    print("\nratio to the bare window, round by round, median [range]")
    bare = results["bare"]
    for name, _ in programs[1:]:
        ratios = {k: [m[k] / b[k] for m, b in zip(results[name], bare)]
                  for k in ("cpu", "wakes", "peak")}
        print(f"{name:<10} " + "  ".join(f"{k} {spread(v)}" for k, v in ratios.items()))
    if args.versus:
        print(f"\nCPU over {args.versus}'s, round by round, median [range]")
        reference = results[args.versus]
        for name, _ in programs:
            if name != args.versus:
                ratios = [m["cpu"] / r["cpu"] for m, r in zip(results[name], reference)]
                print(f"{name:<10} cpu {spread(ratios)}")


if __name__ == "__main__":
    main()
