#!/usr/bin/env python3
"""Writes the compile database that the static analysers read: BUILD_DIR/lint/compile_commands.json.

It is the build's own database without the precompiled headers. clang cannot read GCC's precompiled
files, and the analysers should read each file as it stands, so that a file that leans on a header
only the precompiled one brings is still found.

Usage: lint-db.py BUILD_DIR   (prints the folder of the written database)
"""
import json
import os
import shlex
import sys


def without_pch(args):
    out = []
    skip = False
    for i, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg == "-Winvalid-pch":
            continue
        if arg == "-include" and i + 1 < len(args) and os.path.basename(args[i + 1]).startswith("cmake_pch."):
            skip = True
            continue
        out.append(arg)
    return out


def main():
    build_dir = os.path.abspath(sys.argv[1])
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    kept = []
    for entry in entries:
        # The precompiled header's own compile.
        if os.path.basename(entry["file"]).startswith("cmake_pch."):
            continue
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        entry = {k: v for k, v in entry.items() if k not in ("command", "arguments")}
        entry["arguments"] = without_pch(args)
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
