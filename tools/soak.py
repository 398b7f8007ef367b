#!/usr/bin/env python3
"""Soak runs: the game played with random keys, as a player who presses
anything would, and each saved game loaded again afterwards.

Each run is made from its seed alone: where it starts (a new character made
through the start menu, or a character saved on a local map), the scene set
up around the player (KSM_TEST_SCENE), and a key script (KSM_TEST_KEYS) of
the given length, drawn with weights over every key the key help lists, with
menu answers, typed text after prompts, quits with and without saving, saves
and loads in the middle. The game runs headless at KSM_TEST_SEED = the seed.

A run fails on a crash, a sanitizer report, a hang (no frame shown and no
key read for --hang seconds: the key script's "{hang N}" watch), a fatal
exit, or when a load in the middle of play, or its saved game loaded again
by a second run of the game, does not load or tells of lost or damaged
files.

    tools/soak.py --game build/kesmorra --seeds 1-200 --keys 2500 -j 3

A failing run's key script is shrunk to the shortest that still fails the
same way (by halves, then single keys) and printed with its seed and scene,
ready to become a test. The suite runs a few fixed seeds through this tool
(tests/CMakeLists.txt).
"""
import argparse
import fcntl
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# ------------------------------------------------------------ the keys

# Every key of the key help and the README's tables, with how often a player
# presses it (walking most). Tokens in brackets are the controller's; tokens
# in braces press a keyboard key with its modifiers.
COMMAND_KEYS = [
    # movement and rest
    ("[UP]", 12), ("[DOWN]", 3), ("[LEFT]", 4), ("[RIGHT]", 4), ("[HOME]", 1), ("[PGUP]", 1),
    ("{End}", 1), ("[PGDN]", 1), ("{Keypad 8}", 1), ("{Keypad 4}", 0.5), ("{Keypad 5}", 1),
    ("{CTRL+Up}", 1), ("{CTRL+Left}", 0.5), ("{CTRL+Keypad 3}", 0.5),
    ("[ENTER]", 1.5), ("[.]", 2), ("[R]", 1), ("[h]", 1), ("[/]", 1), ("{Delete}", 0.5),
    ("[u]", 1), ("[-]", 0.4), ("[ALT][-]", 0.3), ("[Z]", 0.3),
    # looking around
    ("[l]", 1), ("{F3}", 0.5), ("[x]", 1), ("[:]", 1),
    ("{CTRL+-}", 0.4), ("{CTRL++}", 0.4), ("{CTRL+0}", 0.4),
    # items
    ("[g]", 1), ("[,]", 0.5), ("[G]", 1), ("[;]", 0.5), ("[m]", 1), ("[p]", 1),
    ("[i]", 1), ("[d]", 1), ("[w]", 1), ("[W]", 1), ("[T]", 1), ("[a]", 1),
    ("[e]", 1), ("[E]", 0.3), ("[q]", 1),
    # interacting and crafting
    ("[s]", 1), ("[M]", 1), ("[+]", 0.3), ("[r]", 1), ("[o]", 1), ("[c]", 1), ("[f]", 1),
    ("[b]", 1), ("[C]", 1), ("[!]", 1),
    # combat
    ("[1]", 1), ("[2]", 1), ("[3]", 0.5), ("[0]", 1), ("[9]", 1), ("[X]", 1), ("[t]", 1),
    # information
    ("{F2}", 0.4), ("{F4}", 0.4), ("{F5}", 0.4), ("{F6}", 0.5), ("{F7}", 0.5),
    ("[A]", 1), ("[P]", 1), ("[v]", 1), ("[?]", 0.6), ("{F1}", 0.5),
    # help and game options
    ("[ESC]", 2), ("{CTRL+s}", 0.15), ("[Q]", 0.2),
    # the dispatch's other keys: map maintenance, the controller's
    # announcement, the retired log, discarding, debug logs, hotkeys, tiles
    ("[7]", 0.2), ("[8]", 0.1), ("[L]", 0.1), ("[D]", 0.3), ("[&]", 0.03), ("[SPACE]", 0.5),
    ("[ALT][a]", 0.1), ("[ALT][k]", 0.1), ("{F8}", 0.05), ("{F9}", 0.05), ("[=]", 0.2),
]

