#!/usr/bin/env python3
"""Plants seam faults in the server one at a time and checks that the
operation-sequence test's CI run catches each.

Each fault of planted-faults.txt is a small source change (a carry dropped
from the mover, a rule skipped by one writer, a number reused, an archive
not read, a date rule off by a day...). The script keeps one scratch copy of
the working tree (build/planted-faults/ by default) with its own build, so
only what a fault touches is rebuilt. For each fault: patch, build the test,
run its CI seeds (test_op_sequence sequences), put the file back. It prints
caught/planted; a fault the seeds miss, or one whose text is no longer found,
fails the run.

    taskset -c 6,7 tests/opsequence/plant_faults.py            # SQLite
    . scripts/pg-cluster.sh; pg_cluster_start
    taskset -c 6,7 tests/opsequence/plant_faults.py --pg       # PostgreSQL
    taskset -c 6,7 tests/opsequence/plant_faults.py --both     # each fault on both
    pg_cluster_stop

Options: --only 3,7 (fault numbers), --list, --jobs N (build, default 2),
--scratch DIR, --parallel (each seed its own program, both engines at once),
--first (an engine's seeds stop at the first that catches the fault).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
FAULTS = os.path.join(HERE, "planted-faults.txt")


def parse_faults(path):
    """The faults of the file: name, file, and the texts found with their
    replacements (a fault may change several places of its file, each a
    "--- find" and "--- replace" pair)."""
    faults = []
    current = None
    part = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("=== "):
                current = {"name": line[4:].strip(), "file": None, "edits": []}
                faults.append(current)
                part = None
            elif current is None or (part is None and line.startswith("#")):
                continue
            elif part is None and line.startswith("file:"):
                current["file"] = line[5:].strip()
            elif line == "--- find":
                current["edits"].append({"find": [], "replace": []})
                part = "find"
            elif line == "--- replace":
                part = "replace"
            elif part is not None:
                current["edits"][-1][part].append(line)
    for fault in faults:
        for edit in fault["edits"]:
            for key in ("find", "replace"):
                while edit[key] and edit[key][-1] == "":
                    edit[key].pop()
                edit[key] = "\n".join(edit[key])
        if not fault["file"] or not fault["edits"] or not all(e["find"] for e in fault["edits"]):
            sys.exit("planted-faults.txt: fault '%s' lacks its file or its text" % fault["name"])
    return faults


def sync_scratch(scratch):
    """Copies every tracked file of the working tree that differs into SCRATCH."""
    files = subprocess.run(["git", "ls-files", "-z"], cwd=ROOT, check=True, capture_output=True).stdout
    copied = 0
    for name in files.decode().split("\0"):
        if not name:
            continue
        src = os.path.join(ROOT, name)
        dst = os.path.join(scratch, name)
        if not os.path.isfile(src):
            continue
        with open(src, "rb") as f:
            data = f.read()
        if os.path.isfile(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as f:
            f.write(data)
        shutil.copymode(src, dst)
        copied += 1
    return copied


def build(scratch, jobs):
    if not os.path.isdir(os.path.join(scratch, "build", "dev")):
        subprocess.run(["cmake", "--preset", "dev"], cwd=scratch, check=True, stdout=subprocess.DEVNULL)
    r = subprocess.run(["cmake", "--build", "--preset", "dev", "--target", "test_op_sequence", "-j", str(jobs)],
                       cwd=scratch, capture_output=True, text=True)
    return r.returncode == 0, r.stdout[-3000:] + r.stderr[-3000:]


def seed_tags(binary):
    """The data rows of the seeded sequences (one per CI seed)."""
    r = subprocess.run([binary, "-datatags", "sequences"], cwd=os.path.dirname(binary), capture_output=True, text=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    tags = [line.split(" sequences ", 1)[1] for line in r.stdout.splitlines() if " sequences " in line]
    if not tags:
        sys.exit("test_op_sequence lists no seeds: %s" % (r.stdout + r.stderr)[-500:])
    return tags


def start_seeds(scratch, pg, parallel):
    """Starts the CI seeds on one engine: one program for all of them, or,
    PARALLEL, one program per seed (each its own databases)."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZEVA_OPSEQ_SHRINK_SECONDS="0")
    if pg:
        env["ZEVA_ENGINE"] = "postgresql"
    binary = os.path.join(scratch, "build", "dev", "tests", "opsequence", "test_op_sequence")
    functions = ["sequences:" + tag for tag in seed_tags(binary)] if parallel else ["sequences"]
    return [subprocess.Popen([binary, f], cwd=os.path.dirname(binary), env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True) for f in functions]


def finish_seeds(runs, start, first=False):
    """Waits for the runs START_SEEDS started; returns (caught, what failed,
    seconds). FIRST: once one run fails, the others are stopped (the fault
    is caught; which other seeds would catch it is not told)."""
    outputs = {}
    code = 0
    pending = list(runs)
    while pending:
        for p in list(pending):
            if p.poll() is None:
                continue
            outputs[p] = p.communicate()[0]
            pending.remove(p)
            code = code or p.returncode
        if first and code != 0:
            for p in pending:
                p.kill()
                outputs[p] = p.communicate()[0]
            break
        if pending:
            time.sleep(0.2)
    out = "".join(outputs[p] for p in runs)
    failed = re.findall(r"Operation sequence failed: seed (\d+), step (\d+) of \d+: ([^\n]*)", out)
    what = "; ".join(sorted({"seed %s: %s" % (seed, inv) for seed, _, inv in failed}))
    if code != 0 and not what:
        fail = re.search(r"FAIL!  : ([^\n]*)\n([^\n]*)", out)
        what = fail.group(1) + " " + fail.group(2).strip() if fail else "exit code %d" % code
    return code != 0, what, time.time() - start


