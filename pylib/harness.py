"""Runs the planning demo on a private Xvfb and drives it as a user and a window manager would.

The one toolkit of the end-to-end tests (tests/e2e/), the guided tour (scripts/tour.py) and the
soak run (tests/soak/); they find it on PYTHONPATH, which CTest and the scripts set to this folder.
Names carry their units: _S seconds, _PX pixels of the 512 x 512 view, _WORLD world units.

Every wait polls for a condition with a generous time-out, because the tests must hold on a
loaded two-core machine. A session always takes its X server and the demo down with it, and on
a failure leaves the last screenshot and the demo's output under the artifacts directory
(E2E_ARTIFACTS, set by CTest to a folder of the build tree).
"""

import colorsys
import functools
import math
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from Xlib import XK, X, display, protocol
from Xlib.ext import xtest

TIMEOUT_S = 30.0  # for any single condition; far above what an idle machine needs
TRAVEL_S = 90.0  # allowed for a ball's run across the floor (some 15 s on an idle machine)
SIZE_PX = 512  # the demo's window and its 3D view are 512 x 512

# The top view: the first picture, before any camera gesture --------------------------------

# The camera stands 60 above the origin looking down with a 40 degree vertical field of view,
# so a point of the plane y = 0 lands this many pixels from the picture's centre per world unit.
PIXELS_PER_UNIT = 256 / (60 * 0.36397023426620234)  # 256 / (60 * tan 20 degrees)


def world_to_pixel(x, z):
    """Where a point of the plane y = 0 appears in the top view (+x right, +z down)."""
    return 256 + x * PIXELS_PER_UNIT, 256 + z * PIXELS_PER_UNIT


def pixel_to_world(x, y):
    """Where a pixel of the top view lies on the plane y = 0: the inverse of world_to_pixel."""
    return (x - 256) / PIXELS_PER_UNIT, (y - 256) / PIXELS_PER_UNIT


def world_rect_to_pixel(x0, z0, x1, z1):
    """The floor-plane rectangle between two world corners, in pixels: x0, y0, x1, y1."""
    return world_to_pixel(x0, z0) + world_to_pixel(x1, z1)


# Walls 0 and 1 and the goal cell as x0, z0, x1, z1 on the floor, and where the top view shows
# them.
WALLS_WORLD = [(-15.0, -5.0, 10.0, 0.0), (10.0, -10.0, 15.0, 15.0)]
GOAL_CELL_WORLD = (5.0, 5.0, 10.0, 10.0)
WALLS_PX = [world_rect_to_pixel(*wall) for wall in WALLS_WORLD]
GOAL_CELL_PX = world_rect_to_pixel(*GOAL_CELL_WORLD)
BALL_RADIUS_PX = 2.0 * PIXELS_PER_UNIT  # the balls' radius is 2


def inside(point, box, margin=0.0):
    """True when point lies in box (x0, y0, x1, y1) grown by margin, in the box's own units."""
    x0, y0, x1, y1 = box
    return x0 - margin <= point[0] <= x1 + margin and y0 - margin <= point[1] <= y1 + margin


# Following a ball ----------------------------------------------------------------------------

STILL_FOR_S = 0.5  # without movement, counts as having stopped
WOBBLE_PX = 4.0  # a ball's lit side circles a little as the light revolves
# Half the side of the box round a ball's last centre that is searched first: more than its
# diameter, so that a box round any part of the ball holds all of it.
NEAR_PX = 48
AROUND_PX = 40  # half the side of the box round a ball whose surroundings tell it is at rest
# Pixels round a ball at rest that may change between two screenshots; a 1-pixel creep
# changes some 90.
SURROUNDINGS_CHANGE_PX = 12


