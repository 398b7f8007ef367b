#!/usr/bin/env python3
"""Three waits of the real game program, for two trees one after the other.

    bench/real_waits.py BASE_TREE MAIN_TREE [--core N] [--rounds N] ...

  craft  a wooden bowl crafted (eight game hours) on a map of 500 creatures:
         the CPU of the run less that of the same run without the craft,
         over the game hours crafted
  rest   ten rests ("-") among 100 creatures: the wall time between two
         screenshots taken before the first and after the tenth
  start  the program started to its title screen and closed: its CPU

A tree is a source tree with its Release build in build-rel/ (or the build
folder itself). Every run is the tree's own game program in a fresh play
folder laid out from the tree's own data/, with SDL's dummy drivers, the key
script and scene seams, seed 7, and the same character (made by the suite's
creation keys at seed 5); the script and the games it starts are pinned to
one core. The scenes use only what older trees read too: plain `creature`
lines, no `crowd` line. Nothing is written into the trees; the play folders
are made under the system's temporary folder and removed (kept with --keep,
and always when a run fails).

Each run is checked: the exit status, the save at the end, the scene laid
whole, the bowl made with no break-off and at least eight hours crafted, the
rests' game minutes. The figures to compare are the ratios main/base of each
round, the two trees measured one right after the other.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

# ------------------------------------------------------------ settings

# Set from the command line (main()).
CELL = (1919, 590)
CROWD = 500
CROWD_RADIUS = 60
REST_CROWD = 100
START_RUNS = 10
MIN_CRAFT_MINUTES = 480
KEEP = False
ONLY = {"craft", "rest", "start"}
BUILD_DIR = "build-rel"
RUN_TIMEOUT = 900
GAME_SEED = 7
CREATION_SEED = 5

# The suite's key scripts (tests/support/created_character.cpp and
# tests/support/key_script.h, the same in both trees).
CREATE_KEYS = "[SPACE]\n[SPACE]\n[DOWN]\n[ENTER]\n[Q]\n[A]\n[r]\n[i]\n[ENTER]\n[E]\n[ENTER]\n[SPACE]\n[ESC]\n[SPACE]\n"
LOAD_AND_ZOOM_IN = "[SPACE]\n[SPACE]\n[ENTER]\n[ENTER]\n[ENTER]\n"
SAVE_AND_QUIT = "[Q]\n[y]\n[y]\n[SPACE]\n"
MADE_FILES = ["ARI", "CONSTANT.OBJ", "ksm_ini.txt"]

# The handcraft menu (M), utility articles (U), the wooden bowl (B). The bowl
# found by its name is the first entry of that name in the diy_ files in byte
# order: diy_bench.txt's, eight hours with nothing to choose. The craft's
# messages fill the message window and ask for [SPACE] for more: the ESC
# answers the first such question and skips the rest of the command's.
CRAFT_KEYS = "[M]\n[U]\n[B]\n[ESC]\n"
BENCH_RECIPE = ".Wooden bowl. /8h/ *CARPENTRY*\n\n"

# Messages that tell a long task was broken off (spend_time.cpp).
BREAK_OFFS = [
    "Your task is interrupted", "You have been attacked", "engaged with a hostile creature",
    "You got injured", "Too fatigued to continue", "too tired to continue", "Canceled.",
]

PLAYER_RECORD_SIZE = 5716
TOTAL_MINUTES_AT = 4600      # PlayerRecord::total_minutes
MARKER_SIZE = 156            # Marker, MARKER.DAT
MARKER_VILLAGE_AT = 116      # Marker::village_id
WORLD_STRIDE = 3073          # WORLD.DAT: y * 3073 + x
SETTLEMENT_CODES = {210: "fortified village", 211: "settlement", 239: "village"}


class Failure(Exception):
    pass


# ------------------------------------------------------------ trees

class Tree:
    def __init__(self, label, path):
        self.label = label
        path = os.path.abspath(path)
        if os.path.isfile(os.path.join(path, BUILD_DIR, "kesmorra")):
            self.root, self.build = path, os.path.join(path, BUILD_DIR)
        elif os.path.isfile(os.path.join(path, "kesmorra")) and os.path.isfile(os.path.join(path, "CMakeCache.txt")):
            self.build = path
            self.root = cache_value(path, "CMAKE_HOME_DIRECTORY") or os.path.dirname(path)
        else:
            raise Failure(f"{label}: no game program at {path}/{BUILD_DIR}/kesmorra nor {path}/kesmorra")
        self.binary = os.path.join(self.build, "kesmorra")
        self.data = os.path.join(self.root, "data")
        if not os.path.isdir(self.data):
            raise Failure(f"{label}: no data/ folder in {self.root}")
        self.character = None

    def describe(self):
        head = subprocess.run(["git", "-C", self.root, "log", "-1", "--format=%h %cd", "--date=iso"],
                              capture_output=True, text=True).stdout.strip() or "?"
        kind = cache_value(self.build, "CMAKE_BUILD_TYPE")
        flags = cache_value(self.build, "CMAKE_CXX_FLAGS_RELEASE")
        note = "" if kind == "Release" and flags == "-O3 -g1 -DNDEBUG" else "   <-- not the expected Release -O3 -g1 -DNDEBUG"
        stamp = time.strftime("%Y-%m-%d %H:%M", time.localtime(os.path.getmtime(self.binary)))
        return f"{self.label}: {self.root} (head {head}); {self.binary} built {stamp}; {kind} '{flags}'{note}"


def cache_value(build, key):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), errors="replace") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


# ------------------------------------------------------------ runs

PLAY_ROOT = None  # made in main()


def play_folder(tree, name):
    path = os.path.join(PLAY_ROOT, f"{tree.label}-{name}")
    if os.path.exists(path):
        shutil.rmtree(path)
    shutil.copytree(tree.data, path, symlinks=True)
    return path


def drop(path):
    if not KEEP:
        shutil.rmtree(path, ignore_errors=True)


def run_game(tree, folder, keys, scene=None, shots=False, seed=GAME_SEED):
    """Runs the game in the folder; its exit status, CPU and wall seconds."""
    with open(os.path.join(folder, "keys.txt"), "w") as f:
        f.write(keys)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KSM_", "SDL_"))}
    env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", KSM_TEST_SEED=str(seed),
               KSM_TEST_KEYS=os.path.join(folder, "keys.txt"))
    if scene is not None:
        with open(os.path.join(folder, "scene.txt"), "w") as f:
            f.write(scene)
        env["KSM_TEST_SCENE"] = os.path.join(folder, "scene.txt")
    if shots:
        os.makedirs(os.path.join(folder, "shots"), exist_ok=True)
        env["KSM_TEST_SCREENSHOT"] = os.path.join(folder, "shots")
    with open(os.path.join(folder, "game_stdout.txt"), "wb") as out, \
         open(os.path.join(folder, "game_stderr.txt"), "wb") as err:
        t0 = time.monotonic()
        proc = subprocess.Popen([tree.binary], cwd=folder, env=env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        timer = threading.Timer(RUN_TIMEOUT, lambda: os.kill(proc.pid, signal.SIGKILL))
        timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - t0
        timer.cancel()
        proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_utime + usage.ru_stime, wall


def saved_minutes(folder):
    path = os.path.join(folder, "ARI", "ARI.KMS")
    with open(path, "rb") as f:
        record = f.read()
    if len(record) != PLAYER_RECORD_SIZE:
        raise Failure(f"{path}: {len(record)} bytes, not a character record")
    return struct.unpack_from("<i", record, TOTAL_MINUTES_AT)[0]


def village_of_cell(folder, x, y):
    with open(os.path.join(folder, "ARI", "MARKER.DAT"), "rb") as f:
        table = f.read()
    for at in range(0, len(table) - MARKER_SIZE + 1, MARKER_SIZE):
        wx, wy = struct.unpack_from("<hh", table, at)
        if (wx, wy) == (x, y):
            return struct.unpack_from("<i", table, at + MARKER_VILLAGE_AT)[0]
    return 0


def read_text(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1")
    except OSError:
        return ""


class Play:
    """A play folder with the tree's created character in it."""

    def __init__(self, tree, name):
        self.tree = tree
        self.path = play_folder(tree, name)
        for item in MADE_FILES:
            src = os.path.join(tree.character, item)
            dst = os.path.join(self.path, item)
            if os.path.isdir(src):
                shutil.copytree(src, dst)
            else:
                shutil.copy2(src, dst)
        # The long tasks are the player's to finish: among so many animals a
        # task would stop at each one noticed and ask to be given up. No idle
        # animation redraws the view between the keys.
        ini = read_text(os.path.join(self.path, "ksm_ini.txt"))
        for on, off in (("[TASK_ABORT_ANIMALS:YES]", "[TASK_ABORT_ANIMALS:NO]"),
                        ("[IDLE_ANIMATION:YES]", "[IDLE_ANIMATION:NO]")):
            if on not in ini:
                raise Failure(f"{tree.label}: ksm_ini.txt of the created character has no {on}")
            ini = ini.replace(on, off)
        with open(os.path.join(self.path, "ksm_ini.txt"), "w", encoding="latin-1") as f:
            f.write(ini)
        self.log_start = os.path.getsize(os.path.join(self.path, "ARI", "msglog.txt"))

    def new_log(self):
        text = read_text(os.path.join(self.path, "ARI", "msglog.txt"))[self.log_start:]
        return [line.split("| ", 1)[1] if "| " in line else line for line in text.splitlines()], text

    def check_ran(self, what, rc, scene_used=True):
        where = f"{self.tree.label} {what} (play folder {self.path})"
        if rc != 0:
            raise Failure(f"{where}: exit status {rc}; stderr: {read_text(os.path.join(self.path, 'game_stderr.txt'))[-600:]}")
        notes = read_text(os.path.join(self.path, "debug_scene!.txt")).strip()
        if scene_used and notes:
            raise Failure(f"{where}: the scene was not laid whole:\n{notes[:800]}")
        lines, _ = self.new_log()
        if "Your character has been saved." not in lines:
            tail = "\n  ".join(lines[-12:])
            raise Failure(f"{where}: the game was not saved at the end (a key went astray?); the log ends:\n  {tail}")
        return lines


