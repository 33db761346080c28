#!/usr/bin/env python3
"""Checks the links of the documents: every relative link and picture in README.md, docs/ and the pages
of the desktop program's guide, app/help/guide/*.html (or in the Markdown and HTML files given), must lead
to a file or folder of the repository, and every #anchor to a heading of the file it names (its own file
when the link is only '#anchor'), as GitHub makes a heading's anchor: lower case, blanks to '-', every
punctuation mark but '-' and '_' dropped, '-1', '-2' ... added to a heading met again; in an HTML file
the anchors are its id and name attributes. In a git work tree the file must be one git keeps or would
keep (not an ignored one, such as a picture under build/). Links to other sites (http:, mailto: ...) are
not followed; links in code blocks and code spans are no links.

An HTML page's links (a, img and the stylesheet's link) must stay inside the page's own folder: the guide
is that folder alone in the program's resources and in the installed manual. The installed manual is
checked the same way: scripts/check-docs.py --root MANUAL MANUAL/*.html

Usage: scripts/check-docs.py [--root DIR] [FILE.md|FILE.html ...]
Exit code 0 when every link leads somewhere, 1 when some do not (each is named, FILE:LINE: ...), 2 on
wrong usage. Its own test: python3 -m unittest discover -s scripts/tests"""
import argparse
import glob
import os
import re
import subprocess
import sys
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(?!`)(.+?)(?<!`)\1(?!`)", re.S)
# [text](target "title") and ![alt](target); the text may hold brackets of its own one level deep.
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>\n]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
                         r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^()]*\)))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>\n]*>|\S+)", re.M)
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*(\"[^\"]*\"|'[^']*')", re.I)
# In an HTML page: links, pictures and the stylesheet.
HTML_PAGE_LINK = re.compile(r"<(?:a|img|link)\b[^>]*?\b(?:href|src)\s*=\s*(\"[^\"]*\"|'[^']*')", re.I)
HTML_ANCHOR = re.compile(r"<[a-z][^>]*?\b(?:id|name)\s*=\s*(\"[^\"]*\"|'[^']*')", re.I)
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def github_anchor(heading):
    """The anchor GitHub gives a heading of this text (before '-1', '-2' ... for repeated ones)."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link counts by its text
    text = re.sub(r"<[^>]+>", "", text)  # tags are dropped
    text = text.replace("`", "").replace("*", "")
    text = text.strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)  # \w: letters of every script, digits and '_'
    return text.replace(" ", "-")


def masked_lines(text):
    """The file's lines with code blocks blanked: (line number, line, in_code) for each."""
    lines = text.split("\n")
    result = []
    fence = None
    previous_blank = True
    in_indented = False
    for number, line in enumerate(lines, 1):
        if fence:
            result.append((number, line, True))
            closing = FENCE.match(line)
            if closing and closing.group(1)[0] == fence[0] and len(closing.group(1)) >= len(fence):
                fence = None
            previous_blank = False
            continue
        opening = FENCE.match(line)
        if opening:
            fence = opening.group(1)
            result.append((number, line, True))
            previous_blank = False
            continue
        blank = not line.strip()
        indented = line.startswith("    ") or line.startswith("\t")
        if not blank and indented and (previous_blank or in_indented):
            in_indented = True
        elif not blank:
            in_indented = False
        result.append((number, line, in_indented and not blank))
        previous_blank = blank
    return result


def is_html(path):
    return path.lower().endswith((".html", ".htm"))


def read_document(path):
    """The text outside code (code blocks and spans blanked, line breaks kept) and the anchors of its
    headings. An HTML page is taken whole, its anchors from its id and name attributes."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if is_html(path):
        return text, {match.group(1)[1:-1] for match in HTML_ANCHOR.finditer(text)}
    kept = []
    anchors = set()
    seen = {}
    previous = None
    for number, line, in_code in masked_lines(text):
        if in_code:
            kept.append("")
            previous = None
            continue
        kept.append(line)
        heading = None
        atx = ATX_HEADING.match(line)
        if atx:
            heading = atx.group(2) or ""
        elif previous is not None and previous.strip() and SETEXT_UNDERLINE.match(line) \
                and not ATX_HEADING.match(previous) and not re.match(r"^ {0,3}([-*+]|\d+[.)])\s", previous):
            heading = previous.strip()
        if heading is not None:
            anchor = github_anchor(heading)
            count = seen.get(anchor, 0)
            seen[anchor] = count + 1
            anchors.add(anchor if count == 0 else "%s-%d" % (anchor, count))
        previous = line
    outside = "\n".join(kept)
    # Code spans hold no links; they are blanked keeping their line breaks. A span does not cross a
    # blank line.
    def blank(match):
        if "\n\n" in match.group(0):
            return match.group(0)
        return re.sub(r"[^\n]", " ", match.group(0))
    outside = CODE_SPAN.sub(blank, outside)
    for match in HTML_ANCHOR.finditer(outside):
        anchors.add(match.group(1)[1:-1])
    return outside, anchors


def links_of(outside, html=False):
    """(line number, target) of every link and picture in the text outside code (of an HTML page when
    html)."""
    found = []
    for pattern in (HTML_PAGE_LINK,) if html else (INLINE_LINK, REFERENCE_DEFINITION, HTML_LINK):
        for match in pattern.finditer(outside):
            target = match.group(1)
            if target.startswith("<") and target.endswith(">"):
                target = target[1:-1]
            if target[:1] in "\"'" and target[-1:] == target[:1]:
                target = target[1:-1]
            found.append((outside.count("\n", 0, match.start(1)) + 1, target))
    return sorted(found)


def repository_files(root):
    """The files git keeps or would keep under root (relative, '/'-separated), or None outside a git
    work tree."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard", "--full-name"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=True).stdout.decode().strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    prefix = os.path.relpath(os.path.realpath(root), os.path.realpath(top)).replace(os.sep, "/")
    names = [n.decode("utf-8", "surrogateescape") for n in listed.split(b"\0") if n]
    if prefix == ".":
        return set(names)
    return {n[len(prefix) + 1:] for n in names if n.startswith(prefix + "/")}


