#!/usr/bin/env python3
"""Fails when a template written by a script (scripts/*-templates.py) is not
exactly what its script writes now: each script writes a fresh copy into a
folder of its own, every file is compared with the shipped one, and every
shipped template that names a script in its heading must be among what that
script wrote. Edit the script and run it, never the templates.

    scripts/check-templates.py"""

import difflib
import glob
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED = os.path.normpath(os.path.join(HERE, "..", "reports", "REPORTS_DEFAULT"))


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def main():
    faults = []
    written = {}
    for script in sorted(glob.glob(os.path.join(HERE, "*-templates.py"))):
        if os.path.abspath(script) == os.path.abspath(__file__):
            continue
        name = "scripts/" + os.path.basename(script)
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, script, out], check=True)
            files = sorted(os.listdir(out))
            if not files:
                faults.append(f"{name} wrote nothing")
            for f in files:
                written[f] = name
                shipped = os.path.join(SHIPPED, f)
                if not os.path.exists(shipped):
                    faults.append(f"{name} writes {f}, which is not shipped")
                    continue
                new, old = read(os.path.join(out, f)), read(shipped)
                if new != old:
                    diff = "".join(difflib.unified_diff(old.splitlines(True), new.splitlines(True),
                                                        "reports/REPORTS_DEFAULT/" + f, name))
                    faults.append(f"{f} differs from what {name} writes:\n{diff}")
    for f in sorted(os.listdir(SHIPPED)):
        if not f.endswith(".rpt"):
            continue
        for line in read(os.path.join(SHIPPED, f)).splitlines():
            if not line.startswith("#"):
                break
            if "Written by scripts/" in line:
                claimed = line.split("Written by ", 1)[1].strip().rstrip(".")
                if written.get(f) != claimed:
                    faults.append(f"{f} says it is written by {claimed}, which does not write it")
    for fault in faults:
        print(fault)
    print(f"{len(written)} templates compared with their scripts' output")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
