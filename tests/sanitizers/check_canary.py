"""Shows that the sanitized build catches what it is there for: the canary commits each kind of
fault in turn under the test environment's sanitizer options, and each run must end with exit code
86 and a report that the end-to-end harness recognises, while a clean run must end with 0."""

import os
import subprocess
import sys
import unittest

from harness import check_no_sanitizer_report

SANITIZER_EXIT_CODE = 86  # set by ASAN_OPTIONS and UBSAN_OPTIONS in tests/CMakeLists.txt


def run(*args):
    done = subprocess.run([CANARY, *args], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    return done.returncode, done.stderr


class Canary(unittest.TestCase):
    def test_each_kind_of_fault_is_reported_and_fails(self):
        for fault, words in [("leak", b"ERROR: LeakSanitizer: detected memory leaks"),
                             ("use-after-free", b"ERROR: AddressSanitizer: heap-use-after-free"),
                             ("overflow", b"runtime error: signed integer overflow")]:
            with self.subTest(fault):
                code, err = run(fault)
                self.assertEqual(code, SANITIZER_EXIT_CODE, err.decode(errors="replace"))
                self.assertIn(words, err)
                with self.assertRaises(AssertionError):
                    check_no_sanitizer_report(err)

    def test_clean_run_passes(self):
        code, err = run()
        self.assertEqual(code, 0, err.decode(errors="replace"))
        check_no_sanitizer_report(err)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_sanitizer_canary [unittest args]")
    CANARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
