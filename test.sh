#!/usr/bin/env bash
# Installs what the build needs, builds and runs every test, then runs the
# suite again in an AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
KSM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$KSM_ROOT/tools/setup.sh"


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
  # The C library's allocator takes large pages for its heap (ignored by a
  # library too old to know the setting): the test programs and the games
  # they start make and fill blocks of megabytes, and each small page of
  # them is otherwise a fault of its own for the kernel to serve.
  local tunables="glibc.malloc.hugetlb=1"
  [ -n "${GLIBC_TUNABLES:-}" ] && tunables="$GLIBC_TUNABLES:$tunables"
  (cd "$dir" && GLIBC_TUNABLES="$tunables" ctest --output-on-failure --no-tests=error --timeout 300 -j "$jobs" "$@") || rc=$?
  echo "== slowest tests in $(basename "$dir"):"
  awk '/^[0-9]+\/[0-9]+ Testing: /{name=$3} /^Test time = /{print $4, "s", name}' \
    "$dir/Testing/Temporary/LastTest.log" | sort -rn | awk 'NR <= 10'
  return $rc
}

ksm_phase "package check" ksm_install_packages
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test =="
# The benchmarks are built where they are run (ksm_bench), not here. Both
# passes keep line tables only (-g1): file and line in a backtrace and in a
# sanitizer's report, at a fifth less compile time than full debug
# information.
ksm_phase "build 1" ksm_build "$KSM_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSM_TESTS=ON -DKSM_BENCH=OFF -DKSM_SELF_CHECKS=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
ksm_phase "ctest 1" ksm_ctest "$KSM_ROOT/build"

echo "== sanitizer build and test =="
ksm_phase "build 2" ksm_build "$KSM_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKSM_SANITIZE=ON -DKSM_TESTS=ON -DKSM_BENCH=OFF -DKSM_SELF_CHECKS=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1"
# The game tests that run in the first pass only (tests/CMakeLists.txt,
# KSM_FIRST_PASS_ONLY) are not built here.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ksm_phase "ctest 2" ksm_ctest "$KSM_ROOT/build-asan"
