"""Soak run: the demo left running for ten minutes in its moving modes must not grow.

Opt-in, not part of the default test run (scripts/soak.sh builds and runs it). The demo runs on
its own Xvfb while the ball keeps moving: Enter steps the modes 1 (seek the goal) -> 2 (descend
the map) -> 0 -> 1 ..., passing through mode 0 at once, and the camera is dragged, panned and
zoomed now and then and brought back each time. The light turns all the while. Every few seconds
the demo's resident memory (VmRSS), its open file descriptors and its threads are sampled, and
the X server's VmRSS (a client that leaks server resources grows the server).

Pass: the demo's average VmRSS over the last minute is within MARGIN of its average over the
first minute after the warm-up, its descriptors and threads end where they started, and the
window still closes with exit code 0.

usage: PYTHONPATH=pylib soak.py PATH_TO_planning_demo   (SOAK_MINUTES=<m>: the length, 10 by default)
"""

import os
import statistics
import sys
import time

from harness import SIZE_PX, DemoSession, wait_until

WARM_UP = 60.0  # seconds before the first measured minute: caches and the driver settle
WINDOW = 60.0  # seconds averaged at the start and at the end
SAMPLE_EVERY = 5.0  # seconds between memory samples
MODE_EVERY = 20.0  # seconds in each moving mode
CAMERA_EVERY = 30.0  # seconds between camera gestures
MARGIN_KIB = 1024  # allowed growth of the average VmRSS: 1 MiB ...
MARGIN_SHARE = 0.02  # ... or 2 %, whichever is larger


