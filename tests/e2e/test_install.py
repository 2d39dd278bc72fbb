"""The installed demo: `cmake --install` puts one program in <prefix>/bin, and it runs the same
from any folder, because it reads no files of its own and writes none."""

import os
import subprocess
import sys
import tempfile
import unittest

from harness import TIMEOUT_S, DemoSession
from test_console import expected_output


class Install(unittest.TestCase):
    def test_installed_demo_runs_from_an_unrelated_folder(self):
        with tempfile.TemporaryDirectory() as prefix, tempfile.TemporaryDirectory() as elsewhere:
            subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix],
                           check=True, capture_output=True, timeout=TIMEOUT_S)
            installed = os.path.join(prefix, "bin", "planning_demo")
            self.assertTrue(os.access(installed, os.X_OK), f"{installed} is not a program")

            here = os.getcwd()
            os.chdir(elsewhere)  # the demo inherits it as its working folder
            try:
                with DemoSession(installed, "install") as demo:
                    demo.wait_for_first_picture()
                    demo.close()
                    self.assertEqual(demo.wait_exit(), 0)
                    self.assertIsNotNone(expected_output().fullmatch(demo.output("stdout")))
            finally:
                os.chdir(here)
            self.assertEqual(os.listdir(elsewhere), [], "the demo left files behind")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_cmake BUILD_DIR [unittest args]")
    CMAKE, BUILD = sys.argv.pop(1), os.path.abspath(sys.argv.pop(1))
    unittest.main()