def make_character(tree):
    folder = play_folder(tree, "create")
    with open(os.path.join(folder, "create_keys.txt"), "w") as f:
        f.write(CREATE_KEYS)
    rc, cpu, _ = run_game(tree, folder, CREATE_KEYS, seed=CREATION_SEED)
    if rc != 0 or not os.path.isfile(os.path.join(folder, "ARI", "ARI.KMS")):
        raise Failure(f"{tree.label}: the creation run failed (exit {rc}), play folder {folder}: "
                      f"{read_text(os.path.join(folder, 'game_stderr.txt'))[-600:]}")
    tree.character = folder
    return cpu


# ------------------------------------------------------------ scenes

def scattered_crowd(kinds, state, after=lambda kind: []):
    """The craft's cell, a summer's air, and CROWD creatures of the kinds
    in turn (a kind with the words its scene line takes), on distinct
    squares within CROWD_RADIUS and at least 3 from the player, scattered
    from the state given; `after` gives the lines that follow a creature's."""
    lines = [f"goto {CELL[0]} {CELL[1]}", "weather clear", "air 18"]
    seen, k = set(), 0
    while k < CROWD:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        dx = (state >> 8) % (2 * CROWD_RADIUS + 1) - CROWD_RADIUS
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        dy = (state >> 8) % (2 * CROWD_RADIUS + 1) - CROWD_RADIUS
        if max(abs(dx), abs(dy)) < 3 or (dx, dy) in seen:
            continue
        seen.add((dx, dy))
        kind = kinds[k % len(kinds)].split()
        lines.append(" ".join(["creature", kind[0], str(dx), str(dy)] + kind[1:]))
        lines += after(kind)
        k += 1
    return "\n".join(lines) + "\n"