def status_kib(pid, field):
    """A 'kB' field of /proc/PID/status, such as VmRSS."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def count(path):
    return len(os.listdir(path))


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


class Soak:
    def __init__(self, demo):
        self.demo = demo
        self.mode = 0
        self.presses = 0
        self.gesture = 0
        self.samples = []  # (seconds since start, demo VmRSS, Xvfb VmRSS, fds, threads)
        self.picture = demo.screenshot().rgb

    def new_picture(self):
        """True once the screen shows a picture drawn after the last call that returned True.

        The light turns every pass, so every drawn frame differs from the one before."""
        rgb = self.demo.screenshot().rgb
        if rgb == self.picture:
            return False
        self.picture = rgb
        return True

    def wait_for_passes(self, what):
        """Waits for two new pictures: the second was drawn in a pass that began after now."""
        self.picture = self.demo.screenshot().rgb
        for n in (1, 2):
            wait_until(self.new_picture, f"picture {n} after {what}", interval=0.1)

    def press_enter(self):
        """One step of the mode, held until a pass has seen the key down and then up."""
        self.demo.key_down("Return")
        try:
            self.wait_for_passes("pressing Enter")
        finally:
            self.demo.key_up("Return")
        self.wait_for_passes("releasing Enter")
        self.mode = (self.mode + 1) % 3
        self.presses += 1

    def next_mode(self):
        """From 1 to 2; from 2 through 0 to 1, so the ball is always in a moving mode."""
        self.press_enter()
        if self.mode == 0:
            self.press_enter()

    def camera_gesture(self):
        """A drag with each button in turn, then back again, and a wheel notch there and back."""
        x, y, _, _ = self.demo.window_rect()
        cx, cy = x + SIZE_PX // 2, y + SIZE_PX // 2
        button = "321"[self.gesture % 3]  # right orbits, middle pans, left does nothing alone
        sign = 1 if self.gesture % 2 == 0 else -1
        self.gesture += 1
        steps = []
        for i in range(1, 11):
            steps += ["mousemove", str(cx + sign * 8 * i), str(cy + sign * 3 * i), "sleep", "0.03"]
        back = []
        for i in range(9, -1, -1):
            back += ["mousemove", str(cx + sign * 8 * i), str(cy + sign * 3 * i), "sleep", "0.03"]
        self.demo.xdotool("mousemove", str(cx), str(cy), "mousedown", button, "sleep", "0.1",
                          *steps, "mouseup", button)
        self.demo.xdotool("mousedown", button, "sleep", "0.1", *back, "mouseup", button,
                          "click", "4", "sleep", "0.1", "click", "5")

    def sample(self, t):
        pid, xpid = self.demo.proc.pid, self.demo.xvfb.proc.pid
        self.demo.check_running()
        self.samples.append((t, status_kib(pid, "VmRSS"), status_kib(xpid, "VmRSS"),
                             count(f"/proc/{pid}/fd"), count(f"/proc/{pid}/task")))

    def run(self, duration):
        start = time.monotonic()
        self.next_mode()  # 0 -> 1
        next_sample, next_mode, next_camera = 0.0, MODE_EVERY, CAMERA_EVERY / 2
        while True:
            t = time.monotonic() - start
            if t >= duration:
                break
            if t >= next_sample:
                self.sample(t)
                next_sample += SAMPLE_EVERY
            if t >= next_mode:
                self.next_mode()
                next_mode += MODE_EVERY
            if t >= next_camera:
                self.camera_gesture()
                next_camera += CAMERA_EVERY
            # The soak's own schedule: its next action is due then.
            time.sleep(max(0.0, min(next_sample, next_mode, next_camera, duration) + start
                           - time.monotonic()))
        self.sample(time.monotonic() - start)


def average(samples, column, t0, t1):
    values = [s[column] for s in samples if t0 <= s[0] < t1]
    return statistics.mean(values), len(values)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    duration = float(os.environ.get("SOAK_MINUTES", 10)) * 60
    if duration < WARM_UP + 2 * WINDOW:
        sys.exit(f"a soak needs at least {(WARM_UP + 2 * WINDOW) / 60:.0f} minutes")

    with DemoSession(binary, "soak") as demo:
        demo.wait_for_first_picture()
        demo.focus()
        soak = Soak(demo)
        print(f"soak: {duration / 60:.1f} min, sampling every {SAMPLE_EVERY:.0f} s", flush=True)
        soak.run(duration)
        # The gestures came back: the top view still shows the floor.
        floor = len(demo.screenshot().find({"yellow"}, (0, 0, SIZE_PX, SIZE_PX)))
        demo.close()
        code = demo.wait_exit()

    samples = soak.samples
    print("\n  time   demo VmRSS   Xvfb VmRSS   fds   threads")
    rows = samples[:: int(60 / SAMPLE_EVERY)]
    for t, rss, xrss, fds, threads in rows + samples[-1:] if rows[-1] != samples[-1] else rows:
        print(f"{t:6.0f}s {mib(rss):>12} {mib(xrss):>12} {fds:5} {threads:9}")

    end = samples[-1][0]
    first, n_first = average(samples, 1, WARM_UP, WARM_UP + WINDOW)
    last, n_last = average(samples, 1, end - WINDOW, end + 1)
    xfirst, _ = average(samples, 2, WARM_UP, WARM_UP + WINDOW)
    xlast, _ = average(samples, 2, end - WINDOW, end + 1)
    limit = max(MARGIN_KIB, MARGIN_SHARE * first)
    print(f"\ndemo VmRSS: first minute after warm-up {first:.0f} KiB ({n_first} samples), "
          f"last minute {last:.0f} KiB ({n_last} samples), change {last - first:+.0f} KiB "
          f"(allowed +{limit:.0f} KiB); peak {mib(max(s[1] for s in samples))}")
    print(f"Xvfb VmRSS: first minute after warm-up {xfirst:.0f} KiB, last minute {xlast:.0f} KiB, "
          f"change {xlast - xfirst:+.0f} KiB")
    print(f"Enter presses {soak.presses}, camera gestures {soak.gesture}, exit code {code}")

    failures = []
    if last - first > limit:
        failures.append("the demo's resident memory grew")
    if xlast - xfirst > max(MARGIN_KIB, MARGIN_SHARE * xfirst):
        failures.append("the X server's resident memory grew")
    if samples[-1][3] != samples[0][3] or samples[-1][4] != samples[0][4]:
        failures.append("descriptors or threads changed in number")
    if floor < 0.2 * SIZE_PX * SIZE_PX:
        failures.append(f"the floor is out of view at the end ({floor} pixels)")
    if code != 0:
        failures.append(f"exit code {code}")
    print("soak: " + ("FAILED: " + "; ".join(failures) if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