# Answers to what a command asks: yes and no, list rows and command-menu
# hot keys, directions, confirmations and backing out.
ANSWER_KEYS = [
    ("[y]", 3), ("[n]", 2), ("[ENTER]", 2), ("[ESC]", 2), ("[SPACE]", 1),
    ("[1]", 1), ("[2]", 1), ("[3]", 0.6), ("[4]", 0.5), ("[5]", 0.4), ("[6]", 0.3), ("[9]", 0.2),
    ("[A]", 0.4), ("[B]", 0.3), ("[C]", 0.2), ("[UP]", 1), ("[DOWN]", 1.5), ("[LEFT]", 0.5),
    ("[RIGHT]", 0.5), ("[PGDN]", 0.3),
]

# Texts typed after a prompt: empty, long, non-ASCII, format characters.
TEXTS = [
    "", "Birch bark", "%s %n", "%s%s%s%s%s%s%s%s%n%n%x%p", "%99999d %.9999f %%",
    "S\u00e4mp\u00f6 \u00c4ij\u00e4 \u00f6ljy", "\u00c5\u00d8\u00c6 \u00df \u00f1 \u00fe", "\u65e5\u672c\u8a9e",
    "\U0001f600\U0001f332", "{}[]\\/\"'`~|<>", "   ",
    "A long line of words that runs on past the end of every field the game has room for: " * 3,
    "x" * 400,
]

# Names for a new character: refused ones first (too short, too long,
# special characters), then one the creation takes.
REFUSED_NAMES = ["", "Al", "%s%n", "Name with spaces", "Aaa aaaaaaaaaaaaaaaaaaaaaa", "\u65e5\u672c"]
GOOD_NAMES = ["Ari", "S\u00e4mp\u00f6", "\u00c4ij\u00e4", "Kalevi", "\u00d6rn", "Tuuli", "Ilmari"]

# Scenes set up around the player when the first local map is loaded.
SCENES = {
    "bare": "",
    "creatures": "creature 600 -2 1\ncreature 609 1 0 own\ncreature 618 -3 2\nencounter 3\n",
    "village": "village\ncreature 530 2 0 culture 4 name Aino\nvillager\nfriendly\n"
               "ground Wooden_cup 1 2 0 village\n",
    "items": "item Knife 2 quality 5 state 1\nitem Shortbow 1 wield 1 strung\nitem Arrow 6\n"
             "ground Woollen_cloak 2 1 0\nground Firewood 3 0 1\nitem Rope 1\nitem Fishing_rod 1\n",
    "fight": "creature 611 2 0 attack\nitem Knife 1 wield 1\nwound 2 1 8 6 0\n",
    "trap": "trap 392 1 0 2\nitem Loop_snare 1\ncreature 600 3 0\n",
}

START_GAME = ["[SPACE]", "[SPACE]", "[ENTER]", "[ENTER]"]  # the intro pages, LOAD, the first character
QUIT_FROM_MENU = ["[DOWN]"] * 6 + ["[ENTER]"]


def pick(rng, table):
    total = sum(w for _, w in table)
    x = rng.random() * total
    for token, w in table:
        x -= w
        if x < 0:
            return token
    return table[-1][0]


def text_lines(text):
    """A typed text as script lines: nothing for an empty one."""
    return ["{text %s}" % text] if text else []


