"""--capture FILE.ppm --after N: the picture the demo writes of its own frame.

The capture must be the picture the screen shows for the same pass: the demo runs under gdb,
which stops it once the picture is written (the frame has been shown by then) while the test
takes a screenshot. Bad values are refused with one line and exit code 2 before anything else
happens; a run closed before its picture leaves no file.
"""

import os
import subprocess
import tempfile
import unittest

from harness import (DemoSession, Image, binary_from_argv, check_no_sanitizer_report,
                     wait_until)

PROGRAM = b"planning_demo: "


def read_ppm(path):
    with open(path, "rb") as f:
        return Image(f.read())


class Capture(unittest.TestCase):
    def test_capture_is_the_picture_on_the_screen_for_the_same_pass(self):
        for after in (0, 300):
            with self.subTest(after=after):
                self.check_same_pass(after)

    def check_same_pass(self, after):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        capture, stopped, resume = (os.path.join(folder, f) for f in ("capture.ppm", "stopped",
                                                                      "resume"))
        script = os.path.join(folder, "stop-after-capture.gdb")
        with open(script, "w") as f:
            # Stops in the loop's check right after the pass that wrote the picture, then waits
            # for the test's screenshot before letting the program end.
            f.write(f"""set pagination off
break FrameCapture::taken if this->written_
run
shell touch {stopped}
shell while [ ! -e {resume} ]; do sleep 0.05; done
delete
continue
""")
        # LeakSanitizer does not run under a debugger; the leak check is the other tests' job.
        env = os.environ.get("ASAN_OPTIONS")
        if env:
            os.environ["ASAN_OPTIONS"] = env.replace("detect_leaks=1", "detect_leaks=0")
        try:
            gdb = ["gdb", "-q", "-batch", "-nx", "-x", script, "--args"]
            with DemoSession(BINARY, f"capture-same-pass-{after}", ["--capture", capture, "--after", str(after)],
                             prefix=gdb) as demo:
                demo.wait_for_window()
                wait_until(lambda: os.path.exists(stopped), "the picture to be written",
                           timeout=120)
                shown = demo.screenshot()
                open(resume, "w").close()
                self.assertEqual(demo.wait_exit(60), 0)
                self.assertIn(b"exited normally", demo.output("stdout"))
                taken = read_ppm(capture)
                self.assertEqual((taken.width, taken.height), (512, 512))
                if taken.rgb != shown.rgb:
                    shown.save_png(demo.path("screen.png"))
                    taken.save_png(demo.path("capture.png"))
                    differ = sum(taken.pixel(x, y) != shown.pixel(x, y)
                                 for y in range(512) for x in range(512))
                    self.fail(f"the capture differs from the screen in {differ} pixels")
        finally:
            if env:
                os.environ["ASAN_OPTIONS"] = env

    def test_bad_values_give_one_line_and_exit_code_2(self):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        missing_dir = os.path.join(folder, "no-such-folder", "x.ppm")
        cases = [
            (["--capture"], b"--capture needs a file name"),
            (["--capture", "x.ppm"], b"--capture needs --after N"),
            (["--after", "5"], b"--after is given without --capture"),
            (["--capture", "x.ppm", "--after"], b"--after needs a number"),
            (["--capture", "x.ppm", "--after", "-1"], b'not "-1"'),
            (["--capture", "x.ppm", "--after", "ten"], b'not "ten"'),
            (["--capture", missing_dir, "--after", "5"], b"cannot write " + missing_dir.encode()),
            (["--capture", folder, "--after", "5"], b"cannot write " + folder.encode()),
        ]
        for args, says in cases:
            with self.subTest(args=args):
                # Refused before the display is opened, so no X server is needed.
                code, out, err = run_without_x_args(args)
                self.assertEqual(code, 2)
                self.assertEqual(out, b"")
                self.assertTrue(err.startswith(PROGRAM) and err.count(b"\n") == 1, err)
                self.assertIn(says, err)
        self.assertFalse(os.path.exists(os.path.join(os.getcwd(), "x.ppm")))

    def test_closed_before_its_picture_leaves_no_file(self):
        capture = os.path.join(self.enterContext(tempfile.TemporaryDirectory()), "never.ppm")
        with DemoSession(BINARY, "capture-closed-early",
                         ["--capture", capture, "--after", "100000000"]) as demo:
            demo.wait_for_first_picture()
            self.assertTrue(os.path.exists(capture), "the file is made at the start")
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)
            self.assertFalse(os.path.exists(capture))


def run_without_x_args(args):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    done = subprocess.run([BINARY, *args], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    check_no_sanitizer_report(done.stderr)
    return done.returncode, done.stdout, done.stderr


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