def craft_scene():
    """The craft's crowd: hares, elks, the village's cows (which make the
    cell a village when it is none) and mallards."""
    return scattered_crowd(["600", "660", "600", "609 village", "630"], 12345)


def rest_scene():
    """The suite's village crowd of a hundred (test_creature_crowd_game.cpp):
    hares about the fields and the village's cows, on open ground."""
    scene = "open 40\nweather clear\nvillage\ncreature 600 0 -35\n"
    for k in range(1, REST_CROWD):
        dx = (1 if k % 2 else -1) * (3 + (k * 7) % 30)
        dy = -30 + (k * 13) % 60
        scene += f"creature {'600' if k % 3 else '609'} {dx} {dy}" + ("\n" if k % 3 else " village\n")
    return scene


# ------------------------------------------------------------ measurements

def say(text):
    print(text, flush=True)


def craft_run(tree, rnd, scene):
    # With the craft.
    play = Play(tree, f"craft-r{rnd}")
    with open(os.path.join(play.path, "diy_bench.txt"), "w") as f:
        f.write(BENCH_RECIPE)
    rc, cpu, wall = run_game(tree, play.path, LOAD_AND_ZOOM_IN + CRAFT_KEYS + SAVE_AND_QUIT, scene)
    lines = play.check_ran("craft", rc)
    after = saved_minutes(play.path)
    where = f"{tree.label} craft round {rnd} (play folder {play.path})"
    made = [l for l in lines if re.search(r"You have made .*bowl", l)]
    broken = [l for l in lines if any(b in l for b in BREAK_OFFS)]
    if broken:
        raise Failure(f"{where}: the craft was broken off: {broken[:3]}")
    if not made:
        raise Failure(f"{where}: no bowl was made; the log ends: {lines[-8:]}")
    village = village_of_cell(play.path, *CELL)
    if village == 0:
        raise Failure(f"{where}: cell {CELL} has no village after the scene")

    # The same keys without the craft.
    bare = Play(tree, f"nocraft-r{rnd}")
    with open(os.path.join(bare.path, "diy_bench.txt"), "w") as f:
        f.write(BENCH_RECIPE)
    rc0, cpu0, wall0 = run_game(tree, bare.path, LOAD_AND_ZOOM_IN + SAVE_AND_QUIT, scene)
    lines0 = bare.check_ran("craft (without the craft)", rc0)
    before = saved_minutes(bare.path)
    if any("You have made" in l for l in lines0):
        raise Failure(f"{tree.label} round {rnd}: the run without the craft made something ({bare.path})")
    crafted = after - before
    if crafted < MIN_CRAFT_MINUTES:
        raise Failure(f"{where}: only {crafted} game minutes crafted (at least {MIN_CRAFT_MINUTES} wanted)")
    per_hour = (cpu - cpu0) / (crafted / 60.0)
    say(f"  r{rnd} {tree.label:4} craft-off cpu {cpu0:7.3f} s  wall {wall0:6.2f} s  minutes {before}")
    say(f"  r{rnd} {tree.label:4} craft     cpu {cpu:7.3f} s  wall {wall:6.2f} s  minutes {before}->{after} "
        f"({crafted} crafted, {len(made)} made)  craft cpu {cpu - cpu0:6.3f} s  "
        f"=> {per_hour:.4f} CPU s/game h")
    drop(play.path)
    drop(bare.path)
    return per_hour, crafted