class Track:
    """Follows a ball by the centre of its lit side (the pixels of its colour), one sample per
    screenshot that shows it.

    A look searches a box round the last centre first, far cheaper than the whole picture; when
    the box's edge cuts the ball, a box round the part found; and the whole picture when the
    ball is not wholly in either: every way, it finds the centre that the whole picture gives.
    """

    def __init__(self, colour, image=None):
        self.colour = colour
        self.samples = []  # (time, centre) of every look that found the ball
        self.recent = []  # (time, centre, screenshot) of the last 2 * STILL_FOR_S
        self.start = self.centre = None  # the first and the last centre seen
        if image is not None:
            self.see(image)

    def see(self, image):
        """Looks for the ball in a screenshot; returns its centre, or None when not shown."""
        centre, near = None, self.centre
        for _ in range(2):
            if near is None:
                break
            x, y = near
            box = (x - NEAR_PX, y - NEAR_PX, x + NEAR_PX, y + NEAR_PX)
            points = image.find({self.colour}, box)
            near = centre_of(points)
            if near is not None and not image.cuts(box, points):
                centre = near
                break
        if centre is None:
            centre = image.centroid({self.colour})
        if centre is not None:
            now = time.monotonic()
            self.centre = centre
            if self.start is None:
                self.start = centre
            self.samples.append((now, centre))
            self.recent = [s for s in self.recent if s[0] > now - 2 * STILL_FOR_S]
            self.recent.append((now, centre, image))
        return centre

    def centres(self):
        return [c for _, c in self.samples]

    def moved(self, pixels):
        """True when the ball has been seen more than this many pixels from where it was first."""
        return self.centre is not None and math.dist(self.start, self.centre) > pixels

    def still(self):
        """True when the lit side's centre has not moved for STILL_FOR_S, wobble aside."""
        if not self.samples:
            return False
        now, last = self.samples[-1]
        earlier = [c for t, c in self.samples if t <= now - STILL_FOR_S]
        return bool(earlier) and math.dist(earlier[-1], last) < WOBBLE_PX

    def surroundings_still(self):
        """True when the pixels round the ball that are floor, grid line or wall top have not
        changed for STILL_FOR_S.

        Stricter than still(): the lit side's wobble hides a ball that creeps along a wall,
        but round a ball at rest these pixels stay the same, whatever the light does.
        """
        if not self.recent:
            return False
        now, (x, y), image = self.recent[-1]
        earlier = [s[2] for s in self.recent if s[0] <= now - STILL_FOR_S]
        if not earlier:
            return False
        box = (x - AROUND_PX, y - AROUND_PX, x + AROUND_PX, y + AROUND_PX)
        background = {"yellow", "grey", "red"}
        then = set(earlier[-1].find(background, box))
        changed = then.symmetric_difference(image.find(background, box))
        return len(changed) <= SURROUNDINGS_CHANGE_PX


# The first line of every report of AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (a sanitized build sets halt_on_error, so a report also ends the program with exit code 86).
SANITIZER_REPORT = re.compile(rb"ERROR: (?:AddressSanitizer|LeakSanitizer)|runtime error:")


def check_no_sanitizer_report(stderr):
    """Fails with the report when the demo's stderr holds one of a sanitizer."""
    found = SANITIZER_REPORT.search(stderr)
    if found:
        report = stderr[found.start() :][:8000].decode(errors="replace")
        raise AssertionError("sanitizer report:\n" + report)


def wait_until(condition, what, timeout=TIMEOUT_S, interval=0.05):
    """Polls condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def artifacts_dir(name):
    root = os.environ.get("E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "e2e-artifacts")
    path = os.path.join(root, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


@functools.lru_cache(maxsize=None)  # a picture has only a few thousand distinct colours
def classify(rgb):
    """Names a pixel by its dominant hue, so that the revolving light does not matter."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    if s < 0.15:
        return "grey" if v > 0.35 else "dark"
    hue = h * 360
    if hue < 20 or hue > 340:
        return "red"
    if 30 <= hue <= 70:
        return "yellow"
    if 90 <= hue <= 150:
        return "green"
    if 210 <= hue <= 270:
        return "blue"
    return "other"


def centre_of(points, min_pixels=50):
    """The mean of the points, or None when there are fewer than min_pixels."""
    if len(points) < min_pixels:
        return None
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


