#!/usr/bin/env python3
"""Writes a program's manual page, and a command's bash completion, from the usage texts the built
program prints, so that neither says other than the program. Run at build time (cmake/CommandDocs.cmake).

  cli-docs.py man PROGRAM OUT [--source TEXT] [--see-also PAGE...]
      the page of PROGRAM from `PROGRAM --help`; gzip-compressed when OUT ends in .gz
  cli-docs.py bash-completion PROGRAM OUT
      completion of the commands of `PROGRAM --help` (its "Commands:" list), each with the options of
      `PROGRAM COMMAND --help`; a command whose entries name further words ("plant check ...") gets
      those as its subcommands

The usage texts are read in the form all the programs print:

  usage: NAME ...               the synopsis; more lines of it line up under NAME
  Text at the margin.           a paragraph
  Heading:                      a heading: a line ending in ':' before an indented one
    TERM        DESCRIPTION     an entry, two blanks in, its description after two or more blanks;
                DESCRIPTION     a line below indented as far as the list's descriptions goes on with
        TERM                    the description, one indented less (before any description) with
                                the term

Options are the words -x and --xx of an entry; one followed by a word in capitals takes a value of
that kind (DIR, FILE, ...). A capitals word that the text defines as "WORD: --a X, --b Y" stands for
those options where an entry names it.
"""
import argparse
import collections
import gzip
import io
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z0-9][a-z0-9-]*)(?: ([A-Z][A-Z0-9_]*)\b)?")
PLACEHOLDER_DEFINITION = re.compile(r"\b([A-Z][A-Z0-9_]+): ")
PLACEHOLDER_OPTION = re.compile(r"(--?[a-z0-9][a-z0-9-]*)(?: [A-Z][A-Z0-9_]*)?(?:, )?")
# What the value of an option is, by the word that stands for it; other values are free text.
VALUE_KINDS = {"DIR": "directory", "FILE": "file", "OUT": "file", "INVENTORY": "file", "PATH": "file",
               "CMD": "command"}
PROGRAM_TIMEOUT = 60  # seconds; a program that waits for a window or input must not stall the build


class Entry:
    def __init__(self, term, description):
        self.term = [term]
        self.description = [description] if description else []
        self.list_column = None  # where the descriptions of its list start

    def term_text(self):
        return " ".join(self.term)

    def text(self):
        return " ".join(self.term + self.description)


def is_heading(lines, n):
    following = lines[n + 1] if n + 1 < len(lines) else ""
    return not lines[n].startswith(" ") and lines[n].endswith(":") and following.startswith(" ")


ENTRY_START = re.compile(r"  \S")
TERM_AND_DESCRIPTION = re.compile(r"  (\S.*?\S)( {2,})(?=\S)")


