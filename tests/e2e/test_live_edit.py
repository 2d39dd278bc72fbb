"""Editing in layout_explorer --view on a private Xvfb: a wall dragged with the left button and
saved with Ctrl+S, read back from the file; Ctrl+wheel turning the selected wall; Ctrl+Z undoing
the edits, saved and read back to the file's first layout; the user's first bytes kept as .bak.
A cost zone added with Shift+A, its cost stepped with + = and -, its tint shown and hidden with
Z and the cost layer with K, saved and read back.

usage: test_live_edit.py PATH_TO_layout_explorer [unittest args]
"""

import math
import os
import shutil
import subprocess
import tempfile
import tomllib
import unittest

from harness import TIMEOUT_S, DemoSession, binary_from_argv, wait_until, world_to_pixel

# On the demo's floor (8 cells of 5), so that the top view maps the floor as the demo's does.
FIRST = ("# A wall to drag about.\n\n"
         "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n\n"
         "[[wall]]\ncentre = [-10, 10]\nsize = [10, 5]\n")
MOVE_WORLD = 20.0  # the drag, along x, on the wall's top face
STEPS = 10


def theta_pixels(image):
    """The pixels of Theta*'s path colour (0xf06292), as the view draws its line."""
    return [(x, y) for y in range(0, image.height, 2) for x in range(image.width)
            if abs(image.rgb[(y * image.width + x) * 3] - 0xf0) <= 24
            and abs(image.rgb[(y * image.width + x) * 3 + 1] - 0x62) <= 24
            and abs(image.rgb[(y * image.width + x) * 3 + 2] - 0x92) <= 24]


