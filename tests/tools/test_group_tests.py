#!/usr/bin/env python3
"""Tests of tests/group_tests.cmake on a planted test program's listing."""
import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "group_tests.cmake")
CMAKE = os.environ.get("KSM_CMAKE", "cmake")

# A listing as a test program prints it (--gtest_list_tests): suites, their
# tests, parameters after '#', disabled suites and tests.
LISTING = """Small.
  One
  Two
  Three
Large.
""" + "".join(f"  Case{n}\n" for n in range(20)) + """DISABLED_Off.
  Never
Mixed.
  Kept
  DISABLED_Dropped
Slow.
  First
  Second
Prefix/Param.
  Runs/0  # GetParam() = 1
  Runs/1  # GetParam() = 2
Last.
  Only
"""


def expected_tests():
    tests, suite = [], None
    for line in LISTING.splitlines():
        line = re.sub(r"\s*#.*", "", line)
        if line.endswith("."):
            suite = line[:-1]
        elif line.strip():
            name = line.strip()
            if "DISABLED_" not in suite and not name.startswith("DISABLED_"):
                tests.append(f"{suite}.{name}")
    return tests


def run_script(folder, group_size, alone):
    program = os.path.join(folder, "fake_tests")
    with open(program, "w") as f:
        f.write("#!/bin/sh\ncat <<'EOF'\n" + LISTING + "EOF\n")
    os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
    output = os.path.join(folder, "groups.cmake")
    done = subprocess.run(
        [CMAKE, f"-DPROGRAM={program}", "-DFILTER=*", f"-DWORKING_DIRECTORY={folder}", f"-DOUTPUT={output}",
         f"-DGROUP_SIZE={group_size}", f"-DALONE={alone}", "-DLIST_TIMEOUT=60", "-P", SCRIPT],
        capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(done.stdout + done.stderr)
    groups = []
    with open(output) as f:
        for line in f:
            m = re.match(r"add_test\(\[==\[(.*?)\]==\] \[==\[.*?\]==\] \[==\[--gtest_filter=(.*?)\]==\]\)", line)
            if m:
                groups.append((m.group(1), m.group(2).split(":")))
    return groups, open(output).read()


class Groups(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def test_every_enabled_test_runs_once_in_groups_no_larger_than_asked(self):
        for size in (1, 3, 8, 16, 40):
            with self.subTest(size=size):
                groups, _ = run_script(self.tmp.name, size, "Slow")
                members = [t for _, tests in groups for t in tests]
                self.assertEqual(sorted(members), sorted(expected_tests()))
                self.assertTrue(all(len(tests) <= size for _, tests in groups), groups)
                packed = [len(tests) for _, tests in groups if not tests[0].startswith("Slow.")]
                self.assertLessEqual(max(packed) - min(packed), 1, packed)

    def test_groups_keep_the_programs_order_and_are_named_by_their_suites(self):
        groups, script = run_script(self.tmp.name, 8, "Slow")
        packed = [t for _, tests in groups if not tests[0].startswith("Slow.") for t in tests]
        self.assertEqual(packed, [t for t in expected_tests() if not t.startswith("Slow.")])
        names = [name for name, _ in groups]
        # 27 tests packed: four groups of 7, 7, 7 and 6.
        self.assertEqual(names, ["Slow.First", "Slow.Second", "Small+Large.1of4", "Large.2of4", "Large.3of4",
                                 "Large.4of4+Mixed+Prefix/Param+Last"])
        # A group of one is skipped as its test would be; a larger one never.
        self.assertIn("set_tests_properties([==[Slow.First]==] PROPERTIES SKIP_REGULAR_EXPRESSION", script)
        self.assertNotIn("[==[Large.2of4]==] PROPERTIES SKIP_REGULAR_EXPRESSION", script)

    def test_a_group_of_one_bears_its_tests_name(self):
        groups, _ = run_script(self.tmp.name, 1, "")
        self.assertEqual([name for name, _ in groups], expected_tests())


if __name__ == "__main__":
    unittest.main()