class UsageText:
    """A usage text as its parts, in order: ("paragraph", [lines]), ("heading", text), ("entry", Entry)
    and ("gap", None) for each blank line that ends a list or paragraph; synopsis holds the usage lines."""

    def __init__(self, text):
        lines = text.splitlines()
        if not lines or not lines[0].startswith("usage: "):
            raise ValueError("the usage text does not begin with 'usage: ': %r" % text[:80])
        self.synopsis = [lines[0][len("usage: "):].strip()]
        name_column = len("usage: ")
        i = 1
        while i < len(lines) and lines[i].strip() and len(lines[i]) - len(lines[i].lstrip()) == name_column:
            self.synopsis.append(lines[i].strip())
            i += 1
        self.name = self.synopsis[0].split()[0]
        self.parts = []
        self._read(lines[i:])

    def _read(self, lines):
        # The column of the descriptions of each list, the one most of its entries use (a list begins at
        # a heading, or at the first entry before any): a continuation line indented less belongs to the
        # term.
        columns = []
        for n, line in enumerate(lines):
            if is_heading(lines, n) or (not columns and ENTRY_START.match(line)):
                columns.append(collections.Counter())
            if ENTRY_START.match(line):
                found = TERM_AND_DESCRIPTION.match(line)
                if found:
                    columns[-1][found.end()] += 1
        list_index = -1
        entry = None
        for n, line in enumerate(lines):
            if not line.strip():
                entry = None
                if self.parts and self.parts[-1][0] != "gap":
                    self.parts.append(("gap", None))
            elif is_heading(lines, n):
                entry = None
                self.parts.append(("heading", line[:-1]))
                list_index += 1
            elif not line.startswith(" "):
                entry = None
                if self.parts and self.parts[-1][0] == "paragraph":
                    self.parts[-1][1].append(line)
                else:
                    self.parts.append(("paragraph", [line]))
            elif ENTRY_START.match(line):
                list_index = max(list_index, 0)
                found = TERM_AND_DESCRIPTION.match(line)
                if found:
                    entry = Entry(found.group(1), line[found.end():].strip())
                else:
                    entry = Entry(line.strip(), "")
                entry.list_column = _most_common(columns[list_index])
                self.parts.append(("entry", entry))
            elif entry is not None:
                indent = len(line) - len(line.lstrip())
                if entry.description or (entry.list_column is not None and indent >= entry.list_column):
                    entry.description.append(line.strip())
                else:
                    found = re.match(r"(\S.*?\S)( {2,})(?=\S)", line.strip())
                    entry.term.append(found.group(1) if found else line.strip())
                    if found:
                        entry.description.append(line.strip()[found.end():])
            else:
                raise ValueError("an indented line outside a list: %r" % line)

    def entries(self, heading=None):
        """The entries of the list under the heading that starts with the given text, or of every list."""
        current = None
        for kind, value in self.parts:
            if kind == "heading":
                current = value
            elif kind == "entry" and (heading is None or (current or "").startswith(heading)):
                yield value

    def paragraphs(self):
        return [value for kind, value in self.parts if kind == "paragraph"]


def _most_common(counter):
    return counter.most_common(1)[0][0] if counter else None


def command_path(term):
    """The leading words of an entry's term that are no option and no value: its command and subcommand."""
    path = []
    for word in term.split():
        if not re.fullmatch(r"[a-z][a-z0-9-]*", word):
            break
        path.append(word)
    return path


def placeholder_definitions(text):
    """The options each capitals word stands for: "HOOKS: --on-change CMD, --on-failure CMD: ..."."""
    definitions = {}
    for found in PLACEHOLDER_DEFINITION.finditer(text):
        at = found.end()
        options = []
        while True:
            option = PLACEHOLDER_OPTION.match(text, at)
            if not option:
                break
            options.append(option.group(0).rstrip(", "))
            at = option.end()
        if options:
            definitions[found.group(1)] = " ".join(options)
    return definitions


def options_of(text):
    """The options a text names, in order, each with the kind of its value ("" for none, "value" for free
    text): an option takes a value where any mention gives it one."""
    options = {}
    for found in OPTION.finditer(text):
        name, value = found.group(1), found.group(2)
        kind = VALUE_KINDS.get(value, "value") if value else ""
        if name not in options or (kind and not options[name]):
            options[name] = kind
    return options


# The manual page.