def rest_before(tree, scene):
    play = Play(tree, "rest-before")
    rc, _, _ = run_game(tree, play.path, LOAD_AND_ZOOM_IN + SAVE_AND_QUIT, scene)
    play.check_ran("rest (without the rests)", rc)
    minutes = saved_minutes(play.path)
    drop(play.path)
    return minutes


def rest_run(tree, rnd, scene, before):
    play = Play(tree, f"rest-r{rnd}")
    keys = LOAD_AND_ZOOM_IN + "{shot first}\n" + "[-]\n" * 10 + "{shot last}\n" + SAVE_AND_QUIT
    rc, cpu, wall = run_game(tree, play.path, keys, scene, shots=True)
    lines = play.check_ran("rest", rc)
    where = f"{tree.label} rest round {rnd} (play folder {play.path})"
    first, last = (os.path.join(play.path, "shots", n + ".bmp") for n in ("first", "last"))
    if not (os.path.isfile(first) and os.path.isfile(last)):
        raise Failure(f"{where}: a screenshot is missing")
    seconds = (os.stat(last).st_mtime_ns - os.stat(first).st_mtime_ns) / 1e9
    minutes = saved_minutes(play.path) - before
    broken = [l for l in lines if "Your task is interrupted" in l or "You have been attacked" in l]
    # Ten rests of 240 s each: 40 minutes and the turn after.
    if not 38 <= minutes <= 50 or broken:
        raise Failure(f"{where}: {minutes} game minutes passed in the ten rests (about 41 expected) {broken[:2]}")
    per_hour = seconds / (minutes / 60.0)
    say(f"  r{rnd} {tree.label:4} rest      wall {seconds:7.3f} s  (process cpu {cpu:6.3f} s, wall {wall:6.2f} s)  "
        f"minutes {minutes}  => {per_hour:.4f} wall s/game h")
    drop(play.path)
    return seconds, minutes


