"""With both cores kept busy by other processes, the ball keeps its pace.

The frame loop runs every pass on time and skips only the drawing when it falls behind, so the
map descent from the start (some 430 passes, 7.2 s at 60 passes per second) still reaches the
goal cell within 10 s of wall time while two busy loops load the machine's two cores.

The demo draws with Mesa's softpipe rasteriser here, which costs some 12 ms of CPU per frame,
against some 2.5 ms with the default llvmpipe. With llvmpipe the demo keeps its pace on two busy
cores even with frame skipping switched off, so the test would not show that skipping works;
with softpipe and the cores busy, drawing every frame cannot keep up, and only a loop that
skips the drawing of late frames still runs its 60 passes a second. So GALLIUM_DRIVER=softpipe
is set whatever the environment held, and checked: the renderer Mesa gives on the demo's
display, and no llvmpipe threads in the demo.

How the run is timed: Enter is pressed twice. The first press (mode 1, seeking the goal) is held
until the ball visibly moves toward the goal and then released; two fresh pictures after the
release prove that a whole pass has seen the key up, so the second press is a new edge. The clock
starts just before the second key-down, which is early rather than late: it also counts the time
the demo takes to read the key. Mode 2 is recognised by the ball moving left (mode 1 only ever
moves it right), and the clock stops at the end of the screenshot that first shows the ball in the
goal cell. Both make the measured time longer than the true one; only the margin around the goal
cell (ARRIVED_PX) shortens it, by at most 9 passes.

Pace alone does not show that drawings were skipped: a loop that drew every pass would keep it
too wherever drawing is cheap enough. So the pictures drawn into the view over that time are
counted, by the X server's reports of drawing (the DAMAGE extension: the demo itself counts
nothing it could tell), from before the second key-down to after the goal cell is seen. The
passes run meanwhile are at least those of the descent: from wherever mode 1 leaves the ball on
its way toward the goal, at least 424 (layout_explorer on examples/demo.toml with the start
moved along that way: 424 to 430 on the diagonal, more once the ball slides along wall 0), less
the 9 of the margin. Fewer pictures than that means passes that were not drawn.
"""

import math
import os
import signal
import subprocess
import time
import unittest

from harness import (GOAL_CELL_PX, DemoSession, Track, binary_from_argv, gl_renderer, inside,
                     thread_names, wait_until)

LIMIT_S = 10.0  # wall time allowed for the descent (7.2 s of passes at 60 per second)
LOAD_S = 60  # each busy loop ends by itself after this, should the test be killed
# One busy loop per core this test may run on; LOAD_BUSY_LOOPS=n in the environment runs n
# instead.
POLL_S = 0.25  # between screenshots: they cost CPU too
LOST_S = 60.0  # to wait for the ball before calling it lost (far beyond LIMIT_S)
# Around the goal cell, counts as arrived: the lit side's wobble, and the goal ball hides part
# of the start ball when it stops beside it.
ARRIVED_PX = 10
# Passes of the descent from the seek's way to ARRIVED_PX round the goal cell, at the fewest.
DESCENT_PASSES = 424 - 9


class BusyLoops:
    """Shell loops that keep every core busy; each in its own process group, ended at exit."""

    def __init__(self, count):
        self.procs = []
        for _ in range(count):
            self.procs.append(subprocess.Popen(
                ["timeout", str(LOAD_S), "sh", "-c", "while :; do :; done"],
                start_new_session=True, stdin=subprocess.DEVNULL))

    def running(self):
        return all(p.poll() is None for p in self.procs)

    def cpu_seconds(self):
        """CPU time used so far by the loops (the shells under timeout)."""
        def read(path):
            with open(path) as f:
                return f.read()

        total = 0.0
        for p in self.procs:
            try:
                for child in read(f"/proc/{p.pid}/task/{p.pid}/children").split():
                    fields = read(f"/proc/{child}/stat").rsplit(")", 1)[1].split()
                    total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
            except OSError:
                pass
        return total

    def stop(self):
        for p in self.procs:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


