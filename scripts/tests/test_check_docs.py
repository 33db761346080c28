"""The link check of the documents, scripts/check-docs.py, on small repositories made for each case.
Run: python3 -m unittest discover -s scripts/tests"""
import importlib.machinery
import os
import shutil
import subprocess
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "check-docs.py")
# The script's name has a '-', so it is loaded by its path.
check_docs = types.ModuleType("check_docs")
check_docs.__file__ = SCRIPT
importlib.machinery.SourceFileLoader("check_docs", SCRIPT).exec_module(check_docs)

GUIDE = """# Guide

## Machine-readable output (`--json`)

## Compare, block map and I/O report

## Your first hour with `veltcfg`

## Notes

## Notes
"""


class Repository:
    """A folder with README.md, docs/guide.md and a picture, and what the case adds."""

    def __init__(self, top):
        self.root = top
        self.write("docs/guide.md", GUIDE)
        self.write("docs/pictures/window.png", "not really a picture")

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def broken(self, readme):
        self.write("README.md", readme)
        checker = check_docs.Checker(self.root)
        return [(line, target) for line, target, _ in checker.check(os.path.join(self.root, "README.md"))]


class AnchorTest(unittest.TestCase):
    def test_github_rules(self):
        self.assertEqual(check_docs.github_anchor("Machine-readable output (`--json`)"),
                         "machine-readable-output---json")
        self.assertEqual(check_docs.github_anchor("Compare, block map and I/O report"),
                         "compare-block-map-and-io-report")
        self.assertEqual(check_docs.github_anchor("Your first hour with `veltcfg`"),
                         "your-first-hour-with-veltcfg")
        self.assertEqual(check_docs.github_anchor("The test_run's stages"), "the-test_runs-stages")
        self.assertEqual(check_docs.github_anchor("Über [the plant](plant.md)"), "über-the-plant")


class LinkTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.repo = Repository(self.top)

    def tearDown(self):
        shutil.rmtree(self.top)

    def test_links_that_lead_somewhere(self):
        self.assertEqual(self.repo.broken(
            "# Tool\n\n![The window](docs/pictures/window.png)\n\nSee [the guide](docs/guide.md), its\n"
            "[JSON](docs/guide.md#machine-readable-output---json), [notes](docs/guide.md#notes-1), the\n"
            "[docs](docs/) and [the top](#tool); [a site](https://example.com/x.md) is not followed.\n"
            "<img src=\"docs/pictures/window.png\" width=\"300\">\n"), [])

    def test_broken_links_are_named_with_their_lines(self):
        self.assertEqual(self.repo.broken(
            "# Tool\n\n![The window](docs/pictures/plant.png)\n\n[guide](docs/guide.md#json)\n"
            "[gone](docs/gone.md) [top](#nowhere) [out](../outside.md)\n[notes](docs/guide.md#notes-2)\n"),
            [(3, "docs/pictures/plant.png"), (5, "docs/guide.md#json"), (6, "#nowhere"), (6, "../outside.md"),
             (6, "docs/gone.md"), (7, "docs/guide.md#notes-2")])

    def test_code_holds_no_links(self):
        self.assertEqual(self.repo.broken(
            "# Tool\n\n    [not a link](nowhere.md)\n\n```\n[nor this](nowhere.md)\n```\n\n"
            "Text with `[a span](nowhere.md)` in it.\n"), [])

    @unittest.skipUnless(shutil.which("git"), "git is not installed")
    def test_a_file_git_ignores_is_not_in_the_repository(self):
        subprocess.run(["git", "init", "-q", self.top], check=True)
        self.repo.write(".gitignore", "/build/\n")
        self.repo.write("build/screenshots/main-window.png", "drawn by the build")
        self.assertEqual(self.repo.broken(
            "# Tool\n\n![window](build/screenshots/main-window.png) ![kept](docs/pictures/window.png)\n"),
            [(3, "build/screenshots/main-window.png")])

    def test_the_script_fails_on_a_broken_link(self):
        self.repo.write("README.md", "# Tool\n\n[guide](docs/guide.md#no-such-heading)\n")
        run = subprocess.run(["python3", SCRIPT, "--root", self.top], stdout=subprocess.PIPE, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("README.md:3: broken link 'docs/guide.md#no-such-heading'", run.stdout)


PAGE = """<html><head><title>Tree</title><link rel="stylesheet" href="style.css"></head><body>
<h1 id="tree">The tree</h1>
<h2 id="rack">A rack</h2>
<p><a name="old-rack"></a>%s</p>
</body></html>
"""


class GuidePageTest(unittest.TestCase):
    """The HTML pages of the desktop program's guide, in app/help/guide with a stylesheet and a picture."""

    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.repo = Repository(self.top)
        self.repo.write("app/help/guide/style.css", "body { }")
        self.repo.write("app/help/guide/pictures/main-window.png", "not really a picture")
        self.repo.write("app/help/guide/index.html", PAGE % "")

    def tearDown(self):
        shutil.rmtree(self.top)

    def broken(self, body):
        page = os.path.join(self.top, "app/help/guide/tree.html")
        self.repo.write("app/help/guide/tree.html", PAGE % body)
        return [(line, target) for line, target, _ in check_docs.Checker(self.top).check(page)]

    def test_links_pictures_and_anchors_that_lead_somewhere(self):
        self.assertEqual(self.broken(
            '<a href="index.html">Contents</a> <a href="#rack">rack</a> <a href="index.html#old-rack">x</a>\n'
            '<img src="pictures/main-window.png" width="560"> <a href=\'tree.html#tree\'>top</a>\n'
            '<a href="https://example.com/x.html#y">a site</a>'), [])

    def test_broken_links_pictures_stylesheets_and_anchors_are_named(self):
        os.remove(os.path.join(self.top, "app/help/guide/style.css"))
        self.assertEqual(self.broken(
            '<a href="commands.html">menus</a> <img src="pictures/plant-window.png">\n'
            '<a href="index.html#no-such-id">x</a> <a href="#rack-2">y</a>'),
            [(1, "style.css"), (4, "commands.html"), (4, "pictures/plant-window.png"),
             (5, "#rack-2"), (5, "index.html#no-such-id")])

    def test_a_page_links_only_into_its_own_folder(self):
        # The file is there in the repository, but not beside the page in the installed manual.
        self.assertEqual(self.broken(
            '<a href="../../../docs/guide.md">guide</a> <img src="/docs/pictures/window.png">'),
            [(4, "../../../docs/guide.md"), (4, "/docs/pictures/window.png")])

    def test_a_link_to_a_markdown_page_through_a_link_in_the_folder(self):
        # The command-line guides join the manual as links to docs/'s Markdown files.
        os.symlink("../../../docs/guide.md", os.path.join(self.top, "app/help/guide/guide.md"))
        self.assertEqual(self.broken(
            '<a href="guide.md">guide</a> <a href="guide.md#notes-1">notes</a> <a href="guide.md#nope">x</a>'),
            [(4, "guide.md#nope")])

    def test_the_script_checks_the_guide_pages_and_an_installed_manual(self):
        self.repo.write("README.md", "# Tool\n")
        self.broken('<a href="gone.html">gone</a>')
        run = subprocess.run(["python3", SCRIPT, "--root", self.top], stdout=subprocess.PIPE, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("tree.html:4: broken link 'gone.html': no file app/help/guide/gone.html", run.stdout)
        # The manual alone, as installed: outside a git work tree every file there counts.
        manual = os.path.join(self.top, "installed", "manual")
        shutil.copytree(os.path.join(self.top, "app/help/guide"), manual)
        os.remove(os.path.join(manual, "tree.html"))
        run = subprocess.run(["python3", SCRIPT, "--root", manual, os.path.join(manual, "index.html")],
                             stdout=subprocess.PIPE, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)


if __name__ == "__main__":
    unittest.main()
