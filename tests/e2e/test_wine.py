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

from harness import SIZE_PX, DemoSession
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


class WindowsBuildUnderWine(unittest.TestCase):
    def test_console_window_and_close(self):
        with WineSession(BINARY, "wine-console", prefix=EMULATOR) as demo:
            window = demo.wait_for_window()
            geometry = window.get_geometry()
            self.assertGreaterEqual((geometry.width, geometry.height), (SIZE_PX, SIZE_PX))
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
            for _ in range(3):
                demo.key_down("Return")
                demo.key_up("Return")
            demo.pointer_to(SIZE_PX // 2, SIZE_PX // 2)
            demo.button_down(3)
            for step in range(1, 11):
                demo.pointer_to(SIZE_PX // 2 + 8 * step, SIZE_PX // 2)
            demo.button_up(3)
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