class Load(unittest.TestCase):
    def test_descent_keeps_its_pace_with_both_cores_busy(self):
        # Whatever the environment held: the demo inherits it, and only softpipe makes the
        # test bite.
        os.environ["GALLIUM_DRIVER"] = "softpipe"
        with DemoSession(BINARY, "load") as demo:
            ball = Track("green", demo.wait_for_first_picture())
            start = ball.start
            # The rasteriser Mesa gives a program with the demo's environment on its display,
            # and none of the demo's threads llvmpipe's.
            self.assertEqual(gl_renderer(demo.xvfb.display), "softpipe",
                             "Mesa does not draw with softpipe here")
            llvmpipe = [n for n in thread_names(demo.proc.pid) if n.startswith("llvmpipe")]
            self.assertFalse(llvmpipe, "the demo draws with llvmpipe")
            demo.focus()
            cores = len(os.sched_getaffinity(0))
            loops = int(os.environ.get("LOAD_BUSY_LOOPS", cores))
            with BusyLoops(loops) as load:
                # Mode 1: held until the ball has moved toward the goal (down and right; the
                # light's wobble alone moves the lit side's centre by less).
                def toward_goal(image):
                    c = ball.see(image)
                    return c and c[0] > start[0] + 8 and c[1] > start[1] + 8

                demo.hold_key_until("Return", toward_goal, "the ball to seek the goal")

                # Two new pictures after the release: the second was drawn in a pass that
                # began after the key-up had arrived, so that pass saw Enter released.
                for n in (1, 2):
                    seen = ball.centre
                    demo.wait_for_picture(lambda image: math.dist(ball.see(image) or seen, seen)
                                          > 1.0, f"picture {n} after the release")

                # Mode 2: held until the ball turns left toward (-12.5, -7.5). The pictures are
                # counted from before the key-down.
                x0 = ball.centre[0]
                counted = demo.count_pictures()
                cpu0 = load.cpu_seconds()
                t0 = time.monotonic()
                demo.hold_key_until("Return",
                                    lambda image: (ball.see(image) or (x0, 0))[0] < x0 - 8,
                                    "the ball to turn toward the first cell of the descent")

                def in_goal_cell():
                    counted.pictures()  # read as they come, rather than queued to the end
                    c = ball.see(demo.screenshot())
                    return c is not None and inside(c, GOAL_CELL_PX, ARRIVED_PX)

                wait_until(in_goal_cell, "the ball to reach the goal cell", LOST_S, POLL_S)
                elapsed = time.monotonic() - t0
                cpu = load.cpu_seconds() - cpu0
                drawn = counted.pictures()
                counted.close()
                self.assertTrue(load.running(), "the load ended before the run did")

            figures = (f"{len(load.procs)} busy loops on {cores} cores used {cpu:.1f} s of CPU "
                       f"in the {elapsed:.2f} s from the second Enter to the goal cell (limit "
                       f"{LIMIT_S:.0f} s, 7.2 s of passes at 60 per second); load average "
                       + " ".join(f"{v:.2f}" for v in os.getloadavg())
                       + f"; {drawn:.0f} pictures drawn meanwhile, for {DESCENT_PASSES} or more "
                       "passes")
            print(f"\nload: {figures}")
            self.assertLess(drawn, DESCENT_PASSES,
                            f"every pass drew its picture: none was skipped under load: {figures}")
            self.assertLess(elapsed, LIMIT_S,
                            f"the descent fell behind its pace under load: {figures}")

            # It came the long way round and stopped there, as the descent does.
            demo.wait_for_picture(lambda image: ball.see(image) and ball.still(),
                                  "the ball to stop")
            self.assertTrue(inside(ball.centre, GOAL_CELL_PX, 10), f"stopped at {ball.centre}")
            self.assertLess(min(c[0] for c in ball.centres()), start[0] - 20,
                            "the ball did not go round the open end of the wall")

            demo.close()
            self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
