#!/usr/bin/env bash
# Installs what the build needs, builds and runs every test, then runs the
# suite again in an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
KSM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$KSM_ROOT/tools/setup.sh"


# Game tests that play the real program and run only in the first pass: the
# code each one walks through is run under the sanitizers by the unit tests
# of its folder. Every other test, the saves, loads and damaged files played
# through the program among them, runs in both passes.
first_pass_only=(
  FightGame MissileGame SkillsGame
  CreatureLifeGame CreatureSensesGame CreatureTasksGame CreaturesGame CreaturesSeen
  FoodAndVillagersGame CreatureSheetGame MovementGame PeoplesGame
  LocalMapGame VillageGame EncounterGame
  ContainersGame InventoryGame ItemSelectionGame LeashDigGame MapItemsGame PickUpGame WearGame
  Gallery InfoPagesInGame ChatGame HiringGame VillagesGame
  HerbGame GearGame WolfGame AdventurerGame RobbersGame
  EatingGame EquipmentGame RequirementGame CareGame TrapLandGame
  PuntGame SpiritLoreGame MessageGame WandererGame TravellerGame BirdThiefGame ForestCoverGame ForestMaidsGame
)
first_pass_only_regex="^($(IFS='|'; echo "${first_pass_only[*]}"))\\."

# Each phase prints its wall and CPU time (its own and its children's).
ksm_phase() {
  local name="$1"; shift
  local TIMEFORMAT="== $name: %R s wall, %U s user, %S s sys"
  time "$@"
}

# ksm_ctest BUILD_DIR [extra ctest arguments...]: runs a build's tests, then
# names the ten slowest.
ksm_ctest() {
  local dir="$1"; shift
  local rc=0
  (cd "$dir" && ctest --output-on-failure --timeout 300 -j "$jobs" "$@") || rc=$?
  echo "== slowest tests in $(basename "$dir"):"
  awk '/^[0-9]+\/[0-9]+ Testing: /{name=$3} /^Test time = /{print $4, "s", name}' \
    "$dir/Testing/Temporary/LastTest.log" | sort -rn | awk 'NR <= 10'
  return $rc
}

ksm_phase "package check" ksm_install_packages
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test =="
# The benchmarks are built where they are run (ksm_bench), not here. The
# first pass keeps line tables only (-g1): file and line in a backtrace, at
# a fifth less compile time than full debug information; the sanitizer pass
# keeps it all.
ksm_phase "build 1" ksm_build "$KSM_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSM_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
ksm_phase "ctest 1" ksm_ctest "$KSM_ROOT/build"

echo "== sanitizer build and test =="
ksm_phase "build 2" ksm_build "$KSM_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKSM_SANITIZE=ON -DKSM_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ksm_phase "ctest 2" ksm_ctest "$KSM_ROOT/build-asan" -E "$first_pass_only_regex"
