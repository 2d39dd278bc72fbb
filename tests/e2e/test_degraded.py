"""Start-up without an X display and on a display without OpenGL."""

import unittest

from harness import (SIZE_PX, DemoSession, binary_from_argv, run_without_x, unused_display,
                     wait_until)


class Degraded(unittest.TestCase):
    def test_no_display_is_reported_by_fltk_and_ends_without_a_crash(self):
        for name, display in [("DISPLAY unset", None), ("no server", unused_display())]:
            with self.subTest(name):
                code, _, err = run_without_x(BINARY, display)
                self.assertIn(b"Can't open display", err)
                # A negative code would be a signal, i.e. a crash.
                self.assertGreater(code, 0, f"exit code {code}, stderr {err!r}")

    def test_display_without_opengl_still_shows_and_closes_the_window(self):
        with DemoSession(BINARY, "no-glx", xvfb_args=["-extension", "GLX"]) as demo:
            demo.wait_for_window()
            wait_until(lambda: b"Insufficient GL support" in demo.output("stderr"),
                       "FLTK's report of the missing OpenGL visual")
            # The top-level window shows its plain background; the 3D view is not there.
            points = [(2, 2), (SIZE_PX - 3, 2), (SIZE_PX // 2, SIZE_PX // 2), (2, SIZE_PX - 3)]
            demo.wait_for_picture(lambda image: all(image.kind(*p) == "grey" for p in points),
                                  "the plain top-level window")
            self.assertFalse([c for c in demo.children() if c[4]], "a child window is shown")
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
