#!/usr/bin/env python3
"""A program's manual page against the usage text the program prints: man shows the page, roff finds
nothing to warn about in it, and every line of the usage text is on the page as man shows it.

  man_page_test.py PROGRAM PAGE     (registered with ctest beside each page, cmake/CommandDocs.cmake)
"""
import gzip
import os
import re
import subprocess
import sys
import unittest

PROGRAM = PAGE = None


def run(command, stdin=None):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200", MANPAGER="cat", PAGER="cat")
    # The usage text comes without a display: the pages are made where there is none.
    for name in ("MAN_KEEP_FORMATTING", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                          timeout=60, check=False)


def words(text):
    """The text with each run of blanks and line breaks as one blank: man fills the lines of a paragraph."""
    return " ".join(text.split())


class ManPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        help_run = run([PROGRAM, "--help"])
        assert help_run.returncode == 0, help_run.stderr
        cls.usage = help_run.stdout.decode("utf-8")
        shown = run(["man", "-l", "-P", "cat", PAGE])
        cls.man_exit, cls.man_err = shown.returncode, shown.stderr.decode("utf-8", "replace")
        # Without the overstriking of bold and underlined letters, where man leaves any.
        cls.page = re.sub(r".\x08", "", shown.stdout.decode("utf-8"))
        cls.shown = words(cls.page)

    def test_man_shows_the_page_without_a_warning_of_roff(self):
        self.assertEqual((0, ""), (self.man_exit, self.man_err))
        with gzip.open(PAGE, "rb") as f:
            source = f.read()
        checked = run(["groff", "-man", "-Tutf8", "-ww", "-z"], stdin=source)
        self.assertEqual((0, b""), (checked.returncode, checked.stderr))

    def test_the_page_is_named_after_the_program_with_what_it_does(self):
        name = os.path.basename(PROGRAM)
        self.assertRegex(self.page, r"\nNAME\n +%s - [a-z]" % re.escape(name))
        self.assertRegex(self.page, r"\nSYNOPSIS\n +%s " % re.escape(name))

    def test_every_line_of_the_usage_text_is_on_the_page(self):
        missing = []
        for line in self.usage.splitlines():
            line = words(line)
            if line.startswith("usage: "):
                line = line[len("usage: "):]
            elif line.endswith(":") and not line.startswith("-"):
                line = line[:-1]  # a heading
            if line and line not in self.shown:
                missing.append(line)
        self.assertEqual([], missing, "lines of %s --help that the page lacks" % PROGRAM)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: man_page_test.py PROGRAM PAGE")
    PROGRAM, PAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
