#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the unit
# tests and the game again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit tests and the game's sanitized roads (label sanitized_game)
# on them. Starts a virtual X server when there is no display. A stage that
# fails ends the command with its status, saying which stage it was and which
# stages were not run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
stages=(install build tests sanitizer-build sanitizer-tests)

run_stage() {
  local name=$1 status=0
  shift
  "$@" || status=$?
  [ "$status" -eq 0 ] && return 0
  local later=() after=
  for stage in "${stages[@]}"; do
    [ -n "$after" ] && later+=("$stage")
    [ "$stage" = "$name" ] && after=1
  done
  echo "test.sh: the stage '$name' failed (exit status $status)." >&2
  [ ${#later[@]} -gt 0 ] && echo "test.sh: the later stages were not run: ${later[*]}." >&2
  exit "$status"
}

# The sanitized game plays with the data set of the first build. (A function
# run as a stage goes on past a failing command, hence the &&.)
build_sanitized() {
  bash "$top/scripts/build.sh" "$top/build-asan" --target unit_tests -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF \
    -DZK_DATA_SET="$top/build/Data" &&
    cmake --build "$top/build-asan" -j"$(nproc)" --target sanitized_game_tests
}

if [ -z "${DISPLAY:-}" ]; then
  run_stage install bash "$top/scripts/install-deps.sh"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

run_stage install bash "$top/scripts/install-deps.sh"
run_stage build bash "$top/scripts/build.sh" "$top/build"
# The monkey soak plays for BRINDOR_SOAK_SECONDS (150 by default).
run_stage tests ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"
run_stage sanitizer-build build_sanitized
run_stage sanitizer-tests env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" -L '^(unit|sanitized_game)$' --output-on-failure -j"$(nproc)"
