"""The demo on its own Xvfb, driven as a user and a window manager would."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile

from Xlib import XK, X, display, protocol
from Xlib.ext import damage, xtest

from .image import Image
from .sanitizer import check_no_sanitizer_report
from .view import SIZE_PX, world_to_pixel
from .waiting import TIMEOUT_S, wait_until
from .xvfb import Xvfb, stop_process


def artifacts_dir(name):
    root = os.environ.get("E2E_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "e2e-artifacts")
    path = os.path.join(root, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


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
        """Waits until a top-level window with this title is mapped, and returns it: from now
        on the session's window."""
        self.window = self.wait_for_top_level(title, interval, timeout)
        return self.window

    def wait_for_top_level(self, title, interval=0.05, timeout=TIMEOUT_S):
        """Waits until a top-level window with this title is mapped, such as a dialog of the
        program, and returns it; the session's window stays the one it was."""

        def mapped():
            self.check_running()
            return self.top_level(title)

        return wait_until(mapped, f'the window "{title}" to be mapped', timeout, interval)

    def top_level(self, title):
        """The mapped top-level window with this title, or None."""
        for w in self.x.screen().root.query_tree().children:
            try:
                if w.get_wm_name() == title and w.get_attributes().map_state == X.IsViewable:
                    return w
            except Exception:  # the window went away while we looked
                pass
        return None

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

    def check_same_picture(self, taken, shown):
        """Fails unless the two pictures (a capture and a screenshot) are the same pixel for
        pixel, keeping both among the run's artifacts."""
        if taken.rgb == shown.rgb:
            return
        taken.save_png(self.path("capture.png"))
        shown.save_png(self.path("screen.png"))
        differ = sum(taken.pixel(x, y) != shown.pixel(x, y)
                     for y in range(shown.height) for x in range(shown.width))
        raise AssertionError(f"the capture differs from the screen in {differ} pixels")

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

    def focus(self, window=None):
        """Gives the window (the session's, unless another is given) the keyboard focus, as
        clicking it under a window manager would."""
        self.xdotool("windowfocus", "--sync", str((window or self.window).id))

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

    def answer_dialog(self, title, key):
        """Presses the key in the program's dialog with this title, once it is mapped, giving it
        the keyboard focus first."""
        self.focus(self.wait_for_top_level(title))
        self.xdotool("key", key)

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

    def key_repeat(self, delay_ms, interval_ms):
        """Turns the server's auto-repeat on: a key held for delay_ms repeats every interval_ms,
        each repeat a release and a press (the session starts with auto-repeat off)."""
        self.x.change_keyboard_control(auto_repeat_mode=X.AutoRepeatModeOn)
        self.x.sync()
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = ctypes.c_void_p, [ctypes.c_char_p]
        x11.XkbSetAutoRepeatRate.argtypes = [ctypes.c_void_p] + [ctypes.c_uint] * 3
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = x11.XOpenDisplay(self.xvfb.display.encode())
        if not dpy:
            raise AssertionError(f"cannot open {self.xvfb.display} to set the key repeat")
        try:
            use_core_keyboard = 0x100
            if not x11.XkbSetAutoRepeatRate(dpy, use_core_keyboard, delay_ms, interval_ms):
                raise AssertionError("the X server did not take the key repeat rate")
            x11.XSync(dpy, 0)
        finally:
            x11.XCloseDisplay(dpy)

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

    def view_window(self):
        """The 3D view: the top-level window's 512 x 512 child, once it exists.

        The top-level is mapped, and its grey background shown, a moment before its child.
        """

        def child():
            return next((w for w in self.window.query_tree().children
                         if (w.get_geometry().width, w.get_geometry().height)
                         == (SIZE_PX, SIZE_PX)), None)

        return wait_until(child, "the 3D view's window")

    def count_pictures(self):
        """A PictureCount of the 3D view from now on; close it when done."""
        return PictureCount(self)

    def wait_for_frames(self, count=10):
        """Waits until the 3D view has been drawn into count more times, whatever it shows.

        The X server reports every drawing into the view (the DAMAGE extension), even one that
        changes no pixel, so this sees frames drawn where the camera shows nothing but the
        background, which wait_for_redraws cannot.
        """
        with self.count_pictures() as pictures:

            def drawn():
                self.check_running()
                return pictures.pictures() >= count

            wait_until(drawn, f"the view to be drawn {count} times")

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


class PictureCount:
    """Counts the pictures drawn into the 3D view, by the X server's reports of drawing into it
    (the DAMAGE extension).

    A picture that the demo shows replaces the whole view, so the area reported, over the view's
    area, is the number of pictures, however the server cuts a picture into rectangles. A pass
    that skips its drawing reports nothing. The session's other X events read meanwhile go to
    the caller's function, if it gives one, in the order the server sent them.
    """

    def __init__(self, session):
        self.session, self.area = session, 0
        view = session.view_window()
        geometry = view.get_geometry()
        self.view_area = geometry.width * geometry.height
        session.x.damage_query_version()  # the extension wants its version asked first
        self.reports = view.damage_create(damage.DamageReportRawRectangles)
        session.x.sync()

    def pictures(self, other=None):
        """The pictures drawn since the count began, reported by now; other(event, pictures) is
        called for each other event, with the count as it stood when the server sent it."""
        x = self.session.x
        x.sync()  # whatever the server has reported comes in ahead of the reply
        while x.pending_events():
            event = x.next_event()
            if event.type == x.extension_event.DamageNotify:
                self.area += event.area.width * event.area.height
            elif other is not None:
                other(event, self.area / self.view_area)
        return self.area / self.view_area

    def close(self):
        self.session.x.damage_destroy(self.reports)
        self.session.x.sync()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False
