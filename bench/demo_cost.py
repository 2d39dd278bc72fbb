#!/usr/bin/python3
"""CPU time and peak memory of the demo against a bare FLTK GL window, each run alone on its
own virtual display for the same wall time.

    /usr/bin/python3 bench/demo_cost.py build/app/planning_demo build/bench/bare_window [seconds]
"""
import os
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime, all threads


def peak_rss_kib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def measure(binary, seconds):
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL)
    try:
        time.sleep(2.0)  # start-up and first pictures are not part of the steady state
        cpu0, x0, t0 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, x1, t1 = cpu_seconds(proc.pid), cpu_seconds(xvfb.pid), time.monotonic()
        peak = peak_rss_kib(proc.pid)
    finally:
        proc.kill()
        proc.wait()
        xvfb.kill()
        xvfb.wait()
    wall = t1 - t0
    return {"cpu": (cpu1 - cpu0) / wall, "xvfb": (x1 - x0) / wall, "peak_kib": peak}


def main():
    demo, bare = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    results = {name: measure(path, seconds) for name, path in (("demo", demo), ("bare", bare))}
    print(f"{'program':<8} {'CPU % of a core':>16} {'Xvfb CPU %':>11} {'peak RSS MiB':>13}")
    for name, r in results.items():
        print(f"{name:<8} {100 * r['cpu']:>16.1f} {100 * r['xvfb']:>11.1f} "
              f"{r['peak_kib'] / 1024:>13.1f}")
    d, b = results["demo"], results["bare"]
    print(f"demo / bare: CPU {d['cpu'] / b['cpu']:.2f} x, peak memory "
          f"{d['peak_kib'] / b['peak_kib']:.2f} x")


if __name__ == "__main__":
    main()