def run_engines(scratch, engines, parallel, first=False):
    """Runs the CI seeds on each engine (at once when PARALLEL); returns
    {engine: (caught, what failed, seconds)}."""
    if not parallel:
        out = {}
        for pg in engines:
            start = time.time()
            out[pg] = finish_seeds(start_seeds(scratch, pg, False), start, first)
        return out
    start = time.time()
    runs = {pg: start_seeds(scratch, pg, True) for pg in engines}
    return {pg: finish_seeds(runs[pg], start, first) for pg in engines}


def engine_name(pg):
    return "PostgreSQL" if pg else "SQLite"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pg", action="store_true", help="run the PostgreSQL twin (ZEVA_TEST_PG must be set)")
    parser.add_argument("--both", action="store_true", help="each fault on SQLite, then on PostgreSQL")
    parser.add_argument("--only", help="fault numbers, e.g. 3,7")
    parser.add_argument("--list", action="store_true", help="list the faults and stop")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--parallel", action="store_true",
                        help="run each seed as its own program, and both engines, at once")
    parser.add_argument("--first", action="store_true",
                        help="with a fault planted, stop an engine's seeds at the first that catches it")
    parser.add_argument("--scratch", default=os.path.join(ROOT, "build", "planted-faults"))
    args = parser.parse_args()

    faults = parse_faults(FAULTS)
    if args.list:
        for i, f in enumerate(faults, 1):
            print("%2d. %s (%s)" % (i, f["name"], f["file"]))
        return 0
    engines = [False, True] if args.both else [args.pg]
    if (args.pg or args.both) and not os.environ.get("ZEVA_TEST_PG"):
        sys.exit("--pg: no PostgreSQL test cluster (. scripts/pg-cluster.sh; pg_cluster_start)")
    chosen = range(1, len(faults) + 1)
    if args.only:
        chosen = [int(n) for n in args.only.split(",")]

    scratch = os.path.abspath(args.scratch)
    os.makedirs(scratch, exist_ok=True)
    print("scratch copy %s: %d file(s) brought up to date" % (scratch, sync_scratch(scratch)), flush=True)
    ok, log = build(scratch, args.jobs)
    if not ok:
        print(log)
        sys.exit("the scratch copy does not build")
    for pg, (failed, what, took) in run_engines(scratch, engines, args.parallel).items():
        if failed:
            sys.exit("the CI seeds fail without a fault on %s (%s): fix that first" % (engine_name(pg), what))
        print("without a fault: the CI seeds pass on %s (%.0f s)" % (engine_name(pg), took), flush=True)

    results = {pg: [] for pg in engines}
    for n in chosen:
        fault = faults[n - 1]
        path = os.path.join(scratch, fault["file"])
        with open(path, encoding="utf-8") as f:
            original = f.read()
        counts = [original.count(e["find"]) for e in fault["edits"]]
        if any(c != 1 for c in counts):
            for pg in engines:
                results[pg].append((n, fault["name"], "STALE", "its text is found %s times in %s"
                                    % ("/".join(str(c) for c in counts), fault["file"])))
            print("%2d. %-70s STALE" % (n, fault["name"]), flush=True)
            continue
        planted = original
        for e in fault["edits"]:
            planted = planted.replace(e["find"], e["replace"])
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(planted)
            ok, log = build(scratch, args.jobs)
            if not ok:
                for pg in engines:
                    results[pg].append((n, fault["name"], "NO BUILD", log.strip().splitlines()[-1] if log.strip() else ""))
                print("%2d. %-70s DOES NOT BUILD" % (n, fault["name"]), flush=True)
                continue
            for pg, (hit, what, took) in run_engines(scratch, engines, args.parallel, args.first).items():
                results[pg].append((n, fault["name"], "caught" if hit else "MISSED", what))
                print("%2d. %-70s %s %s (%.0f s) %s" % (n, fault["name"], engine_name(pg), "caught" if hit else "MISSED",
                                                       took, what), flush=True)
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
    # Leave the scratch build as the source is.
    build(scratch, args.jobs)

    print()
    every = True
    for pg in engines:
        planted = [r for r in results[pg] if r[2] in ("caught", "MISSED")]
        caught = [r for r in planted if r[2] == "caught"]
        print("%s: caught %d of %d planted (%d fault(s) in the list%s)"
              % (engine_name(pg), len(caught), len(planted), len(results[pg]),
                 ", %d not planted" % (len(results[pg]) - len(planted)) if len(results[pg]) != len(planted) else ""))
        for n, name, state, what in results[pg]:
            if state != "caught":
                print("  %2d. %s: %s %s" % (n, name, state, what))
        every = every and len(caught) == len(results[pg])
    return 0 if every else 1


if __name__ == "__main__":
    sys.exit(main())