class Checker:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.kept = repository_files(self.root)
        self.kept_folders = None
        if self.kept is not None:
            self.kept_folders = {""}
            for name in self.kept:
                parts = name.split("/")
                for i in range(1, len(parts)):
                    self.kept_folders.add("/".join(parts[:i]))
        self.documents = {}

    def document(self, path):
        if path not in self.documents:
            self.documents[path] = read_document(path)
        return self.documents[path]

    def problem(self, source, target):
        """Why the link TARGET in the file SOURCE leads nowhere, or None when it leads somewhere."""
        if SCHEME.match(target) or target.startswith("//"):
            return None
        path_part, _, anchor = target.partition("#")
        path_part = urllib.parse.unquote(path_part.split("?", 1)[0])
        anchor = urllib.parse.unquote(anchor)
        if not path_part:
            if not anchor:
                return "an empty link"
            destination = source
        else:
            if is_html(source):
                folder = os.path.dirname(source)
                lexical = os.path.normpath(os.path.join(folder, path_part))
                if path_part.startswith("/") or os.path.commonpath([folder, lexical]) != folder:
                    return "leads out of the page's folder"
            base = self.root if path_part.startswith("/") else os.path.dirname(source)
            destination = os.path.realpath(os.path.join(base, path_part.lstrip("/")))
            relative = os.path.relpath(destination, self.root)
            if relative == os.pardir or relative.startswith(os.pardir + os.sep) or os.path.isabs(relative):
                return "leads out of the repository"
            relative = "" if relative == "." else relative.replace(os.sep, "/")
            if self.kept is not None:
                if relative not in self.kept and relative not in self.kept_folders:
                    if os.path.exists(destination):
                        return "%s is not kept in the repository (ignored by git)" % relative
                    return "no file %s" % relative
            elif not os.path.exists(destination):
                return "no file %s" % relative
        if anchor:
            if not destination.lower().endswith(".md") and not is_html(destination) \
                    or not os.path.isfile(destination):
                return None  # only the anchors of Markdown and HTML files are known here
            if anchor not in self.document(destination)[1]:
                return "no heading with the anchor #%s in %s" % (
                    anchor, os.path.relpath(destination, self.root).replace(os.sep, "/"))
        return None

    def links(self, path):
        """(line number, target) of every link of the Markdown or HTML file PATH."""
        return links_of(self.document(path)[0], is_html(path))

    def check(self, path):
        """Every broken link of the Markdown or HTML file PATH: (line number, target, why)."""
        path = os.path.realpath(path)
        broken = []
        for line, target in self.links(path):
            why = self.problem(path, target)
            if why:
                broken.append((line, target, why))
        return broken


def default_files(root):
    files = [os.path.join(root, "README.md")]
    files += sorted(glob.glob(os.path.join(root, "docs", "**", "*.md"), recursive=True))
    files += sorted(glob.glob(os.path.join(root, "app", "help", "guide", "*.html")))
    return [f for f in files if os.path.isfile(f)]


def main(argv):
    parser = argparse.ArgumentParser(description="Checks the relative links of the documents.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir),
                        help="the repository's folder (default: the one this script is in)")
    parser.add_argument("files", nargs="*", help="Markdown and HTML files (default: README.md, docs/**/*.md "
                        "and app/help/guide/*.html)")
    args = parser.parse_args(argv)
    root = os.path.realpath(args.root)
    files = args.files or default_files(root)
    checker = Checker(root)
    failures = 0
    links = 0
    for name in files:
        if not os.path.isfile(name):
            print("check-docs: no file %s" % name, file=sys.stderr)
            return 2
        links += len(checker.links(os.path.realpath(name)))
        for line, target, why in checker.check(name):
            print("%s:%d: broken link '%s': %s" % (os.path.relpath(name), line, target, why))
            failures += 1
    if failures:
        print("check-docs: %d of %d links in %d files lead nowhere" % (failures, links, len(files)))
        return 1
    print("check-docs: %d links in %d files, all lead somewhere" % (links, len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
