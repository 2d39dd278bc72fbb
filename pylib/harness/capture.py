"""A program run under gdb that stops once its --capture picture is written, so that a test can
take a screenshot of the same pass before the program ends."""

import os

from .waiting import wait_until


class CaptureStop:
    """Stops the program in the frame loop's check right after the pass that wrote the picture
    (the frame has been shown by then) until resume(); use as a context manager.

    with CaptureStop(folder) as stop:
        with DemoSession(binary, name, args, prefix=stop.prefix) as demo:
            demo.wait_for_window(); stop.wait(); shown = demo.screenshot(); stop.resume()
    """

    def __init__(self, folder):
        self.stopped, self.resumed, script = (os.path.join(folder, f) for f in
                                              ("stopped", "resume", "stop-after-capture.gdb"))
        with open(script, "w") as f:
            f.write(f"""set pagination off
break FrameCapture::taken if this->written_
run
shell touch {self.stopped}
shell while [ ! -e {self.resumed} ]; do sleep 0.05; done
delete
continue
""")
        self.prefix = ["gdb", "-q", "-batch", "-nx", "-x", script, "--args"]
        self.asan_options = None

    def __enter__(self):
        # LeakSanitizer does not run under a debugger; the leak check is the other tests' job.
        self.asan_options = os.environ.get("ASAN_OPTIONS")
        if self.asan_options:
            os.environ["ASAN_OPTIONS"] = self.asan_options.replace("detect_leaks=1",
                                                                   "detect_leaks=0")
        return self

    def __exit__(self, exc_type, exc, tb):
        if self.asan_options:
            os.environ["ASAN_OPTIONS"] = self.asan_options
        return False

    def wait(self, timeout=120):
        """Waits until the program has stopped after writing its picture."""
        wait_until(lambda: os.path.exists(self.stopped), "the picture to be written", timeout)

    def resume(self):
        """Lets the program end (gdb prints "exited normally" on its stdout)."""
        open(self.resumed, "w").close()
