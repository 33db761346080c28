#!/usr/bin/env python3
"""Writes the compile database that the static analysers read: BUILD_DIR/lint/compile_commands.json.

It is the build's own database without the precompiled headers. clang cannot read GCC's precompiled
files, and the analysers should read each file as it stands, so that a file that leans on a header
only the precompiled one brings is still found.

Usage: lint-db.py BUILD_DIR   (prints the folder of the written database)
CMake writes each entry as one command line; so does this.
"""
import json
import os
import re
import sys

# What CMake adds to a command for a precompiled header (GCC's form).
PCH_OPTIONS = re.compile(r" -Winvalid-pch| -include \S*/cmake_pch\.hxx")


def main():
    build_dir = sys.argv[1]
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    kept = []
    for entry in entries:
        # The precompiled header's own compile.
        if os.path.basename(entry["file"]).startswith("cmake_pch."):
            continue
        entry["command"] = PCH_OPTIONS.sub("", entry["command"])
        kept.append(entry)
    out_dir = os.path.join(build_dir, "lint")
    os.makedirs(out_dir, exist_ok=True)
    tmp = os.path.join(out_dir, "compile_commands.json.tmp")
    with open(tmp, "w") as f:
        json.dump(kept, f, indent=1)
    os.replace(tmp, os.path.join(out_dir, "compile_commands.json"))
    print(out_dir)


if __name__ == "__main__":
    main()