def start_run(tree, rnd, n):
    folder = play_folder(tree, f"start-r{rnd}-{n}")
    rc, cpu, wall = run_game(tree, folder, "")
    where = f"{tree.label} start round {rnd} run {n} (play folder {folder})"
    if rc != 0:
        raise Failure(f"{where}: exit status {rc}")
    if "intro_scren" not in read_text(os.path.join(folder, "init_log.txt")):
        raise Failure(f"{where}: the title screen was not reached (init_log.txt)")
    if os.path.exists(os.path.join(folder, "ARI")):
        raise Failure(f"{where}: a character was made")
    say(f"  r{rnd} {tree.label:4} start #{n:<2}  cpu {cpu:7.3f} s  wall {wall:6.2f} s")
    drop(folder)
    return cpu


def cell_report(trees):
    for t in trees:
        try:
            with open(os.path.join(t.character, "ARI", "WORLD.DAT"), "rb") as f:
                f.seek(CELL[1] * WORLD_STRIDE + CELL[0])
                code = f.read(1)[0]
        except OSError:
            code = None
        kind = SETTLEMENT_CODES.get(code, "no settlement site; the scene's village cows make it a village")
        say(f"  {t.label}: world cell {CELL} terrain code {code} ({kind})")


def ratio_line(name, base, main):
    ratios = [m / b for b, m in zip(base, main)]
    text = "  ".join(f"{r:.3f}" for r in ratios)
    return f"  {name:6} main/base per round: {text}   median {statistics.median(ratios):.3f}"


def end_session(trees, failure=None, what=""):
    """The characters made are dropped; after a whole session the play
    folders' root too, while a failure is told and its play folder kept.
    The script's exit status."""
    for t in trees:
        if t.character:
            drop(t.character)
    if failure:
        print(f"ERROR: {failure}", file=sys.stderr, flush=True)
        print(f"ERROR: {what} stopped there (any play folder named above is kept).", file=sys.stderr)
        # A failure before any play folder was made leaves no empty root.
        try:
            os.rmdir(PLAY_ROOT)
        except OSError:
            pass
        return 1
    if not KEEP:
        shutil.rmtree(PLAY_ROOT, ignore_errors=True)
    return 0