class LiveEdit(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="live_edit_")
        self.layout = os.path.join(self.folder, "walls.toml")
        with open(self.layout, "w") as f:
            f.write(FIRST)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def read_back(self):
        """The file as the reader takes it (exit 0 of the headless run) and as TOML."""
        done = subprocess.run([BINARY, self.layout], capture_output=True, timeout=TIMEOUT_S)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        with open(self.layout, "rb") as f:
            return tomllib.load(f)

    def saved(self, view, count):
        line = f"saved {self.layout}".encode()
        wait_until(lambda: view.output("stdout").count(line) >= count, f"save number {count}")

    def edits_reported(self, view, count):
        line = b"-- edited in the window --"
        wait_until(lambda: view.output("stdout").count(line) >= count,
                   f"{count} edits planned and reported")

    def test_drag_turn_save_undo_save(self):
        self.drag_turn_save_undo_save(focused=True)

    def test_drag_turn_save_undo_save_with_the_focus_following_the_pointer(self):
        # As with no window manager: the keys go to the 3D view under the pointer, and their
        # releases to no widget of the program.
        self.drag_turn_save_undo_save(focused=False)

    def drag_turn_save_undo_save(self, focused):
        name = "live-edit" if focused else "live-edit-pointer"
        with DemoSession(BINARY, name, args=["--view", self.layout]) as view:
            view.wait_for_window("FK TEST - walls.toml")
            wall = world_to_pixel(-10, 10)
            view.wait_for_picture(lambda image: image.kind(*wall) == "red", "the wall")
            if focused:
                view.focus()
            else:
                view.focus_follows_pointer()

            # The top face lies 2.5 above the floor, nearer the camera: a unit of it covers
            # 60 / 57.5 of the floor's pixels.
            per_unit = (world_to_pixel(1, 0)[0] - world_to_pixel(0, 0)[0]) * 60 / 57.5
            view.pointer_to(*wall)
            view.button_down(1)
            for step in range(1, STEPS + 1):
                view.pointer_to(wall[0] + per_unit * MOVE_WORLD * step / STEPS, wall[1])
            moved = world_to_pixel(-10 + MOVE_WORLD, 10)
            view.wait_for_picture(lambda image: image.kind(*moved) == "red"
                                  and image.kind(*wall) != "red", "the wall following the pointer")
            view.button_up(1)
            self.edits_reported(view, 1)
            view.xdotool("key", "ctrl+s")
            self.saved(view, 1)
            [moved_wall] = self.read_back()["wall"]
            self.assertAlmostEqual(moved_wall["centre"][0], -10 + MOVE_WORLD, delta=0.3)
            self.assertAlmostEqual(moved_wall["centre"][1], 10, delta=0.3)
            with open(self.layout) as f:
                self.assertTrue(f.read().startswith("# A wall to drag about.\n"))
            with open(self.layout + ".bak") as f:
                self.assertEqual(f.read(), FIRST)

            # The wall stays selected: a notch of Ctrl + wheel turns it and does not zoom. A
            # zoom would bring the floor's edge (at 490 pixels) over this pixel beyond it.
            beyond = (world_to_pixel(20, 0)[0] + 6, world_to_pixel(20, -10)[1])
            outside = view.screenshot().kind(*beyond)
            view.key_down("ctrl")
            view.click(4)
            view.key_up("ctrl")
            self.edits_reported(view, 2)
            view.xdotool("key", "ctrl+s")
            self.saved(view, 2)
            [turned] = self.read_back()["wall"]
            self.assertEqual(turned["turn"], 15)
            view.wait_for_redraws()
            self.assertEqual(view.screenshot().kind(*beyond), outside, "the wheel zoomed")

            # Undo both: a whole drag is one step. The file then holds the first layout. Each
            # undo is waited for: two read in one pass are planned, and reported, once.
            for reported in (3, 4):
                view.xdotool("key", "ctrl+z")
                self.edits_reported(view, reported)
            view.xdotool("key", "ctrl+s")
            self.saved(view, 3)
            back = self.read_back()
            self.assertEqual(back["wall"], [{"centre": [-10, 10], "size": [10, 5]}])
            self.assertEqual((back["start"], back["goal"]), ([-17.5, -17.5], [17.5, 17.5]))
            with open(self.layout + ".bak") as f:
                self.assertEqual(f.read(), FIRST, "the user's own bytes, kept once")
            self.assertNotIn(b"read again", view.output("stdout"),
                             "the view's own saves are not read back in")
            view.check_running()
            view.close()
            self.assertEqual(view.wait_exit(), 0)

    def test_a_wall_dragged_on_a_large_grid_moves_with_its_field_pass_by_pass(self):
        # The same wall on 1024 cells a side: each step of the drag shows the wall where the
        # pointer took it and, where it was, the field's shading instead of its blocked cells.
        with open(self.layout, "w") as f:
            f.write(FIRST + "\n[grid]\ncells = 1024\ncell_size = 0.0390625\n")
        with DemoSession(BINARY, "live-edit-large", args=["--view", self.layout]) as view:
            view.wait_for_window("FK TEST - walls.toml")
            wall = world_to_pixel(-10, 10)
            view.wait_for_picture(lambda image: image.kind(*wall) == "red", "the wall")
            view.focus()

            def teal(rgb):  # the field's shading, neither the floor nor a blocked cell
                return rgb[2] >= rgb[0] + 8 and max(rgb) > 100

            per_unit = (world_to_pixel(1, 0)[0] - world_to_pixel(0, 0)[0]) * 60 / 57.5
            view.pointer_to(*wall)
            view.button_down(1)
            for step in range(1, STEPS + 1):
                view.pointer_to(wall[0] + per_unit * MOVE_WORLD * step / STEPS, wall[1])
                centre = -10 + MOVE_WORLD * step / STEPS
                top = (wall[0] + per_unit * MOVE_WORLD * step / STEPS, wall[1])
                # On the floor within the wall's left end before this step and off it after,
                # seen past the wall's side from the camera above the floor's centre, and off
                # the guide's lines (every 2.5 units here).
                left = world_to_pixel(centre - 6.3, 11)
                view.wait_for_picture(
                    lambda image: image.kind(*top) == "red" and teal(image.pixel(*left)),
                    f"step {step}: the wall moved on and the field shaded where it was")
            # Too large to search in a pass, the searches run beside the passes: the path
            # followed (Theta*'s, pink) stays drawn while the wall is held.
            view.wait_for_picture(lambda image: len(theta_pixels(image)) >= 40,
                                  "the searched path drawn during the drag")
            view.button_up(1)
            self.edits_reported(view, 1)
            view.close()
            view.answer_dialog("Unsaved edits - walls.toml", "d")
            self.assertEqual(view.wait_exit(), 0)

    def test_zone_added_stepped_shown_and_saved(self):
        with DemoSession(BINARY, "live-zone", args=["--view", self.layout]) as view:
            view.wait_for_window("FK TEST - walls.toml")
            view.wait_for_picture(lambda image: image.kind(*world_to_pixel(-10, 10)) == "red",
                                  "the wall")
            view.focus()
            # Off the cell's number, which the overlay writes at its centre.
            inside = world_to_pixel(11.5, -11.5)
            plain = world_to_pixel(-16, -6)
            bare = view.screenshot().pixel(*inside)
            view.pointer_to(*world_to_pixel(10, -10))
            view.wait_for_redraws()  # the pointer's move read before the key
            view.xdotool("key", "shift+a")
            self.edits_reported(view, 1)
            # '+' is typed with Shift on most keyboards, '=' is the same key without it.
            for reported, key in ((2, "plus"), (3, "equal"), (4, "minus")):
                view.xdotool("key", key)
                self.edits_reported(view, reported)
            view.wait_for_picture(lambda image: image.pixel(*inside) != bare, "the zone's tint")
            view.wait_for_redraws()
            tinted = view.screenshot().pixel(*inside)
            red, green, blue = tinted
            self.assertTrue(red > green > blue, f"{tinted} is not a brown tint")
            view.xdotool("key", "z")
            view.wait_for_picture(lambda image: image.pixel(*inside) != tinted, "the tint hidden")
            view.xdotool("key", "z")
            view.wait_for_picture(lambda image: image.pixel(*inside) == tinted, "the tint again")
            # The cost layer: a plain cell of cost 1 in its own pale colour (the field is drawn
            # unlit, texel for pixel).
            view.xdotool("key", "k")
            view.wait_for_picture(lambda image: image.pixel(*plain) == (0xf1, 0xec, 0xe2),
                                  "the cost layer")

            view.xdotool("key", "ctrl+s")
            self.saved(view, 1)
            [zone] = self.read_back()["zone"]
            self.assertEqual(zone["cost"], 10)  # 5, then 10, 20 and back to 10
            self.assertEqual(zone["size"], [20, 20])  # four cells a side
            self.assertAlmostEqual(zone["centre"][0], 10, delta=0.3)
            self.assertAlmostEqual(zone["centre"][1], -10, delta=0.3)
            view.check_running()
            view.close()
            self.assertEqual(view.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