class Image:
    """An RGB screenshot, read from the binary PPM that ImageMagick writes."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if header is None:
            raise ValueError("not a binary PPM")
        self.width, self.height, maxval = (int(g) for g in header.groups())
        data = ppm[header.end() :]
        if maxval > 255:  # 16-bit samples: keep the high byte
            data = data[::2]
        self.rgb = data[: self.width * self.height * 3]

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.rgb[i : i + 3])

    def kind(self, x, y):
        return classify(self.pixel(x, y))

    def clip(self, box=None):
        """The box (x0, y0, x1, y1; end exclusive) as whole pixels inside the picture."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        return x0, y0, min(self.width, int(x1)), min(self.height, int(y1))

    def find(self, kinds, box=None):
        """The pixels whose class is one of kinds, inside box (x0, y0, x1, y1; end exclusive)."""
        x0, y0, x1, y1 = self.clip(box)
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if self.kind(x, y) in kinds]

    def centroid(self, kinds, box=None, min_pixels=50):
        """Centre of the pixels of the given classes, or None when there are too few."""
        return centre_of(self.find(kinds, box), min_pixels)

    def cuts(self, box, points):
        """True when some of the points lie on an edge of the box inside the picture, where the
        shape they belong to may go on beyond it."""
        x0, y0, x1, y1 = self.clip(box)
        cut_x = {x0, x1 - 1} - {0, self.width - 1}  # the picture's own edges cut nothing
        cut_y = {y0, y1 - 1} - {0, self.height - 1}
        return any(x in cut_x or y in cut_y for x, y in points)

    def save_png(self, path):
        def chunk(tag, data):
            crc = struct.pack(">I", zlib.crc32(tag + data))
            return struct.pack(">I", len(data)) + tag + data + crc

        row = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * row : (y + 1) * row] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Xvfb:
    """A private X server on a display number that it picks itself (-displayfd)."""

    def __init__(self, log_path, extra_args=()):
        read_end, write_end = os.pipe()
        with open(log_path, "wb") as log:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", *extra_args],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + TIMEOUT_S
            while not number.endswith(b"\n"):
                if not select.select([read_end], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise AssertionError("Xvfb did not report its display number")
                data = os.read(read_end, 16)
                if not data:
                    raise AssertionError(f"Xvfb ended early, see {log_path}")
                number += data
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self.proc)