def macro(rng):
    """A few keys that reach deeper than single keys would."""
    kind = pick(rng, [("note", 2), ("typed", 3), ("save_load", 1), ("quit_save", 1), ("quit_no", 0.6),
                      ("quit_cancel", 0.5), ("menu_save", 0.5), ("answers", 6), ("zoom_walk", 1)])
    text = rng.choice(TEXTS)
    if kind == "note":  # the message log: ENTER writes a note of one's own
        return ["[v]", "[ENTER]"] + text_lines(text) + ["[ENTER]", "[ESC]"]
    if kind == "typed":  # whatever asks just now gets it
        return text_lines(text) + ["[ENTER]"]
    if kind == "save_load":  # Ctrl+S saves and goes to the start menu; load again
        return ["{CTRL+s}", "[SPACE]"] + START_GAME[2:] + ["[SPACE]"]
    if kind == "quit_save":
        return ["[Q]", "[y]", "[y]", "[SPACE]"] + START_GAME[2:] + ["[SPACE]"]
    if kind == "quit_no":  # not saving, then not dying: saved after all
        return ["[Q]", "[y]", "[n]", "[n]", "[SPACE]"] + START_GAME[2:] + ["[SPACE]"]
    if kind == "quit_cancel":
        return ["[Q]", "[n]"]
    if kind == "menu_save":  # ESC's menu: save the game
        return ["[ESC]", "{CTRL+s}", "[SPACE]"] + START_GAME[2:] + ["[SPACE]"]
    if kind == "answers":
        return [pick(rng, COMMAND_KEYS)] + [pick(rng, ANSWER_KEYS) for _ in range(rng.randint(1, 4))]
    return ["[ENTER]"] + ["[UP]"] * rng.randint(1, 6)


# How a run ends: saved and quit, quit without saving and dead, or the keys
# just run out in the middle of play (the window is closed, the questions
# are backed out of, and the game is ended unsaved, as by a kill).
ENDINGS = {
    "save": ["[Q]", "[y]", "[y]", "[SPACE]"] + QUIT_FROM_MENU,
    "die": ["[Q]", "[y]", "[n]", "[y]"],
    "cut": [],
}


@dataclass
class Plan:
    seed: int
    start: str          # "new" or "saved"
    scene: str          # a name of SCENES
    prefix: list        # the keys into the game, never shrunk
    body: list          # the random keys and the ending, shrunk when it fails

    def script(self, body=None, hang=60):
        return ["{hang %d}" % hang] + self.prefix + (self.body if body is None else body)


def plan_run(seed, keys, start=None, scene=None):
    rng = random.Random(seed)
    start = start or ("new" if rng.random() < 0.25 else "saved")
    scene = scene or rng.choice(sorted(SCENES))
    if start == "new":
        prefix = ["[SPACE]", "[SPACE]", "[DOWN]", "[ENTER]", "[Q]"]
        for name in rng.sample(REFUSED_NAMES, 2) + [rng.choice(GOOD_NAMES)]:
            prefix += text_lines(name) + ["[ENTER]"]
        # The world taken at once, free play, the pages after creation; then in.
        prefix += ["[ENTER]", "[SPACE]", "[ESC]", "[SPACE]", "[ENTER]"]
    else:
        prefix = START_GAME + ["[SPACE]"]
    ending = rng.choices(["save", "die", "cut"], weights=[3, 1, 2])[0]
    body = []
    while len(body) < keys:
        body += macro(rng) if rng.random() < 0.12 else [pick(rng, COMMAND_KEYS)]
    body = body[:keys] + ENDINGS[ending]
    return Plan(seed, start, scene, prefix, body)


# ------------------------------------------------------------ running the game

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "WARNING: AddressSanitizer",
                   "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")
HANG_MARK = "is ended as hung"
# Lines of the always-on debug channels that a load writes only when it had
# to repair or give up something: any of them fails the load, but these,
# which tell of a map too full to store whole and are no loss of a file.
BENIGN_LOAD_LINES = ("zoomsave keeps the stored map", "Too many things lie in one part")


@dataclass
class Outcome:
    kind: str = ""       # "" passed; else crash, sanitizer, hang, fatal, no-load, load-warns, scene
    detail: str = ""


def game_env(seed, keys_file, scene_file):
    env = dict(os.environ)
    env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", KSM_TEST_SEED=str(seed),
               KSM_TEST_KEYS=keys_file)
    env.pop("KSM_TEST_SCREENSHOT", None)
    env.pop("KSM_TEST_SCENE", None)
    if scene_file:
        env["KSM_TEST_SCENE"] = scene_file
    # A sanitizer report shows where the main thread was when the hang
    # watch stopped it.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":handle_abort=1").lstrip(":")
    return env