def roff_text(line):
    """A line of text as roff shows it literally: backslashes, hyphens (options must stay minus signs)
    and quotes escaped, a leading '.' or "'" kept from reading as a request."""
    line = line.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq").replace("`", "\\(ga")
    if line.startswith("."):
        line = "\\&" + line
    return line


def roff_term(term):
    """A synopsis or an entry's term: command words and options in bold, the words standing for values
    in italics."""
    out = []
    for word in re.findall(r"[\w.:=/~-]+|\s+|.", term):
        text = roff_text(word)
        if re.fullmatch(r"--?[a-z0-9].*|[a-z][\w.:=/-]*", word):
            out.append("\\fB" + text + "\\fR")
        elif re.fullmatch(r"[A-Z][A-Z0-9_:]*|=[A-Z]+", word):
            out.append("\\fI" + text + "\\fR")
        else:
            out.append(text)
    styled = "".join(out)
    return "\\&" + styled if styled.startswith((".", "'")) else styled


def summary(usage):
    """The first sentence of the first paragraph, as the page's one line: "veltcfg - configures ..."."""
    paragraphs = usage.paragraphs()
    if not paragraphs:
        raise ValueError("the usage text of %s has no paragraph to say what it does" % usage.name)
    text = " ".join(paragraphs[0])
    sentence = re.split(r"(?<=\.)\s", text, maxsplit=1)[0].rstrip(".")
    if re.match(r"[A-Z][a-z]", sentence):
        sentence = sentence[0].lower() + sentence[1:]
    return sentence


def man_page(usage, source, see_also):
    name = usage.name
    lines = [
        '.\\" Made at build time from the usage text of %s --help; what it says is changed there.' % name,
        '.TH %s 1 "" "%s" "User Commands"' % (roff_text(name.upper()), roff_text(source)),
        ".nh",
        ".ad l",
        ".SH NAME",
        "%s \\- %s" % (roff_text(name), roff_text(summary(usage))),
        ".SH SYNOPSIS",
    ]
    for n, synopsis in enumerate(usage.synopsis):
        if n:
            lines.append(".br")
        program, _, rest = synopsis.partition(" ")
        lines.append("\\fB%s\\fR %s" % (roff_text(program), roff_term(rest)))
    lines.append(".SH DESCRIPTION")
    # Paragraphs after a list, past a blank line, stand apart from it: the notes.
    in_list = False
    after_gap = False
    notes = False
    for kind, value in usage.parts:
        if kind == "gap":
            after_gap = True
            continue
        if kind == "paragraph":
            if in_list and after_gap and not notes:
                lines.append(".SH NOTES")
                notes = True
            elif not lines[-1].startswith((".SH", ".SS")):
                lines.append(".PP")
            lines.extend(roff_text(line) for line in value)
        elif kind == "heading":
            lines.append(".SS " + roff_text(value))
            in_list = True
        elif kind == "entry":
            lines.append(".TP")
            lines.append(roff_term(value.term_text()))
            for n, line in enumerate(value.description):
                # A line that says what a capitals word of the term stands for starts a line of its own.
                if n and PLACEHOLDER_DEFINITION.match(line):
                    lines.append(".br")
                lines.append(roff_text(line))
            in_list = True
        after_gap = False
    if see_also:
        lines.append(".SH SEE ALSO")
        pages = ["\\fB%s\\fR(1)" % roff_text(page) for page in see_also]
        lines.append(", ".join(pages))
    return "\n".join(lines) + "\n"


# The bash completion.

def completion_data(program):
    """The commands of PROGRAM, its global options, and for each command (and "command subcommand")
    its options; and each command's subcommands."""
    general = UsageText(run_help(program, []))
    commands = []
    for entry in general.entries("Commands"):
        path = command_path(entry.term_text())
        if path and path[0] not in commands:
            commands.append(path[0])
    if not commands:
        raise ValueError("%s --help lists no commands" % program)
    global_options = {}
    for entry in general.entries("Global options"):
        global_options.update(options_of(entry.term_text()))
    contexts = {}
    subcommands = {}
    for command in commands:
        usage = UsageText(run_help(program, [command]))
        entries = [e for e in usage.entries() if command_path(e.term_text())[:1] == [command]]
        if not entries:
            raise ValueError("%s %s --help shows no usage of %s" % (program, command, command))
        definitions = placeholder_definitions(" ".join(e.text() for e in entries))
        for entry in entries:
            path = command_path(entry.term_text())[:2]
            text = entry.text()
            for word, options in definitions.items():
                if re.search(r"\b%s\b" % word, entry.term_text()):
                    text += " " + options
            if len(path) == 2:
                subcommands.setdefault(command, []).append(path[1])
            contexts.setdefault(" ".join(path), {}).update(options_of(text))
    return commands, global_options, contexts, subcommands


def bash_words(options):
    return " ".join(name + ("=" + kind if kind else "") for name, kind in options.items())


def bash_completion(name, commands, global_options, contexts, subcommands):
    function = "_" + re.sub(r"\W", "_", name)
    option_cases = ['        "") echo "%s" ;;' % bash_words(global_options)]
    for context, options in contexts.items():
        option_cases.append('        "%s") echo "%s" ;;' % (context, bash_words(options)))
    subcommand_cases = ['        "%s") echo "%s" ;;' % (c, " ".join(s)) for c, s in subcommands.items()]
    option_cases = "\n".join(option_cases)
    subcommand_cases = "\n".join(subcommand_cases)
    command_words = " ".join(commands)
    return f"""# bash completion for {name}: its commands, their subcommands and options, and the values of the
# options that name a folder, a file or a program. Made at build time from its usage texts
# ({name} --help, {name} COMMAND --help); what it offers is changed there.

# The options after CONTEXT ("" for the global ones, COMMAND or "COMMAND SUBCOMMAND"): OPTION, or
# OPTION=KIND for one that takes a value (directory, file, command, value).
{function}_options() {{
    case $1 in
{option_cases}
    esac
}}

{function}_subcommands() {{
    case $1 in
{subcommand_cases}
    esac
}}

# The kind of the value OPTION takes after CONTEXT, its own options before the global ones; nothing
# for an option given alone.
{function}_value_kind() {{
    local context=$1 option=$2 word
    for word in $({function}_options "$context") $({function}_options ""); do
        if [[ $word == "$option" ]]; then
            return 0
        elif [[ $word == "$option="* ]]; then
            echo "${{word#*=}}"
            return 0
        fi
    done
}}

{function}() {{
    local cur=${{COMP_WORDS[COMP_CWORD]}} prev=""
    ((COMP_CWORD > 0)) && prev=${{COMP_WORDS[COMP_CWORD - 1]}}
    local command="" subcommand="" context="" word kind i
    COMPREPLY=()
    # The command and its subcommand: the first words that are neither options nor their values.
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${{COMP_WORDS[i]}}
        if [[ $word == -* ]]; then
            [[ -n $({function}_value_kind "$context" "$word") ]] && ((i++))
        elif [[ -z $command ]]; then
            command=$word
            context=$word
        elif [[ -z $subcommand && -n $({function}_subcommands "$command") ]]; then
            subcommand=$word
            context="$command $word"
        fi
    done
    if [[ $prev == -* ]]; then
        kind=$({function}_value_kind "$context" "$prev")
        case $kind in
            directory) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
            file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
            command) mapfile -t COMPREPLY < <(compgen -c -- "$cur") ;;
        esac
        [[ -n $kind ]] && return 0
    fi
    local words=""
    if [[ $cur == -* ]]; then
        for word in $({function}_options "$context") $({function}_options ""); do
            words+=" ${{word%%=*}}"
        done
    elif [[ -z $command ]]; then
        words="{command_words}"
    elif [[ -z $subcommand ]]; then
        words=$({function}_subcommands "$command")
    fi
    if [[ -n $words ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur" | LC_ALL=C sort -u)
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}}

complete -F {function} {name}
"""


def run_help(program, words):
    result = subprocess.run([program] + words + ["--help"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=subprocess.DEVNULL, timeout=PROGRAM_TIMEOUT, check=False)
    if result.returncode != 0:
        raise ValueError("%s %s --help: exit code %d: %s" % (program, " ".join(words), result.returncode,
                                                               result.stderr.decode(errors="replace")))
    return result.stdout.decode("utf-8")


def write(path, text):
    """Writes OUT whole or not at all; a .gz without a name or time in it, the same on every build."""
    data = text.encode("utf-8")
    if path.endswith(".gz"):
        buffer = io.BytesIO()
        with gzip.GzipFile(filename="", mode="wb", fileobj=buffer, compresslevel=9, mtime=0) as f:
            f.write(data)
        data = buffer.getvalue()
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main(argv):
    parser = argparse.ArgumentParser(prog="cli-docs.py")
    sub = parser.add_subparsers(dest="what", required=True)
    man = sub.add_parser("man")
    man.add_argument("program")
    man.add_argument("out")
    man.add_argument("--source", default="")
    man.add_argument("--see-also", nargs="*", default=[])
    completion = sub.add_parser("bash-completion")
    completion.add_argument("program")
    completion.add_argument("out")
    args = parser.parse_args(argv)
    try:
        if args.what == "man":
            write(args.out, man_page(UsageText(run_help(args.program, [])), args.source, args.see_also))
        else:
            name = os.path.splitext(os.path.basename(args.program))[0]
            write(args.out, bash_completion(name, *completion_data(args.program)))
    except (ValueError, OSError, subprocess.SubprocessError) as e:
        print("cli-docs.py: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
