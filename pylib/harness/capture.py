"""A program run under gdb that stops once it has written a picture of its window, so that a test
can take a screenshot of the same pass while it waits."""

import os

from .waiting import wait_until


# Where the frame loop learns that a picture was written, after the pass that drew it has shown
# its frame: the --capture picture, and the picture key's PNG.
AFTER_CAPTURE = "FrameCapture::taken if this->written_"
AFTER_PICTURE_KEY = "LivePass::pictureWritten"


class CaptureStop:
    """Stops the program at a breakpoint that follows a picture's writing (the frame has been
    shown by then) until resume(); use as a context manager.

    with CaptureStop(folder) as stop:
        with DemoSession(binary, name, args, prefix=stop.prefix) as demo:
            demo.wait_for_window(); stop.wait(); shown = demo.screenshot(); stop.resume()
    """

    def __init__(self, folder, breakpoint=AFTER_CAPTURE):
        self.stopped, self.resumed, script = (os.path.join(folder, f) for f in
                                              ("stopped", "resume", "stop-after-capture.gdb"))
        with open(script, "w") as f:
            f.write(f"""set pagination off
break {breakpoint}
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
        """Lets the program go on (gdb prints "exited normally" on its stdout when it ends)."""
        open(self.resumed, "w").close()
