#!/usr/bin/env python3
"""Tests of tools/soak.py: its shrinking of failing key scripts, on lists
and through the tool with a stand-in for the game, its plans and its keys."""
import io
import os
import re
import stat
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import soak  # noqa: E402


def fails_with_all(*needed):
    """A failure that needs every one of `needed`, in order; counts its runs."""
    def still_fails(lines):
        still_fails.runs += 1
        at = 0
        for line in lines:
            if at < len(needed) and line == needed[at]:
                at += 1
        return at == len(needed)
    still_fails.runs = 0
    return still_fails


class Shrinking(unittest.TestCase):
    def test_a_failure_is_cut_down_to_the_keys_it_needs(self):
        keys = ["k%d" % i for i in range(300)]
        cases = [
            (["k7"], ["k7"]),                        # one key
            (["k3", "k250"], ["k3", "k250"]),        # two far apart, kept in order
            (["k0", "k299"], ["k0", "k299"]),        # the first and the last
            (["k140", "k141", "k142"], ["k140", "k141", "k142"]),  # a run of keys
            (["k5", "k5"], None),                    # needs a key twice: never met, never cut wrongly
        ]
        for needed, expected in cases:
            with self.subTest(needed=needed):
                predicate = fails_with_all(*needed)
                if expected is None:
                    doubled = keys[:10] + ["k5"] + keys[10:]
                    self.assertEqual(soak.shrink(doubled, predicate), ["k5", "k5"])
                else:
                    self.assertEqual(soak.shrink(keys, predicate), expected)
                # Halves first: a few keys out of 300 take tens of runs, not hundreds.
                self.assertLess(predicate.runs, 120)

    def test_the_budget_bounds_the_runs_and_what_was_cut_stays_cut(self):
        keys = ["k%d" % i for i in range(64)]
        predicate = fails_with_all("k10", "k50")
        shrunk = soak.shrink(keys, predicate, budget=5)
        self.assertEqual(predicate.runs, 5)
        self.assertTrue(predicate(shrunk))
        self.assertLess(len(shrunk), len(keys))

    def test_a_run_that_fails_without_any_key_shrinks_to_none(self):
        self.assertEqual(soak.shrink(["a", "b", "c"], lambda lines: True), [])


# A stand-in for the game, told by the tool's name for its key script what
# it runs: the making of the saved character writes one; a play crashes
# when "[7]" comes after an "[x]" (any keys between); a load saves again,
# and tells of a lost file when the play before it pressed "[D]".
FAKE_GAME = textwrap.dedent("""\
    #!%s
    import os, signal, sys
    script = os.environ["KSM_TEST_KEYS"]
    keys = [l.strip() for l in open(script, encoding="utf-8")]
    if os.path.basename(script).startswith("make"):
        os.makedirs("SOAK", exist_ok=True)
        open("SOAK/SOAK.KMS", "w").write("record")
        sys.exit(0)
    if os.path.basename(script).startswith("load"):
        if os.path.exists("SOAK/pressed_D"):
            open("debug_!maps.txt", "w").write("!ZOOMMAPS.DAT is missing\\n")
        open("SOAK/msglog.txt", "a").write("=Your character has been saved.\\n")
        sys.exit(0)
    if "[D]" in keys:
        open("SOAK/pressed_D", "w").write("")
    if "[x]" in keys and "[7]" in keys[keys.index("[x]"):]:
        os.kill(os.getpid(), signal.SIGSEGV)
    sys.exit(0)
    """)


class ThroughTheTool(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = os.path.join(self.tmp.name, "fake_game")
        with open(self.game, "w") as f:
            f.write(FAKE_GAME % sys.executable)
        os.chmod(self.game, os.stat(self.game).st_mode | stat.S_IEXEC)
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)

    def tearDown(self):
        self.tmp.cleanup()

    def soak(self, *args):
        out = io.StringIO()
        with redirect_stdout(out):
            code = soak.main(["--game", self.game, "--data", self.data, "--cache",
                              os.path.join(self.tmp.name, "cache"), "--start", "saved"] + list(args))
        return code, out.getvalue()

    @staticmethod
    def crashes(body):
        return "[x]" in body and "[7]" in body[body.index("[x]"):]

    def seed_where(self, keys, wanted):
        for seed in range(1, 2000):
            if wanted(soak.plan_run(seed, keys, "saved").body):
                return seed
        self.fail("no seed found")

    def test_a_crashing_run_is_shrunk_to_the_keys_that_crash_it(self):
        seed = self.seed_where(60, self.crashes)
        code, out = self.soak("--seeds", str(seed), "--keys", "60")
        self.assertEqual(code, 1, out)
        self.assertIn("FAILED: seed %d, start saved" % seed, out)
        self.assertIn("crash: killed by signal 11", out)
        self.assertIn("KSM_TEST_SEED=%d" % seed, out)
        script = re.search(r"key script \((\d+) of (\d+) body keys.*\n((?:    .*\n)+)", out)
        self.assertIsNotNone(script, out)
        self.assertEqual(script.group(1), "2")
        lines = [l.strip() for l in script.group(3).splitlines()]
        # The watch, the keys into the game, then the two keys.
        self.assertEqual(lines[0], "{hang 60}")
        self.assertEqual(lines[1:-2], soak.plan_run(seed, 60, "saved").prefix)
        self.assertEqual(lines[-2:], ["[x]", "[7]"])
        self.assertIn("failures: crash 1", out)

    def test_a_load_that_tells_of_a_lost_file_fails_the_run_and_a_clean_one_passes(self):
        lost = self.seed_where(40, lambda body: "[D]" in body and not self.crashes(body))
        code, out = self.soak("--seeds", str(lost), "--keys", "40", "--no-shrink")
        self.assertEqual(code, 1, out)
        self.assertIn("load-warns: loading SOAK: !ZOOMMAPS.DAT is missing", out)
        clean = self.seed_where(40, lambda body: "[D]" not in body and not self.crashes(body))
        code, out = self.soak("--seeds", str(clean), "--keys", "40")
        self.assertEqual(code, 0, out)
        self.assertIn("soak: 1 runs", out)


