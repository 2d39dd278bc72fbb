"""The Windows build of the demo under Wine, on a private Xvfb.

    test_wine.py PATH_TO_planning_demo.exe EMULATOR... [unittest args]

EMULATOR is the command that runs a Windows program here (env WINEPREFIX=... wine). The
console output must match the Linux build's byte for byte (Windows line ends allowed, the
measured milliseconds may differ); the window "FK TEST" must appear; a window manager's close
must end the program with exit code 0, also after real input. Wine 8 shows an OpenGL child
window black, so the picture itself is not checked here (see README).
"""

import subprocess
import sys
import unittest

from Xlib import X, protocol

from harness import SIZE_PX, DemoSession, wait_until
from test_console import expected_output

CRLF = b"\r\n"


class WineSession(DemoSession):
    """A DemoSession whose program runs under Wine; it ends every process of the Wine prefix
    when done, so the next session starts its own on its own display."""

    def _tear_down(self):
        super()._tear_down()
        server = [*EMULATOR[:-1], "wineserver"]  # the same prefix and settings
        subprocess.run([*server, "-k"], capture_output=True, timeout=60)
        subprocess.run([*server, "-w"], capture_output=True, timeout=60)

    def wait_for_pass(self):
        """Waits until a pass of the program has read every X event sent before this call.

        The picture cannot tell (Wine shows the view black), so a window manager's ping
        (_NET_WM_PING) is sent: Wine answers it in the thread's message pump, the pass's
        Fl::check, after the events queued before it, and the pass's update follows.
        """
        self.ping_serial = getattr(self, "ping_serial", 0) + 1
        serial, ping = self.ping_serial, self.x.intern_atom("_NET_WM_PING")
        root = self.x.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)  # the answer goes to root
        self.window.send_event(protocol.event.ClientMessage(
            window=self.window, client_type=self.x.intern_atom("WM_PROTOCOLS"),
            data=(32, [ping, serial, self.window.id, 0, 0])), event_mask=X.NoEventMask)
        self.x.sync()

        def answered():
            self.check_running()
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.ClientMessage and list(event.data[1][:2]) == [ping, serial]:
                    return True
            return False

        wait_until(answered, "the program to answer a ping")


class WindowsBuildUnderWine(unittest.TestCase):
    def test_console_window_and_close(self):
        with WineSession(BINARY, "wine-console", prefix=EMULATOR) as demo:
            window = demo.wait_for_window()
            geometry = window.get_geometry()
            self.assertGreaterEqual(geometry.width, SIZE_PX)
            self.assertGreaterEqual(geometry.height, SIZE_PX)
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)
            out = demo.output("stdout")
            self.assertIn(CRLF, out, "Windows console output ends its lines with CR LF")
            self.assertIsNotNone(expected_output().fullmatch(out.replace(CRLF, b"\n")),
                                 "unexpected stdout:\n" + repr(out))

    def test_survives_keys_drag_and_wheel(self):
        with WineSession(BINARY, "wine-input", prefix=EMULATOR) as demo:
            demo.wait_for_window()
            demo.focus()
            # Each press held, and each release seen, by a pass: three mode steps.
            for _ in range(3):
                demo.key_down("Return")
                demo.wait_for_pass()
                demo.key_up("Return")
                demo.wait_for_pass()
            # A right drag read step by step.
            demo.pointer_to(SIZE_PX // 2, SIZE_PX // 2)
            demo.button_down(3)
            demo.wait_for_pass()
            for step in range(1, 11):
                demo.pointer_to(SIZE_PX // 2 + 8 * step, SIZE_PX // 2)
                demo.wait_for_pass()
            demo.button_up(3)
            demo.wait_for_pass()
            demo.click(5)  # one wheel notch toward the user
            demo.check_running()
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_planning_demo.exe EMULATOR... [unittest args]")
    BINARY = sys.argv[1]
    EMULATOR = sys.argv[2:]
    del sys.argv[1:]
    unittest.main()
