"""How scripts/cli-docs.py reads usage texts into manual pages and completions, on texts of the forms the
programs' usage texts take and may take. Run: python3 -m unittest discover -s scripts/tests"""
import importlib.util
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
module_source = importlib.util.spec_from_file_location("cli_docs", os.path.join(HERE, "..", "cli-docs.py"))
cli_docs = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(cli_docs)

USAGE = """\
usage: tool [OPTIONS] FILE
       tool --all

Does things to files. Quite a few.
.dotted words at the margin, and 'quoted' ones
A back\\slash.

Options:
  --out DIR             the folder: its name
                        is given here
  --very-long-option-name FILE [--and-more]
                        a term that goes on
  -q, --quiet           nothing said
Tags of a line:
  tag:x[=MS]            waits MS
  --lonely
      [--cont]          a term continued on a line indented less than the descriptions

'Quoted' at the start of a note.
"""


def entries(text):
    return [(e.term_text(), " ".join(e.description)) for e in cli_docs.UsageText(text).entries()]


class UsageReading(unittest.TestCase):
    def test_terms_and_descriptions_by_the_column_of_their_list(self):
        self.assertEqual(
            [("--out DIR", "the folder: its name is given here"),
             ("--very-long-option-name FILE [--and-more]", "a term that goes on"),
             ("-q, --quiet", "nothing said"),
             ("tag:x[=MS]", "waits MS"),
             ("--lonely [--cont]", "a term continued on a line indented less than the descriptions")],
            entries(USAGE))

    def test_synopsis_headings_and_paragraphs(self):
        usage = cli_docs.UsageText(USAGE)
        self.assertEqual(["tool [OPTIONS] FILE", "tool --all"], usage.synopsis)
        self.assertEqual("tool", usage.name)
        self.assertEqual(["Options", "Tags of a line"], [v for k, v in usage.parts if k == "heading"])
        self.assertEqual("does things to files", cli_docs.summary(usage))
        self.assertEqual(2, len(usage.paragraphs()))

    def test_a_text_that_is_no_usage_text_is_refused(self):
        for text in ["", "Usage: tool\n", "tool [OPTIONS]\n"]:
            with self.assertRaises(ValueError, msg=text):
                cli_docs.UsageText(text)


class Options(unittest.TestCase):
    def test_options_with_the_kind_of_their_values(self):
        self.assertEqual(
            {"--into": "directory", "-o": "file", "--jobs": "value", "--json": "", "--yes": "",
             "--on-change": "command"},
            cli_docs.options_of("x --into DIR -o OUT [--jobs N] [--json] with --into the folder, "
                                "--yes gives it --on-change CMD; a-b, --NOT, x--y"))

    def test_a_capitals_word_stands_for_the_options_it_is_defined_as(self):
        self.assertEqual({"HOOKS": "--on-change CMD --on-failure CMD", "MORE": "-v"},
                         cli_docs.placeholder_definitions(
                             "HOOKS: --on-change CMD, --on-failure CMD: run CMD. MORE: -v. NOTE: a text"))

    def test_commands_subcommands_and_options_from_the_programs_texts(self):
        texts = {
            "": "usage: fake COMMAND\n\nFakes.\n\nCommands:\n  one FILE   does one\n"
                "  two go X [--fast] [HOOKS]\n  two stop --now    stops\n                    HOOKS: --hook CMD\n"
                "\nGlobal options:\n  --dir DIR  the folder\n  -h, --help  this\n",
            "one": "usage: fake one\n\n  one FILE -o OUT   does one\n\nGlobal options:\n  --dir DIR  the folder\n",
            "two": "usage: fake two\n\n  two go X [--fast] [HOOKS]\n  two stop --now    stops\n"
                   "                    HOOKS: --hook CMD\n",
        }
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "fake")
            with open(program, "w") as f:
                f.write("#!%s\nimport sys\nsys.stdout.write(%r[sys.argv[1] if len(sys.argv) > 2 else ''])\n"
                        % (sys.executable, texts))
            os.chmod(program, stat.S_IRWXU)
            commands, global_options, contexts, subcommands = cli_docs.completion_data(program)
        self.assertEqual(["one", "two"], commands)
        self.assertEqual({"--dir": "directory", "-h": "", "--help": ""}, global_options)
        self.assertEqual({"one": {"-o": "file"}, "two go": {"--fast": "", "--hook": "command"},
                          "two stop": {"--now": "", "--hook": "command"}}, contexts)
        self.assertEqual({"two": ["go", "stop"]}, subcommands)


class ManPage(unittest.TestCase):
    def test_every_line_is_shown_as_written(self):
        page = cli_docs.man_page(cli_docs.UsageText(USAGE), "tools 1.0", ["other"])
        shown = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-ww"], input=page.encode(),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True,
                               env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertEqual(b"", shown.stderr)
        text = " ".join(shown.stdout.decode().split())
        self.assertIn("NAME tool - does things to files SYNOPSIS tool [OPTIONS] FILE tool --all", text)
        for line in USAGE.splitlines()[1:]:
            line = " ".join(line.split()).rstrip(":")
            self.assertIn(line, text)
        # A paragraph past a list stands apart from it.
        self.assertIn("NOTES 'Quoted' at the start of a note.", text)
        self.assertIn("SEE ALSO other(1)", text)


if __name__ == "__main__":
    unittest.main()