def stop_process(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class DemoSession:
    """The demo on its own Xvfb; use as a context manager.

    with DemoSession(binary, "name") as demo:
        demo.wait_for_first_picture(); ...; demo.close(); assert demo.wait_exit() == 0
    """

    def __init__(self, binary, name, args=(), xvfb_args=(), prefix=()):
        # prefix: a command that runs the demo in place of itself, e.g. taskset (exec, same PID)
        self.binary, self.args, self.xvfb_args = binary, list(args), list(xvfb_args)
        self.prefix = list(prefix)
        self.dir = artifacts_dir(name)
        self.xvfb = self.proc = self.x = None
        self.window = None  # the top-level window "FK TEST"
        self.last_shot = None

    def __enter__(self):
        try:
            self.xvfb = Xvfb(self.path("xvfb.log"), self.xvfb_args)
            self.x = display.Display(self.xvfb.display)
            # A held key must stay one press: no synthetic repeats.
            self.x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOff)
            self.x.sync()
            env = dict(os.environ, DISPLAY=self.xvfb.display)
            with open(self.path("stdout"), "wb") as out, open(self.path("stderr"), "wb") as err:
                self.proc = subprocess.Popen([*self.prefix, self.binary, *self.args], env=env,
                                             stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        except BaseException:
            self._tear_down()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None and self.proc is not None:
            if self.last_shot is not None:
                self.last_shot.save_png(self.path("last-screenshot.png"))
            elif self.window is not None:
                try:
                    self.screenshot().save_png(self.path("last-screenshot.png"))
                except Exception:
                    pass
            with open(self.path("status"), "w") as f:  # None: still running at the failure
                f.write(f"demo exit code: {self.proc.poll()}\n"
                        f"Xvfb exit code: {self.xvfb.proc.poll()}\n")
            print(f"\ne2e: screenshot and output of the failed run kept in {self.dir}",
                  file=sys.stderr)
            try:  # whatever failed first, a sanitizer report is the likely cause: show it
                check_no_sanitizer_report(self.output("stderr"))
            except AssertionError as report:
                print(f"e2e: the demo's stderr holds a {report}", file=sys.stderr)
        self._tear_down()
        if exc_type is None:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _tear_down(self):
        if self.proc is not None:
            stop_process(self.proc)
        if self.x is not None:
            try:
                self.x.close()
            except Exception:
                pass
        if self.xvfb is not None:
            self.xvfb.stop()

    def check_running(self):
        """Fails at once, rather than at a time-out, when the demo or Xvfb has gone."""
        if self.proc.poll() is not None:
            check_no_sanitizer_report(self.output("stderr"))  # the likely reason, if there is one
        for what, proc in [("the demo", self.proc), ("Xvfb", self.xvfb.proc)]:
            if proc.poll() is not None:
                raise AssertionError(f"{what} ended unexpectedly, exit code {proc.returncode}")

    def path(self, name):
        return os.path.join(self.dir, name)

    def output(self, which):
        """The demo's stdout or stderr as bytes, as written so far."""
        with open(self.path(which), "rb") as f:
            return f.read()

    # Windows -------------------------------------------------------------------------------

    def wait_for_window(self, title="FK TEST", interval=0.05, timeout=TIMEOUT_S):
        """Waits until a top-level window with this title is mapped, and returns it."""

        def mapped():
            self.check_running()
            for w in self.x.screen().root.query_tree().children:
                try:
                    if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                        return w
                except Exception:  # the window went away while we looked
                    pass
            return None

        self.window = wait_until(mapped, f'the window "{title}" to be mapped', timeout, interval)
        return self.window

    def window_rect(self):
        """The top-level window's client area on the screen: x, y, width, height."""
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.x.screen().root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def children(self):
        """The top-level window's child windows as (x, y, width, height, mapped)."""
        result = []
        for w in self.window.query_tree().children:
            g, shown = w.get_geometry(), w.get_attributes().map_state == X.IsViewable
            result.append((g.x, g.y, g.width, g.height, shown))
        return result

    def screenshot(self):
        """What the screen shows in the top-level window's client area."""
        self.check_running()
        x, y, w, h = self.window_rect()
        ppm = subprocess.run(["import", "-silent", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                              "+repage", "ppm:-"],
                             env=dict(os.environ, DISPLAY=self.xvfb.display),
                             check=True, capture_output=True, timeout=TIMEOUT_S).stdout
        self.last_shot = Image(ppm)
        return self.last_shot

    def wait_for_picture(self, condition, what, timeout=TIMEOUT_S):
        """Polls screenshots until condition(image) holds, and returns that screenshot."""

        def check():
            image = self.screenshot()
            return image if condition(image) else None

        return wait_until(check, what, timeout, interval=0.1)

    def wait_for_first_picture(self):
        """Waits for the window and for the 3D view's first picture (grey corners, floor)."""
        self.wait_for_window()

        def drawn(image):
            corners = [image.kind(x, y) for x in (4, SIZE_PX - 5) for y in (4, SIZE_PX - 5)]
            floor = world_to_pixel(-2.5, 17.5)  # a cell centre, clear of the guide grid's lines
            return corners == ["grey"] * 4 and image.kind(*floor) == "yellow"

        return self.wait_for_picture(drawn, "the first picture of the scene")

    # Input ---------------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.xvfb.display),
                       check=True, capture_output=True, timeout=TIMEOUT_S)

    def focus(self):
        """Gives the window the keyboard focus, as clicking it under a window manager would."""
        self.xdotool("windowfocus", "--sync", str(self.window.id))

    def focus_follows_pointer(self):
        """Lets the keyboard focus follow the pointer, as it does with no window manager."""
        self.x.set_input_focus(X.PointerRoot, X.RevertToPointerRoot, X.CurrentTime)
        self.x.sync()

    def pointer_outside(self):
        """Moves the pointer to the screen corner farthest from the window."""
        x, y, w, h = self.window_rect()
        screen = self.x.screen()
        corner_x = 0 if x + w / 2 > screen.width_in_pixels / 2 else screen.width_in_pixels - 1
        corner_y = 0 if y + h / 2 > screen.height_in_pixels / 2 else screen.height_in_pixels - 1
        self.xdotool("mousemove", "--sync", str(corner_x), str(corner_y))

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def key_alone(self, key, down):
        """Presses or releases the key's own keycode and nothing else. xdotool presses Shift_L
        along with Shift_R (keydown Shift_R gives two presses), which hides which Shift the
        program saw."""
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, code)
        self.x.sync()

    # X button numbers: 1 left, 2 middle, 3 right; the wheel is 4 (away from the user) and 5
    # (toward the user), one notch per click.

    def pointer_to(self, x, y):
        """Moves the pointer to (x, y) of the window's client area."""
        self.xdotool("mousemove", "--window", str(self.window.id), str(int(x)), str(int(y)))

    def button_down(self, button):
        self.xdotool("mousedown", str(button))

    def button_up(self, button):
        self.xdotool("mouseup", str(button))

    def click(self, button):
        self.xdotool("click", str(button))

    def wait_for_redraws(self, count=3):
        """Waits until the picture has changed count times (the revolving light changes it on
        every drawn frame).

        Input sent before this call has then been read by the frame loop and seen by its
        update: a pass that draws after a change that came after the call began read its
        events after the input was queued.
        """
        last, changes = self.screenshot().rgb, 0

        def changed():
            nonlocal last, changes
            rgb = self.screenshot().rgb
            if rgb != last:
                last, changes = rgb, changes + 1
            return changes >= count

        wait_until(changed, f"{count} new pictures")

    def drag_until(self, buttons, step, condition, what, start=(SIZE_PX // 2, SIZE_PX // 2)):
        """Presses the buttons with the pointer at start, then moves it by step (dx, dy) at a time
        until condition(screenshot) holds, and returns that screenshot. The buttons stay held:
        release them with release(buttons)."""
        self.pointer_to(*start)
        for button in buttons:
            self.button_down(button)
        position = list(start)

        def moved_far_enough():
            for axis in (0, 1):  # the pointer stays inside the view
                position[axis] = min(SIZE_PX - 10, max(10, position[axis] + step[axis]))
            self.pointer_to(*position)
            image = self.screenshot()
            return image if condition(image) else None

        return wait_until(moved_far_enough, what)

    def release(self, buttons):
        for button in reversed(buttons):
            self.button_up(button)

    def hold_key_until(self, key, condition, what, timeout=TIMEOUT_S):
        """Holds the key until condition(screenshot) holds: a held key counts as one press."""
        self.key_down(key)
        try:
            return self.wait_for_picture(condition, what, timeout)
        finally:
            self.key_up(key)

    # Ending --------------------------------------------------------------------------------

    def close(self):
        """Asks the window to close the way a window manager's close button does."""
        atom = self.x.intern_atom
        event = protocol.event.ClientMessage(
            window=self.window, client_type=atom("WM_PROTOCOLS"),
            data=(32, [atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.x.sync()

    def wait_exit(self, timeout=TIMEOUT_S):
        """Waits for the demo to end and returns its exit code (negative: killed by a signal).

        Fails when the demo's stderr holds a sanitizer report."""
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the demo did not end within {timeout:.0f} s") from None
        check_no_sanitizer_report(self.output("stderr"))
        return code


def run_without_x(binary, display_value):
    """Runs the demo with DISPLAY unset (None) or set to a display no server holds.

    Returns (exit code, stdout bytes, stderr bytes).
    """
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    if display_value is not None:
        env["DISPLAY"] = display_value
    done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT_S)
    check_no_sanitizer_report(done.stderr)
    return done.returncode, done.stdout, done.stderr


def unused_display():
    """A display name that no X server holds on this machine."""
    n = 1000
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def binary_from_argv():
    """Takes the demo's path from the command line and leaves the rest for unittest."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_planning_demo [unittest args]")
    return os.path.abspath(sys.argv.pop(1))

