"""The Windows zip, made by cpack from the built tree and unpacked into a fresh folder as a user
unpacks it: its programs, examples and README, and the explorer planning an example from there
under Wine as the Linux build plans it.

    test_wine_zip.py PATH_TO_cpack BUILD_DIR LINUX_layout_explorer EMULATOR... [-- unittest args]
"""

import filecmp
import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

from harness import end_wine_prefix, report_as_linux, run_through_files

EXAMPLES = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
RUN_TIMEOUT_S = 600  # a program under Wine, with Wine's own start-up, on a busy machine


class WindowsZip(unittest.TestCase):
    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory(prefix="wine-zip-"))

    def test_unpacked_zip_plans_an_example_as_linux_does(self):
        made = os.path.join(self.folder, "cpack")
        subprocess.run([CPACK, "-G", "ZIP", "-B", made, "--config",
                        os.path.join(BUILD, "CPackConfig.cmake")],
                       check=True, capture_output=True, timeout=RUN_TIMEOUT_S)
        zips = glob.glob(os.path.join(made, "*.zip"))
        self.assertEqual(len(zips), 1, f"cpack made {zips}, not one zip")

        unpacked = os.path.join(self.folder, "unpacked")
        with zipfile.ZipFile(zips[0]) as archive:
            archive.extractall(unpacked)
        # One folder, named as the zip, holding the programs with the examples beside them.
        top = os.path.basename(zips[0])[:-len(".zip")]
        self.assertEqual(os.listdir(unpacked), [top])
        here = os.path.join(unpacked, top)
        self.assertEqual(sorted(os.listdir(here)),
                         ["README.txt", "examples", "layout_explorer.exe", "planning_demo.exe"])
        names = sorted(n for n in os.listdir(EXAMPLES) if n.endswith(".toml"))
        self.assertEqual(sorted(os.listdir(os.path.join(here, "examples"))), names)
        for name in names:
            self.assertTrue(filecmp.cmp(os.path.join(here, "examples", name),
                                        os.path.join(EXAMPLES, name), False), name)
        with open(os.path.join(here, "README.txt"), "rb") as f:
            readme = f.read()
        self.assertIn(b"layout_explorer.exe", readme)
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"),
                         "the README's lines end with CR LF, for Windows' editors")

        layout = "examples\\u-trap.toml"
        try:
            code, out, err = run_through_files([*EMULATOR, "layout_explorer.exe", layout], here,
                                               RUN_TIMEOUT_S)
        finally:
            end_wine_prefix(EMULATOR)
        self.assertEqual(code, 0, err.decode(errors="replace"))
        linux_code, linux_out, _ = run_through_files([LINUX_EXPLORER, "examples/u-trap.toml"],
                                                     here, RUN_TIMEOUT_S)
        self.assertEqual(linux_code, 0)
        self.assertIn(b"descent: ", linux_out)
        self.assertEqual(report_as_linux(out).decode(), report_as_linux(linux_out).decode())


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_cpack BUILD_DIR LINUX_layout_explorer "
                 "EMULATOR... [-- unittest args]")
    CPACK, BUILD, LINUX_EXPLORER = (os.path.abspath(a) for a in sys.argv[1:4])
    rest = sys.argv[4:]
    split = rest.index("--") if "--" in rest else len(rest)
    EMULATOR = rest[:split]
    sys.argv[1:] = rest[split + 1:]
    unittest.main()
