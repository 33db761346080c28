#!/usr/bin/env python3
"""clang-tidy over the project's files of a compile database, remembering the files found clean.

A file clang-tidy passed is recorded under a key made of everything its result depends on:
clang-tidy's version, the .clang-tidy file, the header filter, the file's compile command, and the
file as clang preprocesses it: the text of every header it includes, with line markers and comments
(a NOLINT added or removed changes the result). A file whose key is recorded is not analysed again.
Findings are never recorded: a file with findings (or a clang-tidy that failed) is analysed on every
run. The clone's folder and the user's cache folder (where Qt for Windows is unpacked) enter a key by
name, not by where they lie, so that a clone in another folder or on another machine finds the records
of this one.

The records are kept in two places:
- --records FILE, a file of the repository ("KEY PATH" a line): what a fresh clone already knows. Each
  run writes it anew: the keys of the files it found clean, and the lines of files that this database
  does not hold but the clone still does. It is committed with the change that made it.
- the machine's cache folder (--cache), one file a key, for states of the tree that were never
  committed (another branch); records not used for 30 days are removed.

Usage: tidy-cache.py BUILD_DIR FILE_REGEX HEADER_REGEX [--jobs N] [--cache DIR] [--records FILE]
                     [--target TRIPLE]
--target: the system the database's compiler builds for (x86_64-w64-mingw32 for the Windows build).
  clang is then also given that compiler's C++ library headers, which it does not find by itself.
Exit: 0 no findings, 1 findings (printed to standard output), 2 could not run.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading
import time

TIDY = "clang-tidy-14"
CLANG = "clang++-14"
KEEP_DAYS = 30


def compile_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def cross_args(compiler, target):
    """What clang needs to read a file as the cross compiler does: the target, and the compiler's own C++
    library folders (clang looks for them under a version folder name it cannot parse, 12-posix)."""
    if not target:
        return []
    probe = subprocess.run([compiler, "-xc++", "-E", "-v", "-"], input=b"", capture_output=True, check=True)
    text = probe.stderr.decode(errors="replace")
    start = text.index("#include <...> search starts here:")
    folders = [l.strip() for l in text[start:text.index("End of search list.")].splitlines()[1:]]
    return ["--target=" + target] + ["-isystem" + os.path.normpath(f) for f in folders if "/include/c++" in f]


def preprocess_args(args, cross):
    """The compile command turned into one that writes the preprocessed file to standard output."""
    out = [CLANG] + cross
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg.startswith("-o"):
            continue
        out.append(arg)
    return out + ["-E", "-C", "-Wno-everything", "-o", "-"]


def placeless(text, places):
    """Text with the given folders replaced by their names: the same on every machine and clone."""
    for folder, name in places:
        text = text.replace(folder, name)
    return text


def key_of(entry, places, common, cross):
    args = compile_args(entry)
    pre = subprocess.run(preprocess_args(args, cross), cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None, pre.stderr.decode(errors="replace")
    digest = hashlib.sha256(common)
    digest.update(placeless(" ".join(args[1:]), places).encode())
    digest.update(b"\0" + placeless(entry["file"], places).encode() + b"\0")
    digest.update(placeless(pre.stdout, [(f.encode(), n.encode()) for f, n in places]))
    return digest.hexdigest(), None


def read_records(path):
    """The records file as a set of (path relative to the clone, key): a file compiled into two programs
    with other options has a line for each."""
    records = set()
    try:
        with open(path) as f:
            for line in f:
                parts = line.split(maxsplit=1)
                if len(parts) == 2:
                    records.add((parts[1].strip(), parts[0]))
    except FileNotFoundError:
        pass
    return records


def write_records(path, records):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.writelines("%s %s\n" % (key, name) for name, key in sorted(records))
    os.replace(tmp, path)


def analyse(entry, build_dir, header_regex, cross):
    extra = ["--extra-arg=" + a for a in cross]
    run = subprocess.run([TIDY, "-quiet", "-p", build_dir, "-header-filter=" + header_regex] + extra + [entry["file"]],
                         capture_output=True)
    # Only the findings and their notes: the count of warnings in system headers is noise.
    text = run.stdout.decode(errors="replace")
    lines = [l for l in run.stderr.decode(errors="replace").splitlines()
             if not re.search(r" warnings? (and \d+ errors? )?generated\.$|^Suppressed |^Use -header-filter|"
                              r"^Use -system-headers|^\d+ warnings? treated as errors?$", l)]
    return run.returncode, text + "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("file_regex")
    parser.add_argument("header_regex")
    parser.add_argument("--target")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    user_cache = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    parser.add_argument("--cache", default=os.path.join(user_cache, "velt", "clang-tidy"))
    parser.add_argument("--records")
    opts = parser.parse_args()

    root = os.getcwd()
    # The clone first: it may lie inside the cache folder's parent, never the other way round.
    places = [(root, "<root>"), (os.path.abspath(user_cache), "<cache>")]
    build_dir = os.path.abspath(opts.build_dir)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if re.search(opts.file_regex, e["file"])]
    if not entries:
        print("tidy-cache: no file matches " + opts.file_regex, file=sys.stderr)
        return 2
    version = subprocess.run([TIDY, "--version"], capture_output=True, check=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        config = f.read()
    cross = cross_args(compile_args(entries[0])[0], opts.target)
    common = b"\0".join([version, config, placeless(opts.header_regex, places).encode(),
                          " ".join(cross).encode(), b""])
    os.makedirs(opts.cache, exist_ok=True)
    records = read_records(opts.records) if opts.records else set()
    recorded = {key for _, key in records}

    def one(entry):
        """(file, its findings, its key when clean, whether an earlier run had found it clean)"""
        key, error = key_of(entry, places, common, cross)
        if key is None:
            return entry["file"], "tidy-cache: cannot preprocess " + entry["file"] + ":\n" + error, None, False
        path = os.path.join(opts.cache, key)
        try:
            os.utime(path)
            return entry["file"], "", key, True
        except OSError:
            pass
        if key in recorded:
            return entry["file"], "", key, True
        rc, out = analyse(entry, build_dir, opts.header_regex, cross)
        if rc != 0 or out.strip():
            return entry["file"], out or "clang-tidy failed with status %d" % rc, None, False
        tmp = "%s.%d.%d" % (path, os.getpid(), threading.get_ident())
        with open(tmp, "w") as f:
            f.write(os.path.relpath(entry["file"], root) + "\n")
        os.replace(tmp, path)
        return entry["file"], "", key, False

    failed = 0
    reused = 0
    clean = set()
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for name, out, key, hit in pool.map(one, entries):
            reused += hit
            if key is None:
                failed += 1
                print("== " + os.path.relpath(name, root))
                print(out.strip())
            else:
                clean.add((os.path.relpath(name, root), key))
    print("tidy-cache: %d files, %d analysed, %d found clean by an earlier run, %.0f s"
          % (len(entries), len(entries) - reused, reused, time.monotonic() - start), file=sys.stderr)

    if opts.records:
        # This run's files as it found them (a file with findings loses its line); the clone's other
        # files (those of a build with other options) as they were; files gone from the clone dropped.
        seen = {os.path.relpath(e["file"], root) for e in entries}
        kept = {(name, key) for name, key in records if name not in seen and os.path.exists(name)}
        write_records(opts.records, kept | clean)

    cutoff = time.time() - KEEP_DAYS * 86400
    for name in os.listdir(opts.cache):
        path = os.path.join(opts.cache, name)
        try:
            if os.path.getmtime(path) < cutoff:
                os.remove(path)
        except OSError:
            pass
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
