#!/usr/bin/env python3
"""Lists the names that keep a folder's files from being compiled as one unit.

The build compiles the files of each source folder, and of each test
program, in batches (KSM_UNITY): a batch is one translation unit, so a name
that a file keeps to itself (an anonymous namespace, `static`) must not be
defined by another file of the same folder. The build itself fails on such a
clash inside one of its batches; this tool finds every clash at once, as if
each folder were a single batch, so that adding a file (which moves the
batches) can never bring one to light. It compiles each folder as one unit
with -fsyntax-only, with the flags of the build's compile_commands.json.

Usage: check_unity.py BUILD_DIR [GROUP ...]
  BUILD_DIR  a build configured with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON (any
             KSM_UNITY setting; a test program's precompiled header must be
             built: ninja -C BUILD_DIR ksm_test_support)
  GROUP      ksm_ui, ksm_game:creatures, test_work, ... (default: all)
Prints each clash as the compiler reports it and exits 1 when there is any.
"""
import collections
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


def groups_of(build):
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    groups = collections.OrderedDict()
    for e in entries:
        m = re.search(r"-o \S*CMakeFiles/([^/]+)\.dir/", e["command"])
        if not m or "cmake_pch" in e["file"]:
            continue
        target = m.group(1)
        if target in ("kesmorra", "ksm_bench"):
            # One file each, or (the benchmarks) compiled file by file.
            continue
        files = [e["file"]]
        if "/Unity/" in e["file"]:
            # A batch of the unity build: the files it includes.
            with open(e["file"]) as u:
                files = re.findall(r'#include "([^"]+)"', u.read())
        for source in files:
            folder = os.path.basename(os.path.dirname(source))
            key = target + ":" + folder if target == "ksm_game" else target
            groups.setdefault(key, {"command": e["command"], "directory": e["directory"], "files": []})
            groups[key]["files"].append(source)
    return groups


def flags_of(command):
    out, skip = [], False
    for a in shlex.split(command):
        if skip:
            skip = False
        elif a in ("-o", "-MF", "-MT"):
            skip = True
        elif a in ("-c", "-MD") or a.endswith((".cpp", ".cxx")):
            continue
        else:
            out.append(a)
    return out


def check(name, group):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as unit:
        for source in sorted(set(group["files"])):
            unit.write('#include "%s"\n' % source)
    try:
        p = subprocess.run(flags_of(group["command"]) + ["-fsyntax-only", "-fmax-errors=0", unit.name],
                           capture_output=True, text=True, cwd=group["directory"])
    finally:
        os.unlink(unit.name)
    lines = [l for l in p.stderr.splitlines() if "error:" in l or ("note:" in l and "previous" in l)]
    return name, len(set(group["files"])), lines


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    groups = groups_of(sys.argv[1])
    wanted = sys.argv[2:] or list(groups)
    faults = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for name, count, lines in pool.map(lambda n: check(n, groups[n]), [n for n in wanted if n in groups]):
            errors = sum(1 for l in lines if "error:" in l)
            faults += errors
            print("%s (%d files): %s" % (name, count, "%d clashes" % errors if errors else "one unit"))
            for l in lines:
                print("  " + l)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