def run_game(game, folder, lines, seed, scene_file, timeout, name):
    """Runs the game in `folder` with the script `lines`: (exit code or
    -signal, stderr, timed out)."""
    keys_file = os.path.join(folder, name + "_keys.txt")
    with open(keys_file, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    err_path = os.path.join(folder, name + "_stderr.txt")
    with open(err_path, "wb") as err, open(os.devnull, "wb") as out:
        p = subprocess.Popen([game], cwd=folder, env=game_env(seed, keys_file, scene_file), stdout=out,
                             stderr=err)
        try:
            code = p.wait(timeout=timeout)
            timed_out = False
        except subprocess.TimeoutExpired:
            p.kill()
            code = p.wait()
            timed_out = True
    with open(err_path, "rb") as f:
        stderr = f.read().decode("utf-8", "replace")
    return code, stderr, timed_out


def judge_exit(code, stderr, timed_out, timeout):
    if HANG_MARK in stderr:
        return Outcome("hang", first_line_with(stderr, HANG_MARK))
    if timed_out:
        return Outcome("hang", "no end within %d s" % timeout)
    for mark in SANITIZER_MARKS:
        if mark in stderr:
            return Outcome("sanitizer", first_line_with(stderr, mark))
    if code < 0:
        return Outcome("crash", "killed by signal %d" % -code)
    if code != 0:
        return Outcome("fatal", "exit %d: %s" % (code, stderr.strip()[-300:]))
    return Outcome()


def first_line_with(text, mark):
    for line in text.splitlines():
        if mark in line:
            return line.strip()[:300]
    return mark


def character_folders(folder):
    """The folders holding a character record, as the start menu lists them
    (sorted without regard to case)."""
    out = []
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if not os.path.isdir(path) or name == "ANCESTORS":
            continue
        files = [f.upper() for f in os.listdir(path)]
        if (name.upper() + ".KMS") in files:
            out.append(name)
    return sorted(out, key=str.lower)


def read_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1").splitlines()
    except OSError:
        return []


# What a scene line notes when the place holds nothing it could make there
# (no creature kind an encounter brings to this land): the line was
# understood, and the run goes on without it.
PLACE_NOTES = ("no encounter kind fits here",)


def scene_faults(folder):
    """The scene lines the game did not understand, from the notes it left."""
    return [l for l in read_lines(os.path.join(folder, "debug_scene!.txt"))
            if l.strip() and not any(n in l for n in PLACE_NOTES)]


def loss_lines(folder):
    """What the game's runs in `folder` wrote of lost, damaged or unstored
    files (the always-on debug channels), but a map too full to store."""
    return [l for c in ("debug_!saves.txt", "debug_!maps.txt")
            for l in read_lines(os.path.join(folder, c)) if not any(b in l for b in BENIGN_LOAD_LINES)]


def check_load(game, folder, seed, timeout, hang):
    """Loads each saved character again and saves it at once: the load must
    tell of no lost or damaged file, and the game must be saved again."""
    for row, name in enumerate(character_folders(folder)):
        for f in os.listdir(folder):
            if f.startswith("debug_"):
                os.remove(os.path.join(folder, f))
        log = os.path.join(folder, name, "msglog.txt")
        before = len(read_lines(log))
        lines = (["{hang %d}" % hang, "[SPACE]", "[SPACE]", "[ENTER]"] + ["[DOWN]"] * row +
                 ["[ENTER]", "[SPACE]", "[Q]", "[y]", "[y]", "[SPACE]"] + QUIT_FROM_MENU)
        code, stderr, timed_out = run_game(game, folder, lines, seed, None, timeout, "load")
        outcome = judge_exit(code, stderr, timed_out, timeout)
        if outcome.kind:
            outcome.detail = "loading %s: %s" % (name, outcome.detail)
            return outcome
        told = loss_lines(folder)
        if told:
            return Outcome("load-warns", "loading %s: %s" % (name, told[0].strip()[:300]))
        if not any("has been saved" in l for l in read_lines(log)[before:]):
            return Outcome("no-load", "%s did not load and save again" % name)
    return Outcome()


@dataclass
class Settings:
    game: str
    data: str
    base: str           # a play folder with a character saved on a local map
    work: str
    timeout: int = 900
    hang: int = 60


def run_plan(s, plan, body=None, keep=None):
    """One run of a plan (with `body` in place of its own) and the load of
    what it saved. The play folder is removed unless `keep` names a folder
    to move it to."""
    folder = tempfile.mkdtemp(prefix="soak-%d-" % plan.seed, dir=s.work)
    try:
        shutil.copytree(s.base if plan.start == "saved" else s.data, folder, dirs_exist_ok=True)
        scene_file = None
        if SCENES[plan.scene]:
            scene_file = os.path.join(folder, "soak_scene.txt")
            with open(scene_file, "w") as f:
                f.write(SCENES[plan.scene])
        code, stderr, timed_out = run_game(s.game, folder, plan.script(body, s.hang), plan.seed, scene_file,
                                           s.timeout, "play")
        outcome = judge_exit(code, stderr, timed_out, s.timeout)
        if not outcome.kind and scene_faults(folder):
            outcome = Outcome("scene", "a scene line was not understood: %s" % " / ".join(scene_faults(folder)[:3]))
        if not outcome.kind and loss_lines(folder):
            # A load in the middle of play found what the run saved damaged.
            outcome = Outcome("load-warns", "in play: %s" % loss_lines(folder)[0].strip()[:300])
        if not outcome.kind:
            outcome = check_load(s.game, folder, plan.seed, s.timeout, s.hang)
        return outcome
    finally:
        if keep and os.path.isdir(folder):
            shutil.rmtree(keep, ignore_errors=True)
            shutil.move(folder, keep)
        else:
            shutil.rmtree(folder, ignore_errors=True)


# ------------------------------------------------------------ shrinking

def shrink(lines, still_fails, budget=400):
    """The shortest list found that still fails: first without halves,
    quarters, ... of it, then without single lines, each cut kept when the
    run still fails. `budget` bounds the runs tried."""
    tries = 0
    chunk = max(1, len(lines) // 2)
    while lines:
        removed = False
        start = 0
        while start < len(lines) and tries < budget:
            candidate = lines[:start] + lines[start + chunk:]
            tries += 1
            if still_fails(candidate):
                lines = candidate
                removed = True
            else:
                start += chunk
        if tries >= budget:
            break
        if chunk == 1:
            if not removed:
                break
        else:
            chunk = max(1, chunk // 2)
    return lines


# ------------------------------------------------------------ the base save

def build_stamp(game, data):
    newest = 0.0
    for root, _, files in os.walk(data):
        for f in files:
            newest = max(newest, os.path.getmtime(os.path.join(root, f)))
    st = os.stat(game)
    return "%d:%d:%d" % (st.st_size, int(st.st_mtime), int(newest))


def base_save(game, data, cache_root, timeout):
    """A play folder with a character created at seed 5, zoomed in on its
    start place and saved there: made once per build and kept in the cache
    (under a lock, for runs started side by side)."""
    os.makedirs(cache_root, exist_ok=True)
    base = os.path.join(cache_root, "saved")
    stamp = build_stamp(game, data)
    with open(os.path.join(cache_root, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            with open(os.path.join(base, ".stamp")) as f:
                if f.read() == stamp:
                    return base
        except OSError:
            pass
        shutil.rmtree(base, ignore_errors=True)
        making = tempfile.mkdtemp(prefix="making-", dir=cache_root)
        shutil.copytree(data, making, dirs_exist_ok=True)
        lines = (["[SPACE]", "[SPACE]", "[DOWN]", "[ENTER]", "[Q]", "{text Soak}", "[ENTER]", "[ENTER]",
                  "[SPACE]", "[ESC]", "[SPACE]", "[ENTER]", "[Q]", "[y]", "[y]", "[SPACE]"] + QUIT_FROM_MENU)
        code, stderr, timed_out = run_game(game, making, lines, 5, None, timeout, "make")
        if code != 0 or not character_folders(making):
            shutil.rmtree(making, ignore_errors=True)
            raise RuntimeError("the base character could not be made (exit %d): %s" % (code, stderr[-500:]))
        for f in os.listdir(making):
            if f.startswith("debug_") or f.startswith("make_"):
                os.remove(os.path.join(making, f))
        with open(os.path.join(making, ".stamp"), "w") as f:
            f.write(stamp)
        os.rename(making, base)
        return base


def default_cache(game):
    key = hashlib.sha1(os.path.abspath(game).encode()).hexdigest()[:16]
    return os.path.join(tempfile.gettempdir(), "ksm-soak-cache-%d-%s" % (os.getuid(), key))


# ------------------------------------------------------------ the command line

def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-", 1)
            seeds.extend(range(int(a), int(b) + 1))
        elif part:
            seeds.append(int(part))
    return seeds


@dataclass
class Tally:
    runs: int = 0
    keys: int = 0
    failures: dict = field(default_factory=dict)  # kind -> count
    lock: threading.Lock = field(default_factory=threading.Lock)


def soak_seed(s, args, seed, tally, out):
    plan = plan_run(seed, args.keys, args.start, args.scene)
    t0 = time.time()
    outcome = run_plan(s, plan)
    with tally.lock:
        tally.runs += 1
        tally.keys += len(plan.body)
        if outcome.kind:
            tally.failures[outcome.kind] = tally.failures.get(outcome.kind, 0) + 1
    line = "seed %d (%s, scene %s, %d keys): %s in %.0f s" % (
        seed, plan.start, plan.scene, len(plan.body), outcome.kind or "ok", time.time() - t0)
    if not outcome.kind:
        out(line)
        return True
    out(line + " - " + outcome.detail)
    body = plan.body
    if not args.no_shrink:
        body = shrink(plan.body, lambda b: run_plan(s, plan, b).kind == outcome.kind, args.shrink_budget)
    report = ["FAILED: seed %d, start %s, scene %s, %s: %s" % (seed, plan.start, plan.scene, outcome.kind,
                                                              outcome.detail),
              "  KSM_TEST_SEED=%d" % seed]
    if SCENES[plan.scene]:
        report.append("  KSM_TEST_SCENE lines: " + " / ".join(SCENES[plan.scene].strip().splitlines()))
    report.append("  key script (%d of %d body keys after the %d keys into the game):" % (
        len(body), len(plan.body), len(plan.prefix)))
    report += ["    " + l for l in plan.script(body, s.hang)]
    if args.keep:
        keep = os.path.join(args.keep, "seed-%d" % seed)
        run_plan(s, plan, body, keep=keep)
        report.append("  its play folder is kept in " + keep)
    out("\n".join(report))
    return False


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", required=True, help="the game binary")
    ap.add_argument("--data", default=DATA, help="the installation folder (data/)")
    ap.add_argument("--seeds", default="1-10", help="seeds: 1-50,77")
    ap.add_argument("--keys", type=int, default=400, help="random keys a run")
    ap.add_argument("-j", "--jobs", type=int, default=1, help="runs at once")
    ap.add_argument("--start", choices=["new", "saved"], help="every run starts so (default: by its seed)")
    ap.add_argument("--scene", choices=sorted(SCENES), help="every run has this scene (default: by its seed)")
    ap.add_argument("--hang", type=int, default=60, help="seconds without a frame or a key read: a hang")
    ap.add_argument("--timeout", type=int, default=900, help="seconds a run may take at most")
    ap.add_argument("--no-shrink", action="store_true", help="report failing runs whole")
    ap.add_argument("--shrink-budget", type=int, default=400, help="runs tried when shrinking one failure")
    ap.add_argument("--keep", help="a folder to keep the play folders of failing runs in")
    ap.add_argument("--cache", help="where the base saved character is kept (default: a temporary folder)")
    args = ap.parse_args(argv)

    game = os.path.abspath(args.game)
    data = os.path.abspath(args.data)
    work = tempfile.mkdtemp(prefix="ksm-soak-")
    print_lock = threading.Lock()

    def out(text):
        with print_lock:
            print(text, flush=True)

    try:
        base = base_save(game, data, args.cache or default_cache(game), args.timeout)
        s = Settings(game, data, base, work, args.timeout, args.hang)
        tally = Tally()
        t0 = time.time()
        seeds = parse_seeds(args.seeds)
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = list(pool.map(lambda seed: soak_seed(s, args, seed, tally, out), seeds))
        out("soak: %d runs, %d keys, %.0f s; failures: %s" % (
            tally.runs, tally.keys, time.time() - t0,
            ", ".join("%s %d" % kv for kv in sorted(tally.failures.items())) or "none"))
        return 0 if all(results) else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