def main():
    global CELL, CROWD, START_RUNS, KEEP, ONLY, BUILD_DIR, PLAY_ROOT
    parser = argparse.ArgumentParser(description="Three waits of the real game program, two trees one after the other.")
    parser.add_argument("base", help="the tree measured first in each round")
    parser.add_argument("main", help="the tree measured second")
    parser.add_argument("--core", type=int, default=None, help="the core to run on (default: the last one allowed)")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--only", default="craft,rest,start", help="which waits, comma-separated")
    parser.add_argument("--cell", type=int, nargs=2, default=list(CELL), metavar=("X", "Y"),
                        help="the world cell of the craft (default 1919 590)")
    parser.add_argument("--crowd", type=int, default=CROWD, help="the craft's creatures (default 500)")
    parser.add_argument("--start-runs", type=int, default=START_RUNS, help="starts of each tree a round")
    parser.add_argument("--build-dir", default=BUILD_DIR, help="a tree's Release build folder (default build-rel)")
    parser.add_argument("--keep", action="store_true", help="keep the play folders")
    args = parser.parse_args()
    CELL, CROWD, START_RUNS, KEEP, BUILD_DIR = tuple(args.cell), args.crowd, args.start_runs, args.keep, args.build_dir
    ONLY = set(args.only.split(","))
    if not ONLY <= {"craft", "rest", "start"}:
        parser.error(f"--only: {args.only}")
    core = args.core if args.core is not None else max(os.sched_getaffinity(0))
    # The script's own work (the folders' set-up, the waits for the games)
    # and every game it starts stay on the one core.
    os.sched_setaffinity(0, {core})
    rounds = args.rounds
    PLAY_ROOT = tempfile.mkdtemp(prefix="ksm-waits-")
    trees = []
    try:
        base, main_tree = Tree("base", args.base), Tree("main", args.main)
        trees = [base, main_tree]
        say(f"real waits: core {core}, {rounds} rounds, seed {GAME_SEED} (character made at seed {CREATION_SEED}), "
            f"play folders in {PLAY_ROOT}")
        for t in trees:
            say("  " + t.describe())
        for t in trees:
            make_character(t)
        cell_report(trees)

        craft_scene_text, rest_scene_text = craft_scene(), rest_scene()
        results = {m: {t.label: [] for t in trees} for m in ("craft", "rest", "start")}
        minutes = {m: {t.label: [] for t in trees} for m in ("craft", "rest")}
        rest_from = {}
        if "rest" in ONLY:
            for t in trees:
                rest_from[t.label] = rest_before(t, rest_scene_text)
        for rnd in range(1, rounds + 1):
            say(f"round {rnd}")
            if "craft" in ONLY:
                for t in trees:
                    per_hour, crafted = craft_run(t, rnd, craft_scene_text)
                    results["craft"][t.label].append(per_hour)
                    minutes["craft"][t.label].append(crafted)
            if "rest" in ONLY:
                for t in trees:
                    seconds, passed = rest_run(t, rnd, rest_scene_text, rest_from[t.label])
                    results["rest"][t.label].append(seconds)
                    minutes["rest"][t.label].append(passed)
                if minutes["rest"]["base"][-1] != minutes["rest"]["main"][-1]:
                    say(f"  NOTE: the rests passed {minutes['rest']['base'][-1]} game minutes in base and "
                        f"{minutes['rest']['main'][-1]} in main")
            if "start" in ONLY:
                runs = {t.label: [] for t in trees}
                for n in range(1, START_RUNS + 1):
                    for t in trees:
                        runs[t.label].append(start_run(t, rnd, n))
                for t in trees:
                    results["start"][t.label].append(statistics.median(runs[t.label]))
                say(f"  r{rnd} start medians: base {results['start']['base'][-1]:.3f} s, "
                    f"main {results['start']['main'][-1]:.3f} s")

        say("summary")
        if "craft" in ONLY:
            for t in trees:
                say(f"  craft  {t.label:4} CPU s/game h: " + "  ".join(f"{v:.4f}" for v in results["craft"][t.label]) +
                    f"   (crafted minutes {minutes['craft'][t.label]})")
            say(ratio_line("craft", results["craft"]["base"], results["craft"]["main"]))
        if "rest" in ONLY:
            for t in trees:
                say(f"  rest   {t.label:4} wall s: " + "  ".join(f"{v:.4f}" for v in results["rest"][t.label]) +
                    f"   (game minutes {minutes['rest'][t.label]})")
            say(ratio_line("rest", results["rest"]["base"], results["rest"]["main"]))
        if "start" in ONLY:
            for t in trees:
                say(f"  start  {t.label:4} median CPU s: " + "  ".join(f"{v:.4f}" for v in results["start"][t.label]))
            say(ratio_line("start", results["start"]["base"], results["start"]["main"]))
        return end_session(trees)
    except Failure as e:
        return end_session(trees, e, "the measurement")


if __name__ == "__main__":
    sys.exit(main())
