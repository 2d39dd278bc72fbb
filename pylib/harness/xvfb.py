"""A private X server, and stopping a process that may not stop by itself."""

import os
import select
import subprocess
import time

from .waiting import TIMEOUT_S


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
