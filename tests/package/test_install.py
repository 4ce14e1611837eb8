"""The installed suite: `cmake --install` into a private prefix, and the Debian package
built with cpack and installed on this machine. Each checks the files (with the manual
pages rendered by man and the metainfo checked by appstreamcli; the package also by
lintian), then starts the installed Sumlet and opens its Help, which it reads from beside
the installed program."""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import desktop  # noqa: E402

BUILD = os.environ["TRAYLETS_BUILD_DIR"]
TOOLS = ["Sumlet", "Glyphlet", "Datelet"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
CATEGORIES = {"Sumlet": "Utility;Calculator;", "Glyphlet": "Utility;", "Datelet": "Utility;Calendar;"}
PACKAGE = "traylets"
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
MAN_PAGES = {
    "Sumlet": ["SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXAMPLES", "Sumlet.conf", "Sumlet.txt"],
    "Glyphlet": ["SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXAMPLES", "Glyphlet.conf", "Glyphlet.txt"],
    "Datelet": ["SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXAMPLES", "Datelet.conf", "Datelet.txt"],
    "sumlet-eval": ["SYNOPSIS", "DESCRIPTION", "OPTIONS", "--degrees", "EXIT STATUS", "standard input",
                    "EXAMPLES"],
}
# The libraries the programs link, and what they load at run time: the xcb platform
# plugin, the SVG icon plugin and the fonts the layouts name.
DEPENDS = ["libqt6core6", "libqt6gui6", "libqt6widgets6", "libxcb1", "libxcb-keysyms1", "libicu72", "libical3",
           "qt6-qpa-plugins", "libqt6svg6", "fonts-liberation"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def desktop_entry(path, group="Desktop Entry"):
    """The keys of one group of a desktop entry."""
    entry = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
            elif current == group and "=" in line:
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def cmake_cache(name):
    with open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.rstrip("\n").split("=", 1)[1]
    return None


def render_man_page(path):
    """The page as man shows it on an 80-column terminal, and what groff warned about."""
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    env.pop("MAN_KEEP_FORMATTING", None)
    text = subprocess.run(["man", "-E", "UTF-8", "-P", "cat", "-l", path], env=env,
                          capture_output=True, text=True, timeout=30)
    # The check lintian makes: groff's warnings, formatted but not shown.
    check = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", path], env=env,
                           capture_output=True, text=True, timeout=30)
    return text.returncode, text.stdout, text.stderr + check.stderr


def shell_examples(page_text):
    """The examples of a rendered page: each "$ command" with the lines it prints."""
    section = page_text.split("\nEXAMPLES\n", 1)[1].split("\n\n", 1)[0]
    examples = []
    for line in section.splitlines():
        line = line.strip()
        if line.startswith("$ "):
            examples.append((line[2:], []))
        elif examples:
            examples[-1][1].append(line)
    return examples


def root_command():
    """The prefix that runs a command as root, or None when that is not possible."""
    if os.geteuid() == 0:
        return []
    if shutil.which("sudo") and subprocess.run(["sudo", "-n", "true"], capture_output=True).returncode == 0:
        return ["sudo", "-n"]
    return None


def package_installed():
    out = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True, text=True)
    return "install ok installed" in out.stdout


