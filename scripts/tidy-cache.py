#!/usr/bin/env python3
"""clang-tidy over the project's files of a compile database, remembering the files found clean.

A file clang-tidy passed is recorded under a key made of everything its result depends on, and of
nothing that tells one machine from another:
- clang-tidy's version text without its "Host CPU" line (the processor of the machine it runs on);
- the .clang-tidy file, the header filter and the file's compile command, folders named as below;
- the tokens the compiler reads: the file as clang preprocesses it, without comments, line markers and
  blank lines, so that a system header changed only in its comments or line numbers gives the same key
  and a change of its code does not;
- the text of each of the project's own files that the file reads, comments and lines included (a
  NOLINT added or removed changes the result).
A file whose key is recorded is not analysed again. Findings are never recorded: a file with findings
(or a clang-tidy that failed) is analysed on every run. The clone's folder and the user's cache folder
(where Qt for Windows is unpacked) enter a key by name, not by where they lie, so that a clone in
another folder, under another user or on another machine finds the records of this one.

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
    return out + ["-E", "-Wno-everything", "-o", "-"]


def placeless(text, places):
    """Text with the given folders replaced by their names: the same on every machine and clone."""
    for folder, name in places:
        text = text.replace(folder, name)
    return text


# '# 12 "path" 1 3': where the lines after it come from.
LINE_MARKER = re.compile(rb'^#(?:line)? \d+ "((?:[^"\\]|\\.)*)"')


def tool_identity(version_text):
    """clang-tidy's --version text without the line that names the machine's processor."""
    return b"\n".join(l for l in version_text.splitlines() if not l.strip().startswith(b"Host CPU:"))


class OwnFiles:
    """The project's files by their path, read once each: their whole text goes into the keys of the
    files that include them."""

    def __init__(self, root):
        self.prefix = os.path.join(root, "")
        self.texts = {}
        self.lock = threading.Lock()

    def owns(self, path):
        return path.startswith(self.prefix)

    def text(self, path):
        with self.lock:
            if path not in self.texts:
                try:
                    with open(path, "rb") as f:
                        self.texts[path] = f.read()
                except OSError:
                    self.texts[path] = b"<unreadable>"
            return self.texts[path]


def compiled_text(preprocessed, directory, own):
    """The preprocessed text as the compiler's tokens (no line markers, no blank lines, no indentation),
    and the project's files named in its line markers."""
    lines = []
    files = set()
    for line in preprocessed.splitlines():
        marker = LINE_MARKER.match(line)
        if marker:
            name = marker.group(1).decode(errors="replace").replace("\\\\", "\\")
            if not name.startswith("<"):
                path = os.path.normpath(os.path.join(directory, name))
                if own.owns(path):
                    files.add(path)
            continue
        line = line.strip()
        if line:
            lines.append(line)
    return b"\n".join(lines), files


def key_of(entry, places, common, cross, own):
    args = compile_args(entry)
    pre = subprocess.run(preprocess_args(args, cross), cwd=entry["directory"], capture_output=True)
    if pre.returncode != 0:
        return None, pre.stderr.decode(errors="replace")
    tokens, files = compiled_text(pre.stdout, entry["directory"], own)
    byte_places = [(f.encode(), n.encode()) for f, n in places]
    digest = hashlib.sha256(common)
    digest.update(placeless(" ".join(args[1:]), places).encode())
    digest.update(b"\0" + placeless(entry["file"], places).encode() + b"\0")
    digest.update(placeless(tokens, byte_places))
    for path in sorted(files):
        digest.update(b"\0" + placeless(path, places).encode() + b"\0")
        digest.update(placeless(own.text(path), byte_places))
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
    version = tool_identity(subprocess.run([TIDY, "--version"], capture_output=True, check=True).stdout)
    with open(os.path.join(root, ".clang-tidy"), "rb") as f:
        config = f.read()
    cross = cross_args(compile_args(entries[0])[0], opts.target)
    common = b"\0".join([version, config, placeless(opts.header_regex, places).encode(),
                          " ".join(cross).encode(), b""])
    os.makedirs(opts.cache, exist_ok=True)
    records = read_records(opts.records) if opts.records else set()
    recorded = {key for _, key in records}
    own = OwnFiles(root)

    def one(entry):
        """(file, its findings, its key when clean, whether an earlier run had found it clean)"""
        key, error = key_of(entry, places, common, cross, own)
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
