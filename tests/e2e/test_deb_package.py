"""The Debian package, made by cpack from the built tree, installed with apt-get as a user
installs it, used, and purged: it must leave the machine as it was.

    test_deb_package.py PATH_TO_cpack BUILD_DIR PATH_TO_BUILT_layout_explorer [unittest args]

Installing takes root and apt-get; without them, or with the package already installed (the
test would take it away), the test is skipped and says why.
"""

import configparser
import filecmp
import glob
import io
import os
import re
import shlex
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

from harness import DemoSession

EXAMPLES = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
SHARE = "/usr/share"
DESKTOP_ENTRY = f"{SHARE}/applications/layout_explorer.desktop"
INSTALLED_EXAMPLES = f"{SHARE}/fk-planning-demo/examples"
TIMING = re.compile(rb"(Used time to create the distance map: )\d+")
# apt-get as a script runs it: no questions, and a lock held by another program waited for.
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120"]
APT_ENV = {**os.environ, "DEBIAN_FRONTEND": "noninteractive"}
COMMAND_TIMEOUT_S = 240
SKIPPED = 77  # the exit code that tells CTest the test was skipped


def run(command, **kwargs):
    """Runs a command that must succeed; a failure says what the command said."""
    result = subprocess.run(command, capture_output=True, timeout=COMMAND_TIMEOUT_S, **kwargs)
    if result.returncode != 0:
        said = result.stdout + result.stderr
        raise AssertionError(f"{shlex.join(command)} failed with exit code {result.returncode}:\n"
                             + (said if isinstance(said, str) else said.decode(errors="replace")))
    return result


def package_state(name):
    """dpkg's state of a package: "installed", "config-files", ... or "not-installed"."""
    result = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", name],
                            capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else "not-installed"


def installed_packages():
    listed = run(["dpkg-query", "-W", "-f=${binary:Package} ${db:Status-Status}\n"],
                 text=True).stdout
    return {line.split()[0] for line in listed.splitlines() if line.endswith(" installed")}


def report(explorer, layout, cwd):
    """The explorer's headless report on a layout; only the timing line's number may differ."""
    result = subprocess.run([explorer, layout], cwd=cwd, capture_output=True, timeout=60)
    return result.returncode, TIMING.sub(rb"\1N", result.stdout), result.stderr


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("installing a package takes root; run the tests as root")
        if not (shutil.which("apt-get") and shutil.which("dpkg-deb")):
            raise unittest.SkipTest("apt-get and dpkg are needed to install the package")
        # apt's download user reads the package from here.
        cls.folder = tempfile.mkdtemp(prefix="deb-package-")
        os.chmod(cls.folder, 0o755)
        run([CPACK, "-G", "DEB", "-B", cls.folder, "--config",
             os.path.join(BUILD, "CPackConfig.cmake")])
        found = glob.glob(os.path.join(cls.folder, "*.deb"))
        if len(found) != 1:
            raise AssertionError(f"cpack made {found}, not one .deb")
        cls.deb = found[0]
        cls.name = run(["dpkg-deb", "-f", cls.deb, "Package"], text=True).stdout.strip()
        state = package_state(cls.name)
        if state != "not-installed":
            raise unittest.SkipTest(f"{cls.name} is here already ({state}); the test would "
                                    "remove it")

    @classmethod
    def tearDownClass(cls):
        if hasattr(cls, "folder"):
            shutil.rmtree(cls.folder, ignore_errors=True)

    def test_installs_runs_and_purges_without_a_trace(self):
        # Every path the package holds, and whether it was there before (shared folders are).
        content = run(["dpkg-deb", "--fsys-tarfile", self.deb]).stdout
        with tarfile.open(fileobj=io.BytesIO(content)) as tar:
            paths = {os.path.normpath("/" + name) for name in tar.getnames()}
        existed = {path: os.path.lexists(path) for path in paths}

        before = installed_packages()

        try:
            run([*APT, "install", "--no-install-recommends", self.deb], env=APT_ENV)
            # Its dependencies are Debian's packages of the libraries the build linked, all here
            # already: apt installed the package alone.
            self.assertEqual(installed_packages() - before, {self.name})
            owned = run(["dpkg", "-L", self.name], text=True).stdout.split("\n")
            owned = {os.path.normpath(p) for p in owned if p.startswith("/")}
            self.assertEqual(owned, set(existed), "dpkg lists other files than the package's")
            self.check_installed()
        finally:
            run([*APT, "purge", self.name], env=APT_ENV)  # also after a half-done install

        self.assertEqual(package_state(self.name), "not-installed")
        self.assertEqual(installed_packages(), before)
        left = sorted(p for p, was in existed.items() if os.path.lexists(p) != was)
        self.assertEqual(left, [], "the purge left the machine otherwise than it was")

    def check_installed(self):
        for program in ("planning_demo", "layout_explorer"):
            self.assertEqual(shutil.which(program), f"/usr/bin/{program}")

        # Every example, as in the source tree; each planned as the built program plans it.
        names = sorted(n for n in os.listdir(EXAMPLES) if n.endswith(".toml"))
        self.assertEqual(sorted(os.listdir(INSTALLED_EXAMPLES)), names)
        with tempfile.TemporaryDirectory() as elsewhere:
            for name in names:
                with self.subTest(example=name):
                    installed = os.path.join(INSTALLED_EXAMPLES, name)
                    self.assertTrue(filecmp.cmp(installed, os.path.join(EXAMPLES, name), False))
                    code, out, err = report("/usr/bin/layout_explorer", installed, elsewhere)
                    self.assertEqual(code, 0, err.decode(errors="replace"))
                    self.assertIn(b"descent: ", out)
                    self.assertEqual(out, report(BUILT_EXPLORER, installed, elsewhere)[1])
            self.assertEqual(os.listdir(elsewhere), [], "the explorer left files behind")

        # The menu entry: its icon is installed, it takes TOML, and its command, as a desktop
        # runs it on a layout, opens the installed explorer's view.
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        self.assertEqual(entry.read(DESKTOP_ENTRY), [DESKTOP_ENTRY])
        desktop = entry["Desktop Entry"]
        self.assertIn("application/toml", desktop["MimeType"].split(";"))
        icon = f"{SHARE}/icons/hicolor/scalable/apps/{desktop['Icon']}.svg"
        self.assertTrue(os.path.isfile(icon), f"no icon {icon}")
        layout = os.path.join(INSTALLED_EXAMPLES, "demo.toml")
        command = [layout if a == "%f" else a for a in shlex.split(desktop["Exec"])]
        self.assertEqual(shutil.which(command[0]), "/usr/bin/layout_explorer")
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "view.ppm")
            with DemoSession(shutil.which(command[0]), "deb-desktop-entry",
                             args=[*command[1:], "--capture", picture, "--after", "0"]) as view:
                code = view.wait_exit()
                self.assertEqual(code, 0, view.output("stderr").decode(errors="replace"))
            self.assertTrue(os.path.getsize(picture) > 512 * 512 * 3, "no picture of the view")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_cpack BUILD_DIR PATH_TO_BUILT_layout_explorer "
                 "[unittest args]")
    CPACK, BUILD, BUILT_EXPLORER = (os.path.abspath(a) for a in sys.argv[1:4])
    del sys.argv[1:4]
    result = unittest.main(verbosity=2, exit=False).result
    # CTest shows a skip as one (SKIP_RETURN_CODE), with the reason in the output above.
    if result.wasSuccessful() and result.skipped and len(result.skipped) >= result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0 if result.wasSuccessful() else 1)