class InstallTest(desktop.DesktopTestCase):
    def check_tree(self, prefix):
        lib = os.path.join(prefix, "lib", "traylets")
        # The README.TXT that the About box and the splash point to.
        with open(os.path.join(lib, "README.TXT"), encoding="ascii") as f:
            readme = f.read()
        for tool in TOOLS:
            self.assertIn(f"~/.config/{tool}.conf", readme)
        self.assertIn("autostart", readme)
        # Datelet's reader of calendar files, loaded from beside it, with every library it needs.
        module = os.path.join(lib, "modules", "libdatelet-calendar-files.so")
        self.assertTrue(os.path.isfile(module), module)
        self.assertNotIn("not found", desktop.run("ldd", module))
        for tool in TOOLS:
            with self.subTest(tool=tool):
                program = os.path.join(lib, tool)
                self.assertTrue(os.access(program, os.X_OK), program)
                self.assertTrue(os.path.isfile(os.path.join(lib, f"{tool}.txt")))

                command = os.path.join(prefix, "bin", tool)
                self.assertEqual(os.readlink(command), f"../lib/traylets/{tool}")
                self.assertEqual(os.path.realpath(command), os.path.realpath(program))

                name = tool.lower()
                entry_path = os.path.join(prefix, "share", "applications", f"{name}.desktop")
                entry = desktop_entry(entry_path)
                self.assertEqual(entry["Exec"], tool)
                # The action a keyboard user binds to a key, or picks from the menu entry.
                self.assertEqual(entry["Actions"], "open-panel;")
                action = desktop_entry(entry_path, "Desktop Action open-panel")
                self.assertEqual((action["Name"], action["Exec"]), ("Open the panel", f"{tool} --open"))
                self.assertEqual(entry["Icon"], name)
                self.assertEqual(entry["Categories"], CATEGORIES[tool])
                self.assertEqual(entry["StartupNotify"], "false")
                self.assertTrue(entry["Comment"])
                self.assertTrue(entry.get("Keywords"), "software centres and menus search the keywords")

                icons = os.path.join(prefix, "share", "icons", "hicolor")
                self.assertTrue(os.path.isfile(os.path.join(icons, "scalable", "apps", f"{name}.svg")))
                for size in ICON_SIZES:
                    png = os.path.join(icons, f"{size}x{size}", "apps", f"{name}.png")
                    self.assertEqual(png_size(png), (size, size), png)

        # A copied autostart entry outlives the package: with TryExec the session skips it
        # quietly once the program has gone.
        autostart = [os.path.join(prefix, "share", "doc", "traylets", "examples", "autostart", f"{t.lower()}.desktop")
                     for t in TOOLS]
        for tool, path in zip(TOOLS, autostart):
            self.assertEqual(desktop_entry(path)["TryExec"], tool, path)
        entries = [os.path.join(prefix, "share", "applications", f"{t.lower()}.desktop") for t in TOOLS] + autostart
        result = subprocess.run(["desktop-file-validate", *entries], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        evaluator = os.path.join(prefix, "bin", "sumlet-eval")
        result = subprocess.run([evaluator, "2+3*4"], capture_output=True, text=True, timeout=20)
        self.assertEqual((result.returncode, result.stdout), (0, "14\n"))

        self.check_man_pages(prefix)
        self.check_copyright(prefix)
        self.check_metainfo(prefix)

    def check_man_pages(self, prefix):
        for page, expected in MAN_PAGES.items():
            with self.subTest(page=page):
                path = os.path.join(prefix, "share", "man", "man1", f"{page}.1.gz")
                code, text, warnings = render_man_page(path)
                self.assertEqual((code, warnings), (0, ""), path)
                self.assertRegex(text, rf"\nNAME\n +{re.escape(page)} +- \S", "whatis line")
                for part in expected:
                    self.assertIn(part, text)
        # The examples of sumlet-eval's page print what the page says they print.
        _, text, _ = render_man_page(os.path.join(prefix, "share", "man", "man1", "sumlet-eval.1.gz"))
        examples = shell_examples(text)
        self.assertGreaterEqual(len(examples), 3, text)
        env = dict(os.environ, PATH=os.path.join(prefix, "bin") + os.pathsep + os.environ["PATH"])
        for command, printed in examples:
            with self.subTest(example=command):
                result = subprocess.run(["bash", "-c", command], env=env, capture_output=True, text=True,
                                        timeout=20)
                self.assertEqual(result.stdout.splitlines(), printed)

    def check_copyright(self, prefix):
        """The copyright file carries LICENSE's holder and text, and the About box agrees."""
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            license_text = f.read()
        holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M).group(1)
        permission = license_text[license_text.index("Permission is hereby granted"):].strip()
        with open(os.path.join(prefix, "share", "doc", "traylets", "copyright"), encoding="utf-8") as f:
            copyright_file = f.read()
        self.assertTrue(copyright_file.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                                  "copyright-format/1.0/\n"))
        self.assertIn(f"\nFiles: *\nCopyright: {holder}\nLicense: Expat\n", copyright_file)
        stanza = copyright_file.split("\n\nLicense: Expat\n", 1)[1]
        unindented = "\n".join("" if line == " ." else line[1:] for line in stanza.rstrip("\n").split("\n"))
        self.assertEqual(unindented, permission)
        self.assertTrue(cmake_cache("TRAYLETS_COPYRIGHT").endswith(" " + holder), "the About box's copyright line")

        with gzip.open(os.path.join(prefix, "share", "doc", "traylets", "changelog.gz"), "rt") as f:
            self.assertRegex(f.readline(), rf"^traylets \({re.escape(cmake_cache('CMAKE_PROJECT_VERSION'))}\) ")

    def check_metainfo(self, prefix):
        web = cmake_cache("TRAYLETS_WEB_ADDRESS")
        for tool in TOOLS:
            with self.subTest(tool=tool):
                path = os.path.join(prefix, "share", "metainfo", f"org.example.traylets.{tool.lower()}.metainfo.xml")
                result = subprocess.run(["appstreamcli", "validate", "--no-net", path], capture_output=True,
                                        text=True, timeout=60)
                report = result.stdout + result.stderr
                self.assertEqual(result.returncode, 0, report)
                self.assertNotRegex(report, r"(?m)^\s*[EW]: ", report)
                with open(path, encoding="utf-8") as f:
                    metainfo = f.read()
                # The launcher it names is installed, and each screenshot is a picture of the README.
                launchable = re.search(r'<launchable type="desktop-id">([^<]+)<', metainfo).group(1)
                self.assertTrue(os.path.isfile(os.path.join(prefix, "share", "applications", launchable)))
                images = re.findall(r"<image>([^<]+)</image>", metainfo)
                self.assertTrue(images)
                for image in images:
                    self.assertTrue(image.startswith(web), image)
                    self.assertTrue(os.path.isfile(os.path.join(SOURCE, image[len(web):])), image)

    def check_help_opens(self, command, program):
        """Starts the tool through its command and picks Help from the tray menu."""
        proc = self.start(command)
        self.assertEqual(os.path.realpath(f"/proc/{proc.pid}/exe"), os.path.realpath(program),
                         "the installed program runs, not a build copy")
        icon = desktop.tray_icon("Sumlet")
        # The splash (the one large "Sumlet" window) goes by itself within a few seconds.
        def splash():
            return [w for w in desktop.visible_windows("Sumlet") if (desktop.geometry(w) or (0, 0, 0, 0))[2] > 100]
        desktop.wait_until(lambda: not splash(), timeout=5, what="the splash to go")
        desktop.choose_from_menu(*icon, "Down", "Down", "Return")
        help_window = desktop.wait_until(lambda: desktop.visible_windows("Sumlet Help"), what="the help window")[0]
        self.assertEqual(desktop.dialogs("Sumlet"), [], "no warning that the help text is missing")
        desktop.xdotool("windowclose", help_window)
        self.assertIsNone(proc.poll())

    def test_install_tree(self):
        prefix = tempfile.mkdtemp(prefix="traylets-prefix.")
        self.addCleanup(shutil.rmtree, prefix, True)
        desktop.run("cmake", "--install", BUILD, "--prefix", prefix, timeout=120)
        self.check_tree(prefix)
        self.check_help_opens(os.path.join(prefix, "bin", "Sumlet"), os.path.join(prefix, "lib", "traylets", "Sumlet"))

    def test_deb_install(self):
        root = root_command()
        if root is None:
            self.skipTest("installing a package needs root or password-less sudo")
        if not shutil.which("cpack") or not shutil.which("apt-get"):
            self.skipTest("needs cpack and apt-get")
        work = tempfile.mkdtemp(prefix="traylets-deb.")
        self.addCleanup(shutil.rmtree, work, True)
        desktop.run("cpack", "-G", "DEB", "-B", work, "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                    timeout=600)
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        self.assertEqual(len(debs), 1, debs)
        deb = os.path.join(work, debs[0])

        fields = {f: desktop.run("dpkg-deb", "-f", deb, f).strip() for f in ("Package", "Depends")}
        self.assertEqual(fields["Package"], PACKAGE)
        lint = subprocess.run(["lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", deb],
                              capture_output=True, text=True, timeout=300)
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
        self.assertNotRegex(lint.stdout, r"(?m)^[EW]: ", lint.stdout)
        depends = {d.split()[0] for alternatives in fields["Depends"].split(",") for d in alternatives.split("|")}
        for name in DEPENDS:
            self.assertIn(name, depends, fields["Depends"])

        if package_installed():
            print(f"note: {PACKAGE} was installed before this test; it is replaced and removed", flush=True)
        apt = [*root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "-o", "DPkg::Lock::Timeout=300"]
        self.addCleanup(lambda: subprocess.run([*apt, "remove", "-y", PACKAGE], capture_output=True, timeout=600))
        desktop.run(*apt, "install", "-y", "--no-install-recommends", deb, timeout=600)
        self.assertTrue(package_installed())

        self.check_tree("/usr")
        self.assertEqual(shutil.which("Sumlet"), "/usr/bin/Sumlet")
        self.check_help_opens("/usr/bin/Sumlet", "/usr/lib/traylets/Sumlet")

        desktop.run(*apt, "remove", "-y", PACKAGE, timeout=600)
        self.assertFalse(package_installed())
        self.assertFalse(os.path.lexists("/usr/bin/Sumlet"))
        self.assertFalse(os.path.exists("/usr/lib/traylets"))


if __name__ == "__main__":
    unittest.main()
