"""layout_explorer --view as a desktop editor, on a private Xvfb: a new layout started on a path
with no file; Ctrl+O and Ctrl+N with unsaved edits, asked and answered; Ctrl+Shift+S saving
under a new name, read back, the title following each file. The file chooser is answered from
a file (LAYOUT_EXPLORER_PATH_ANSWERS). A drag saved with short numbers; the picture key's PNG
read back; the window resized taller than wide, its picture still framing the floor.

usage: test_live_files.py PATH_TO_layout_explorer [unittest args]
"""

import math
import os
import re
import shutil
import tempfile
import tomllib
import unittest

from harness import (PIXELS_PER_UNIT, DemoSession, Image, binary_from_argv, wait_until,
                     world_to_pixel)

# On the demo's floor (8 cells of 5), so that the top view maps the floor as the demo's does.
FIRST = ("# One wall.\n\n"
         "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n\n"
         "[[wall]]\ncentre = [-10, 10]\nsize = [10, 5]\n")
OTHER = ("start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n\n"
         "[[wall]]\ncentre = [10, -10]\nsize = [10, 5]\n")
ADDED = (10, 5)  # where A adds a wall: free floor, clear of the balls
DIALOG = "Unsaved edits - {}"


class LiveFiles(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="live_files_")
        self.answers = os.path.join(self.folder, "answers")
        os.environ["LAYOUT_EXPLORER_PATH_ANSWERS"] = self.answers

    def tearDown(self):
        del os.environ["LAYOUT_EXPLORER_PATH_ANSWERS"]
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def answer_chooser(self, name):
        with open(self.answers, "w") as f:
            f.write(self.path(name) + "\n")

    def walls(self, name):
        with open(self.path(name), "rb") as f:
            return tomllib.load(f).get("wall", [])

    def wait_for_title(self, view, name):
        view.wait_for_window("FK TEST - " + name)

    def add_wall(self, view, count):
        view.pointer_to(*world_to_pixel(*ADDED))
        view.wait_for_redraws()  # the pointer's move read before the key
        view.xdotool("key", "a")
        line = b"-- edited in the window --"
        wait_until(lambda: view.output("stdout").count(line) >= count, f"edit number {count}")

    def test_new_open_and_save_as_ask_about_unsaved_edits(self):
        start = self.path("start.toml")
        with DemoSession(BINARY, "live-files-switch", args=["--view", start]) as view:
            # No file: a new layout, said on stderr, written only by a save.
            self.wait_for_title(view, "start.toml")
            view.focus()
            said = f"{start} does not exist: a new layout".encode()
            wait_until(lambda: said in view.output("stderr"), "the new layout said")
            self.assertFalse(os.path.exists(start))
            self.add_wall(view, 1)

            # Ctrl+O with the edit unsaved: asked; Cancel keeps the window on its layout, the
            # chooser not asked (its answer still waits in the file).
            with open(self.path("other.toml"), "w") as f:
                f.write(OTHER)
            self.answer_chooser("other.toml")
            view.xdotool("key", "ctrl+o")
            view.answer_dialog(DIALOG.format("start.toml"), "Escape")
            wait_until(lambda: view.top_level(DIALOG.format("start.toml")) is None,
                       "the dialog to go")
            view.wait_for_frames()
            self.assertIsNotNone(view.top_level("FK TEST - start.toml"))
            self.assertFalse(os.path.exists(start))
            # Again, answered Save: the edit is written, then the other layout shown.
            view.focus()
            view.xdotool("key", "ctrl+o")
            view.answer_dialog(DIALOG.format("start.toml"), "s")
            self.wait_for_title(view, "other.toml")
            self.assertEqual(len(self.walls("start.toml")), 1)
            other_wall = world_to_pixel(10, -10)
            view.wait_for_picture(lambda image: image.kind(*other_wall) == "red", "its wall")

            # Ctrl+N with an unsaved edit, answered Discard: the other file stays as it was, and
            # the new layout is not written until saved.
            view.focus()
            self.add_wall(view, 2)
            self.answer_chooser("fresh.toml")
            view.xdotool("key", "ctrl+n")
            view.answer_dialog(DIALOG.format("other.toml"), "d")
            self.wait_for_title(view, "fresh.toml")
            with open(self.path("other.toml")) as f:
                self.assertEqual(f.read(), OTHER)
            self.assertFalse(os.path.exists(self.path("fresh.toml")))

            # Ctrl+Shift+S: the window's layout under a new name, and the view goes on there.
            view.focus()
            self.add_wall(view, 3)
            self.answer_chooser("saved.toml")
            view.xdotool("key", "ctrl+shift+s")
            self.wait_for_title(view, "saved.toml")
            self.assertEqual(len(self.walls("saved.toml")), 1)
            self.assertFalse(os.path.exists(self.path("fresh.toml")))
            view.close()  # nothing unsaved: no question
            self.assertEqual(view.wait_exit(), 0)

    def test_a_drag_saves_short_numbers_and_the_picture_keeps_the_floor_framed(self):
        layout = self.path("walls.toml")
        with open(layout, "w") as f:
            f.write(FIRST)
        with DemoSession(BINARY, "live-files-picture", args=["--view", layout]) as view:
            self.wait_for_title(view, "walls.toml")
            wall = world_to_pixel(-10, 10)
            view.wait_for_picture(lambda image: image.kind(*wall) == "red", "the wall")
            view.focus()
            # The status line along the bottom, dark under the floor's edge.
            self.assertEqual(view.screenshot().kind(256, 510), "dark")

            # A drag by an odd amount on the wall's top face (60 / 57.5 of the floor's pixels
            # a unit), saved: the numbers written are the quarter cells', short.
            per_unit = PIXELS_PER_UNIT * 60 / 57.5
            view.pointer_to(*wall)
            view.button_down(1)
            for step in range(1, 6):
                view.pointer_to(wall[0] + per_unit * 7.3 * step / 5, wall[1] + per_unit * 0.4)
            moved = world_to_pixel(-10 + 7.5, 10)
            view.wait_for_picture(lambda image: image.kind(*moved) == "red", "the wall dragged")
            view.button_up(1)
            wait_until(lambda: b"-- edited in the window --" in view.output("stdout"), "the edit")
            view.xdotool("key", "ctrl+s")
            wait_until(lambda: f"saved {layout}".encode() in view.output("stdout"), "the save")
            with open(layout) as f:
                text = f.read()
            numbers = re.findall(r"-?[0-9][0-9.e+-]*", text.split("[[wall]]")[1])
            self.assertTrue(all(re.fullmatch(r"-?[0-9]+(\.[0-9]{1,2})?", n) for n in numbers),
                            text)
            [saved] = self.walls("walls.toml")
            self.assertEqual(saved["centre"], [-2.5, 10])

            # The picture key: NAME-1.png beside the layout, the window's picture.
            view.xdotool("key", "F12")
            picture = self.path("walls-1.png")
            wait_until(lambda: f"picture written to {picture}".encode() in view.output("stdout"),
                       "the picture said")
            image = Image.read_png(picture)
            self.assertEqual((image.width, image.height), (512, 512))
            self.assertEqual(image.kind(*world_to_pixel(-2.5, 10)), "red")
            self.assertEqual(image.kind(256, 510), "dark")

            # Taller than wide: the floor still fits across, the wall where that scale puts it.
            view.xdotool("windowsize", str(view.window.id), "400", "700")
            across = 200 / (60 * math.tan(math.radians(20)))  # pixels a unit
            tall_wall = (200 - 2.5 * across, 350 + 10 * across)
            view.wait_for_picture(lambda image: image.width == 400 and image.height == 700
                                  and image.kind(*tall_wall) == "red", "the resized view")
            view.xdotool("key", "p")
            picture = self.path("walls-2.png")
            wait_until(lambda: f"picture written to {picture}".encode() in view.output("stdout"),
                       "the second picture said")
            image = Image.read_png(picture)
            self.assertEqual((image.width, image.height), (400, 700))
            self.assertEqual(image.kind(*tall_wall), "red")
            # Beyond the floor's sides, the background, between the guide's lines.
            for x in (3, 396):
                self.assertEqual(image.kind(x, 350 + 2.5 * across), "grey", x)
            view.close()
            self.assertEqual(view.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
