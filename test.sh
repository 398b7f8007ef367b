#!/usr/bin/env bash
# Installs what the build needs, builds and runs every test, then runs the
# suite again in an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
KSM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$KSM_ROOT/tools/setup.sh"

ksm_install_packages
jobs=$(nproc 2>/dev/null || echo 2)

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
  HerbGame WolfGame AdventurerGame
  EatingGame EquipmentGame RequirementGame CareGame
  PuntGame SpiritLoreGame MessageGame WandererGame TravellerGame BirdThiefGame ForestCoverGame ForestMaidsGame
)
first_pass_only_regex="^($(IFS='|'; echo "${first_pass_only[*]}"))\\."

echo "== build and test =="
# The benchmarks are built where they are run (ksm_bench), not here.
ksm_build "$KSM_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSM_BENCH=OFF
(cd "$KSM_ROOT/build" && ctest --output-on-failure --timeout 300 -j "$jobs")

echo "== sanitizer build and test =="
ksm_build "$KSM_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKSM_SANITIZE=ON -DKSM_BENCH=OFF
(cd "$KSM_ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --timeout 300 -j "$jobs" -E "$first_pass_only_regex")
