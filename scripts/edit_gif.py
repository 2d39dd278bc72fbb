#!/usr/bin/python3
"""The README's animated picture of editing in the live view: wall 0 of the demo's layout
dragged with the left button while the field is re-planned pass by pass, then released.

    PYTHONPATH=pylib /usr/bin/python3 scripts/edit_gif.py [--explorer PATH] [--out GIF]

Runs layout_explorer --view on a copy of examples/demo.toml on its own Xvfb, moves the pointer
in small steps and keeps a screenshot after each, and writes a GIF through ImageMagick.
"""
import argparse
import os
import shutil
import subprocess
import tempfile

from harness import DemoSession, world_to_pixel

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--explorer", default=os.path.join(ROOT, "build", "explorer",
                                                           "layout_explorer"))
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "images", "live-edit.gif"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        layout = os.path.join(folder, "demo.toml")
        shutil.copy(os.path.join(ROOT, "examples", "demo.toml"), layout)
        with DemoSession(os.path.abspath(args.explorer), "edit-gif",
                         args=["--view", layout]) as view:
            view.wait_for_window("FK TEST - demo.toml")
            grab = world_to_pixel(5, -2.5)  # wall 0, right of the start ball
            view.wait_for_picture(lambda image: image.kind(*grab) == "red", "wall 0")
            view.focus()
            view.xdotool("key", "n")  # the numbers off: the shading tells the change better
            view.wait_for_redraws()
            frames = [view.screenshot()]
            view.pointer_to(*grab)
            view.button_down(1)
            # Up past the start, back down to the goal's row, then left: the descent's valley
            # follows the wall.
            path = [(0, -1)] * 14 + [(0, 1)] * 28 + [(-1, 0)] * 12
            x, y = grab
            for dx, dz in path:
                x, y = x + dx * 6, y + dz * 6
                view.pointer_to(x, y)
                view.wait_for_redraws(1)
                frames.append(view.screenshot())
            view.button_up(1)
            view.wait_for_redraws()
            frames.append(view.screenshot())
            view.close()
            view.answer_dialog("Unsaved edits - demo.toml", "d")  # the drag is not saved
            view.wait_exit()
        names = []
        for k, image in enumerate(frames):
            name = os.path.join(folder, f"{k:04d}.ppm")
            with open(name, "wb") as f:
                f.write(b"P6 %d %d 255\n" % (image.width, image.height) + image.rgb)
            names.append(name)
        subprocess.run(["convert", "-delay", "8", *names[:-1], "-delay", "200", names[-1],
                        "-loop", "0", "-resize", "50%", "-layers", "Optimize", args.out],
                       check=True, timeout=300)
    print(args.out)


if __name__ == "__main__":
    main()
