"""The Windows build's programs under Wine on the private Xvfb: a session that knows when a pass
of the program has read its input, captures compared with the Linux build's, and Wine's own
processes of a prefix ended after a test.

EMULATOR is the command that runs a Windows program here (env WINEPREFIX=... wine). Where
32-bit Wine is emulated (WINE_EMULATED=1) the sessions of a test program share one Wine server,
whose start-up is slow; the test program ends it when done, unless another follows that takes
it over (WINE_SERVER_HANDED_ON=1).
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, protocol

from .session import DemoSession, artifacts_dir
from .waiting import wait_until

EMULATED = os.environ.get("WINE_EMULATED") == "1"
HANDED_ON = os.environ.get("WINE_SERVER_HANDED_ON") == "1"
# Starting a program and ending it: over a minute each where 32-bit Wine is emulated, several
# on a busy machine.
WINE_TIMEOUT_S = 600
# The first program of a new Wine server waits for Wine's own start-up (wineboot --init): the
# services, device, plug-and-play and desktop processes, started one after another. Where
# 32-bit Wine is emulated each of them takes a minute or more of a core to load, so the window
# may come after ten minutes or more.
START_TIMEOUT_S = 1500 if EMULATED else WINE_TIMEOUT_S
# A Windows capture and the Linux one of the same pass: a pixel differs when some channel does
# by more than this.
TOLERANCE_LEVELS = 8

# The one line of a report that differs from run to run.
TIMING = re.compile(rb"(Used time to create the distance map: )\d+")


def run_through_files(command, cwd, timeout):
    """Runs a program and returns its exit code, stdout and stderr. The output goes through
    files: Wine's own processes, which outlive the program, would hold pipes open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(command, cwd=cwd, stdout=out, stderr=err, timeout=timeout,
                              stdin=subprocess.DEVNULL).returncode
        out.seek(0)
        err.seek(0)
        return code, out.read(), err.read()


def report_as_linux(out):
    """A report with Windows' line ends made Linux's and the timing's number left out."""
    return TIMING.sub(rb"\1N", out.replace(b"\r\n", b"\n"))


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


def wine_test_arguments(programs):
    """What a Wine test script is given: WINDOWS_PROGRAM LINUX_PROGRAM EMULATOR... [-- unittest
    arguments], `programs` naming the first two in its usage line. Returns the two programs and
    the emulator, and leaves the unittest arguments in sys.argv."""
    if len(sys.argv) < 4:
        sys.exit(f"usage: {sys.argv[0]} {programs} EMULATOR... [-- unittest args]")
    binary, linux_binary, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    split = rest.index("--") if "--" in rest else len(rest)
    sys.argv[1:] = rest[split + 1:]
    return binary, linux_binary, rest[:split]


def end_shared_wine_server(emulator):
    """At the end of a test program: ends the Wine server unless the next test takes it over."""
    if not HANDED_ON:
        end_wine_prefix(emulator)


class WineSession(DemoSession):
    """A DemoSession whose program runs under Wine; it ends every process of the Wine prefix
    when done, so the next session starts its own on its own display. Where Wine is emulated,
    the sessions share one Wine server, ended by end_shared_wine_server."""

    def __init__(self, binary, emulator, name, args=()):
        super().__init__(binary, name, args, prefix=emulator)
        self.emulator = emulator

    def wait_for_window(self, title="FK TEST", interval=0.05, timeout=START_TIMEOUT_S):
        started = time.monotonic()
        window = super().wait_for_window(title, interval, timeout)
        print(f"\n{self.dir}: the window after {time.monotonic() - started:.0f} s",
              file=sys.stderr)
        return window

    def wait_exit(self, timeout=WINE_TIMEOUT_S):
        return super().wait_exit(timeout)

    def _tear_down(self):
        super()._tear_down()
        if not EMULATED:
            end_wine_prefix(self.emulator)

    def wait_for_pass(self, other=None):
        """Waits until a pass of the program has read every X event sent before this call;
        other(event) is called for each other X event read meanwhile.

        The picture cannot tell (Wine shows the view black), so a window manager's ping
        (_NET_WM_PING) is sent: Wine answers it in the thread's message pump, the pass's
        Fl::check, after the events queued before it, and the pass's update follows.
        """
        self.ping_serial = getattr(self, "ping_serial", 0) + 1
        serial, ping = self.ping_serial, self.x.intern_atom("_NET_WM_PING")
        root = self.x.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)  # the answer goes to root
        self.window.send_event(protocol.event.ClientMessage(
            window=self.window, client_type=self.x.intern_atom("WM_PROTOCOLS"),
            data=(32, [ping, serial, self.window.id, 0, 0])), event_mask=X.NoEventMask)
        self.x.sync()

        def answered():
            self.check_running()
            while self.x.pending_events():
                event = self.x.next_event()
                if event.type == X.ClientMessage and list(event.data[1][:2]) == [ping, serial]:
                    return True
                if other is not None:
                    other(event)
            return False

        wait_until(answered, "the program to answer a ping")


def check_capture_as_linux(linux, windows, what, most_pixels):
    """Fails when more than most_pixels of the Windows capture differ from the Linux one by
    more than TOLERANCE_LEVELS, keeping both pictures; says how many do."""
    if (windows.width, windows.height) != (linux.width, linux.height):
        raise AssertionError(f"{what}: {windows.width} x {windows.height} pixels, not "
                             f"{linux.width} x {linux.height} as on Linux")
    differ = linux.pixels_apart(windows, TOLERANCE_LEVELS)
    print(f"\n{what}: {differ} pixels differ from Linux by more than {TOLERANCE_LEVELS} levels",
          file=sys.stderr)
    if differ > most_pixels:
        kept = artifacts_dir(what.replace(" ", "-"))
        linux.save_png(os.path.join(kept, "linux.png"))
        windows.save_png(os.path.join(kept, "windows.png"))
        raise AssertionError(f"{what}: {differ} pixels differ from the Linux capture, more than "
                             f"{most_pixels} (both kept in {kept})")
