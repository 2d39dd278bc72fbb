"""Wine's own processes of a prefix, ended after a test."""

import os
import signal
import subprocess


def end_wine_prefix(emulator):
    """Ends the Wine server of the emulator's prefix and every process of the prefix. Under
    emulation some of Wine's own processes outlive the server's end, asleep: they are killed."""
    server = [*emulator[:-1], "wineserver"]  # the same prefix and settings
    subprocess.run([*server, "-k"], capture_output=True, timeout=60)
    subprocess.run([*server, "-w"], capture_output=True, timeout=60)
    prefix = next(a for a in emulator if a.startswith("WINEPREFIX=")).encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if prefix in f.read().split(b"\0"):
                    os.kill(int(pid), signal.SIGKILL)
        except (OSError, ProcessLookupError):
            pass  # gone already, or not ours to read
