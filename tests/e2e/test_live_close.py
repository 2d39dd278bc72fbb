"""Closing layout_explorer --view with unsaved edits, on a private Xvfb: the window manager's
close asks in a dialog, answered each way (Save writes the edit, Discard leaves the file as it
was, Cancel keeps the window editing until the next close); and a kill -9 after an edit, whose
edit the next view finds in the recovery file, restores with Ctrl+Shift+R and saves with Ctrl+S.

usage: test_live_close.py PATH_TO_layout_explorer [unittest args]
"""

import os
import shutil
import tempfile
import tomllib
import unittest

from harness import DemoSession, binary_from_argv, wait_until, world_to_pixel

# On the demo's floor (8 cells of 5), so that the top view maps the floor as the demo's does.
FIRST = ("# One wall.\n\n"
         "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n\n"
         "[[wall]]\ncentre = [-10, 10]\nsize = [10, 5]\n")
ADDED = [(10, -10), (10, 5)]  # where A adds a wall: free floor, clear of the balls
DIALOG = "Unsaved edits - walls.toml"
MESSAGE_BAND = (4, 480)  # in the band of the messages, over the status line along the bottom


class LiveClose(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="live_close_")
        self.layout = os.path.join(self.folder, "walls.toml")
        self.recovery = self.layout + ".recovery"

    def tearDown(self):
        shutil.rmtree(self.folder)

    def first_layout(self):
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        with open(self.layout, "w") as f:
            f.write(FIRST)

    def file_text(self):
        with open(self.layout) as f:
            return f.read()

    def walls(self):
        with open(self.layout, "rb") as f:
            return len(tomllib.load(f)["wall"])

    def view(self, name):
        return DemoSession(BINARY, name, args=["--view", self.layout])

    def start(self, view):
        view.wait_for_window("FK TEST - walls.toml")
        view.wait_for_picture(lambda image: image.kind(*world_to_pixel(-10, 10)) == "red",
                              "the first picture")
        view.focus()

    def add_wall(self, view, count):
        """Adds a wall with A at the count-th place of ADDED and waits for it to be planned."""
        view.pointer_to(*world_to_pixel(*ADDED[count - 1]))
        # FLTK may drop the pointer's move when a key comes in the same batch of events: the
        # move is read first.
        view.wait_for_redraws()
        view.xdotool("key", "a")
        line = b"-- edited in the window --"
        wait_until(lambda: view.output("stdout").count(line) >= count, f"edit number {count}")

    def kept_for_recovery(self):
        wait_until(lambda: os.path.exists(self.recovery), "the edits in the recovery file")

    def answer(self, view, key):
        """Closes the window as a window manager would and answers the dialog with the key."""
        view.close()
        view.answer_dialog(DIALOG, key)

    def test_the_close_asks_and_does_what_the_answer_says(self):
        # The key pressed in the dialog, and whether the file then holds the added wall. Cancel
        # keeps the window, where a second edit and a second close, discarding, follow.
        for key, saved in [("s", True), ("d", False), ("Escape", False)]:
            self.first_layout()
            with self.subTest(key), self.view("live-close-" + key) as view:
                self.start(view)
                self.add_wall(view, 1)
                self.kept_for_recovery()
                self.answer(view, key)
                if key == "Escape":
                    wait_until(lambda: view.top_level(DIALOG) is None, "the dialog to go")
                    view.wait_for_frames()  # the view goes on
                    self.assertTrue(os.path.exists(self.recovery))
                    view.focus()
                    self.add_wall(view, 2)
                    self.answer(view, "d")
                self.assertEqual(view.wait_exit(), 0)
                if saved:
                    self.assertEqual(self.walls(), 2)
                    self.assertTrue(self.file_text().startswith("# One wall.\n"))
                else:
                    self.assertEqual(self.file_text(), FIRST)
                self.assertFalse(os.path.exists(self.recovery))

    def test_edits_survive_a_kill_and_are_restored_by_their_key(self):
        self.first_layout()
        with self.view("live-close-killed") as view:
            self.start(view)
            self.add_wall(view, 1)
            self.kept_for_recovery()
            view.proc.kill()
            self.assertEqual(view.proc.wait(), -9)
        self.assertEqual(self.file_text(), FIRST)

        with self.view("live-close-recovered") as view:
            self.start(view)
            said = f"{self.recovery} holds edits not saved".encode()
            wait_until(lambda: said in view.output("stderr"), "the recovery file said on stderr")
            view.wait_for_picture(lambda image: image.kind(*MESSAGE_BAND) == "dark",
                                  "the recovery file said along the window's bottom")
            added = world_to_pixel(*ADDED[0])
            self.assertNotEqual(view.screenshot().kind(*added), "red")
            view.xdotool("key", "ctrl+shift+r")
            view.wait_for_picture(lambda image: image.kind(*added) == "red", "the recovered wall")
            view.xdotool("key", "ctrl+s")
            saved = f"saved {self.layout}".encode()
            wait_until(lambda: saved in view.output("stdout"), "the save")
            self.assertEqual(self.walls(), 2)
            self.assertFalse(os.path.exists(self.recovery))
            view.close()  # nothing unsaved: no question
            self.assertEqual(view.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
