"""Wine's own processes of a prefix, ended after a test."""

import os
import signal
import subprocess
import tempfile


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


def keep_wine_prefix_busy(emulator, seconds):
    """Starts a Windows program that waits, for at most `seconds`, in the emulator's prefix.

    Wine's own services and desktop end with the last program of their prefix and start again,
    one after another, with the next: where 32-bit Wine is emulated that costs many minutes a
    time. A program that waits keeps them, until end_wine_prefix ends it. It is the Windows
    command prompt reading a pipe that never ends: its read end is also open for writing.
    """
    fifo = os.path.join(tempfile.mkdtemp(prefix="wine-busy-"), "stdin")
    os.mkfifo(fifo)
    stdin = os.open(fifo, os.O_RDWR)
    try:
        subprocess.Popen(["timeout", str(seconds), *emulator, "cmd.exe"], stdin=stdin,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
    finally:
        os.close(stdin)
        os.unlink(fifo)
        os.rmdir(os.path.dirname(fifo))
