"""--capture FILE.ppm --after N: the picture the demo writes of its own frame.

The capture must be the picture the screen shows for the same pass: the demo runs under gdb,
which stops it once the picture is written (the frame has been shown by then) while the test
takes a screenshot. Bad values, and a path whose folder takes no new file, are refused with one
line and exit code 2 before anything else happens; a run closed before its picture leaves the
folder as it was, a file already at the path with its bytes.
"""

import errno
import os
import subprocess
import tempfile
import unittest

from harness import CaptureStop, DemoSession, Image, binary_from_argv, check_no_sanitizer_report

PROGRAM = b"planning_demo: "


class Capture(unittest.TestCase):
    def test_capture_is_the_picture_on_the_screen_for_the_same_pass(self):
        for after in (0, 300):
            with self.subTest(after=after):
                self.check_same_pass(after)

    def check_same_pass(self, after):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        capture = os.path.join(folder, "capture.ppm")
        with CaptureStop(folder) as stop, DemoSession(
                BINARY, f"capture-same-pass-{after}", ["--capture", capture, "--after", str(after)],
                prefix=stop.prefix) as demo:
            demo.wait_for_window()
            stop.wait()
            shown = demo.screenshot()
            stop.resume()
            self.assertEqual(demo.wait_exit(60), 0)
            self.assertIn(b"exited normally", demo.output("stdout"))
            taken = Image.read(capture)
            self.assertEqual((taken.width, taken.height), (512, 512))
            demo.check_same_picture(taken, shown)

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

    def test_a_folder_that_takes_no_new_file_is_refused_before_the_window(self):
        folder = self.enterContext(tempfile.TemporaryDirectory())
        locked = os.path.join(folder, "locked")
        os.mkdir(locked)
        kept = os.path.join(locked, "kept.ppm")
        with open(kept, "wb") as f:
            f.write(b"kept")
        os.chmod(kept, 0o666)  # writable in place, but the folder takes no file beside it
        os.chmod(locked, 0o555)
        self.addCleanup(os.chmod, locked, 0o755)
        as_user = []
        if os.geteuid() == 0:  # root writes anywhere: the program runs as nobody, who may not
            os.chmod(folder, 0o755)
            as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        for target in (kept, os.path.join(locked, "new.ppm")):
            with self.subTest(target=target):
                code, out, err = run_without_x_args(["--capture", target, "--after", "5"],
                                                    as_user)
                self.assertEqual((code, out), (2, b""))
                self.assertEqual(err, PROGRAM + b"cannot write " + target.encode() + b": "
                                 + os.strerror(errno.EACCES).encode() + b"\n")
        self.assertEqual(os.listdir(locked), ["kept.ppm"])
        self.assertEqual(file_bytes(kept), b"kept")

    def test_closed_before_its_picture_leaves_the_folder_as_it_was(self):
        # None: no file there before. The file the picture would replace is never emptied.
        for before in (None, b"the user's own notes\n"):
            with self.subTest(before=before):
                folder = self.enterContext(tempfile.TemporaryDirectory())
                capture = os.path.join(folder, "notes.txt")
                if before is not None:
                    with open(capture, "wb") as f:
                        f.write(before)
                with DemoSession(BINARY, "capture-closed-early",
                                 ["--capture", capture, "--after", "100000000"]) as demo:
                    demo.wait_for_first_picture()
                    self.assertEqual(file_bytes(capture), before, "while the window is open")
                    demo.close()
                    self.assertEqual(demo.wait_exit(), 0)
                self.assertEqual(file_bytes(capture), before)
                self.assertEqual(os.listdir(folder), [] if before is None else ["notes.txt"])


def file_bytes(path):
    """The file's bytes, or None when there is none."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def run_without_x_args(args, prefix=()):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    done = subprocess.run([*prefix, BINARY, *args], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=60)
    check_no_sanitizer_report(done.stderr)
    return done.returncode, done.stdout, done.stderr


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
