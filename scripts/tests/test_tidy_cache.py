"""The keys of scripts/tidy-cache.py: the same on every machine and clone, changed by what changes the
analysis. Run: python3 -m unittest discover -s scripts/tests"""
import importlib.util
import json
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
module_source = importlib.util.spec_from_file_location("tidy_cache", os.path.join(HERE, "..", "tidy-cache.py"))
tidy_cache = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(tidy_cache)

VERSION = b"Debian LLVM version 14.0.6\n  Optimized build.\n  Default target: x86_64-pc-linux-gnu\n"
SYSTEM_HEADER = "#pragma once\n// the library's own words\ninline int Twice(int x) { return 2 * x; }\n"
OWN_HEADER = "#pragma once\n#include <lib.h>\ninline int Four(int x) { return Twice(Twice(x)); }\n"
SOURCE = '#include "own.h"\nint Eight(int x) { return Twice(Four(x)); }\n'


class Machine:
    """A clone of a small project and the user's cache folder, laid out under one temporary folder, and the
    system's headers (the same folder on every machine of the kind)."""

    def __init__(self, top, system, clone="clone", cache="home/.cache"):
        self.root = os.path.join(top, clone)
        self.cache = os.path.join(top, cache)
        self.system = system
        for folder in (os.path.join(self.root, "src"), os.path.join(self.root, "build"), self.system,
                       os.path.join(self.cache, "velt", "qt", "include")):
            os.makedirs(folder, exist_ok=True)
        self.write(os.path.join(self.system, "lib.h"), SYSTEM_HEADER)
        self.write(os.path.join(self.cache, "velt", "qt", "include", "qt.h"), "#pragma once\n")
        self.write(os.path.join(self.root, "src", "own.h"), OWN_HEADER)
        self.write(os.path.join(self.root, "src", "file.cpp"), SOURCE)

    @staticmethod
    def write(path, text):
        with open(path, "w") as f:
            f.write(text)

    def key(self, version=VERSION):
        source = os.path.join(self.root, "src", "file.cpp")
        entry = {"directory": os.path.join(self.root, "build"), "file": source,
                 "command": "c++ -std=c++20 -I%s/src -isystem %s -isystem %s/velt/qt/include -o x.o -c %s"
                            % (self.root, self.system, self.cache, source)}
        places = [(self.root, "<root>"), (self.cache, "<cache>")]
        common = b"\0".join([tidy_cache.tool_identity(version), b"config", b"<root>/", b""])
        key, error = tidy_cache.key_of(json.loads(json.dumps(entry)), places, common, [],
                                       tidy_cache.OwnFiles(self.root))
        if key is None:
            raise AssertionError(error)
        return key


@unittest.skipUnless(shutil.which(tidy_cache.CLANG), tidy_cache.CLANG + " is not installed")
class KeyTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.top)
        self.system = os.path.join(self.top, "usr", "include")
        self.machine = Machine(os.path.join(self.top, "a"), self.system)
        self.key = self.machine.key()

    def test_nothing_of_the_machine_enters_the_key(self):
        elsewhere = Machine(os.path.join(self.top, "b"), self.system, clone="other/place", cache="users/x/cache")
        self.assertEqual(self.key, elsewhere.key(), "another clone folder and cache folder")
        other_cpu = VERSION + b"  Host CPU: znver3\n"
        self.assertEqual(self.key, self.machine.key(other_cpu), "another processor")

    def test_system_header_comments_and_lines_do_not_count_its_code_does(self):
        lib = os.path.join(self.machine.system, "lib.h")
        self.machine.write(lib, "#pragma once\n\n\n/* new words\n   over lines */\n" + SYSTEM_HEADER[13:])
        self.assertEqual(self.key, self.machine.key())
        self.machine.write(lib, SYSTEM_HEADER.replace("2 * x", "3 * x"))
        self.assertNotEqual(self.key, self.machine.key())

    def test_own_files_count_with_their_comments(self):
        own = os.path.join(self.machine.root, "src", "own.h")
        self.machine.write(own, OWN_HEADER.replace("{ return", "{  // NOLINT\n return"))
        self.assertNotEqual(self.key, self.machine.key())

    def test_the_tools_version_counts(self):
        self.assertNotEqual(self.key, self.machine.key(VERSION.replace(b"14.0.6", b"14.0.7")))


if __name__ == "__main__":
    unittest.main()