class Plans(unittest.TestCase):
    def test_a_seed_makes_the_same_run_every_time_and_seeds_differ(self):
        a, b = soak.plan_run(17, 300), soak.plan_run(17, 300)
        self.assertEqual((a.start, a.scene, a.prefix, a.body), (b.start, b.scene, b.prefix, b.body))
        self.assertNotEqual(soak.plan_run(18, 300).body, a.body)
        # The keys asked for, then the run's ending.
        self.assertIn(a.body[300:], list(soak.ENDINGS.values()))

    def test_the_suites_seeds_start_both_ways_meet_every_scene_and_end_each_way(self):
        with open(os.path.join(ROOT, "tests", "CMakeLists.txt")) as f:
            cmake = f.read()
        seeds = [int(s) for s in re.search(r"set\(KSM_SOAK_SEEDS ([\d ]+)\)", cmake).group(1).split()]
        keys = int(re.search(r"set\(KSM_SOAK_KEYS (\d+)\)", cmake).group(1))
        plans = [soak.plan_run(seed, keys) for seed in seeds]
        self.assertEqual({p.start for p in plans}, {"new", "saved"})
        self.assertEqual({p.scene for p in plans}, set(soak.SCENES))
        endings = {name for p in plans for name, keys_at_end in soak.ENDINGS.items()
                   if p.body[keys:] == keys_at_end}
        self.assertEqual(endings, set(soak.ENDINGS))

    def test_every_key_the_key_help_lists_is_pressed(self):
        # The key help's table of commands, in the game's source.
        with open(os.path.join(ROOT, "src", "ui", "key_commands.cpp"), encoding="latin-1") as f:
            table = f.read().split("KEY_TEXTS[] = {", 1)[1].split("};", 1)[0]
        named = {"KEY_ENTER": "[ENTER]", "KEY_ESC": "[ESC]", "KEY_DELETE": "{Delete}", "KEY_CTRL_S": "{CTRL+s}"}
        pressed = {token for token, _ in soak.COMMAND_KEYS}
        keys = re.findall(r"\{('.'|KEY_[A-Z0-9_]+),", table)
        self.assertGreater(len(keys), 40)
        for key in keys:
            if key.startswith("'"):
                token = "[%s]" % key[1]
            elif re.fullmatch(r"KEY_F\d", key):
                token = "{%s}" % key[4:]
            else:
                token = named[key]
            self.assertIn(token, pressed, key)


class Judging(unittest.TestCase):
    def test_what_a_run_left_is_told_apart(self):
        cases = [
            (0, "", False, ""),
            (1, "==1==ERROR: AddressSanitizer: heap-buffer-overflow\n", False, "sanitizer"),
            (1, "src/x.cpp:3:5: runtime error: signed integer overflow\n", False, "sanitizer"),
            (-6, "KSM_TEST_KEYS: no frame shown and no key read for 60 s after line 9 of the key script: "
                 "the game is ended as hung\n==1==ERROR: AddressSanitizer: ABRT\n", False, "hang"),
            (-9, "", True, "hang"),
            (-11, "", False, "crash"),
            (1, "Couldn't open object data!\n", False, "fatal"),
        ]
        for code, stderr, timed_out, kind in cases:
            with self.subTest(kind=kind, code=code):
                self.assertEqual(soak.judge_exit(code, stderr, timed_out, 900).kind, kind)

    def test_a_scene_line_with_nothing_to_make_here_is_no_fault_but_one_not_understood_is(self):
        cases = [
            ("", []),
            ("{6:41} Day/H:M 1/8:0 no encounter kind fits here\n", []),
            ("{6:41} Day/H:M 1/8:0 creatur 600 1 0\n{6:41} Day/H:M 1/8:0 no encounter kind fits here\n",
             ["{6:41} Day/H:M 1/8:0 creatur 600 1 0"]),
        ]
        for text, faults in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as folder:
                if text:
                    with open(os.path.join(folder, "debug_scene!.txt"), "w") as f:
                        f.write(text)
                self.assertEqual(soak.scene_faults(folder), faults)


if __name__ == "__main__":
    unittest.main()
