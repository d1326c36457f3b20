#!/usr/bin/env python3
"""Writes docs/templates.md, the catalogue of the shipped report templates,
from each template's own heading: the comment lines before its first
statement and its title. Edit a template's heading, then run this again;
with --check it writes nothing and fails when docs/templates.md is not what
the templates say (the tests run it so).

    scripts/template-catalogue.py [--check] [OUTPUT]
    scripts/template-catalogue.py --help"""

import difflib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, ".."))
REPORTS = os.path.join(TOP, "reports")
DEFAULT_OUT = os.path.join(TOP, "docs", "templates.md")
WRITTEN_BY = "Written by scripts/"


def heading(path):
    """(description, title, written by) of one template: the comment lines
    before its first statement, its title statement."""
    with open(path, encoding="utf-8") as f:
        lines = [l.strip() for l in f]
    text, script, title = [], "", ""
    k = 0
    while k < len(lines) and (not lines[k] or lines[k].startswith("#")):
        s = lines[k].lstrip("#").strip()
        if s.startswith(WRITTEN_BY):
            script = s[len("Written by "):].rstrip(".")
        elif s:
            text.append(s)
        k += 1
    for l in lines[k:]:
        if l.startswith("title "):
            title = l[len("title "):].strip().strip('"')
            break
    return " ".join(text), title, script


def cell(s):
    return s.replace("|", "\\|")


def catalogue():
    out = ["# The shipped report templates",
           "",
           "Written by `scripts/template-catalogue.py` from each template's heading",
           "comments and title; do not edit this page, edit the template's heading",
           "and run the script again. What the windows pass to each template and",
           "which procedure fills it: [reports.md](reports.md); the format:",
           "[report-format.md](report-format.md).",
           ""]
    folders = sorted(d for d in os.listdir(REPORTS)
                     if d.startswith("REPORTS_") and os.path.isdir(os.path.join(REPORTS, d)))
    for folder in folders:
        names = sorted((n for n in os.listdir(os.path.join(REPORTS, folder)) if n.endswith(".rpt")),
                       key=str.lower)
        out += [f"## `reports/{folder}` ({len(names)})", "",
                "| Template | Title | What it shows |", "|---|---|---|"]
        for n in names:
            text, title, script = heading(os.path.join(REPORTS, folder, n))
            if script:
                text += f" (written by `{script}`)"
            out.append(f"| `{n}` | {cell(title)} | {cell(text)} |")
        out.append("")
    return "\n".join(out)


def main(argv):
    if "-h" in argv or "--help" in argv:
        print(__doc__)
        return 0
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    # An option it does not know is no file name to write over.
    unknown = [a for a in rest if a.startswith("-")]
    if unknown or len(rest) > 1:
        print(f"template-catalogue.py: unexpected {' '.join(unknown or rest[1:])}\n{__doc__}", file=sys.stderr)
        return 2
    target = rest[0] if rest else DEFAULT_OUT
    text = catalogue()
    if check:
        try:
            with open(target, encoding="utf-8") as f:
                old = f.read()
        except OSError:
            old = ""
        if old != text:
            sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), text.splitlines(True),
                                                       target, "the templates' headings"))
            print(f"\n{os.path.relpath(target, TOP)} is not what the templates say: "
                  "run scripts/template-catalogue.py")
            return 1
        return 0
    with open(target, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
