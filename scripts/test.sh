#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the unit
# tests and the game again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit tests and the game's sanitized roads (label sanitized_game)
# on them. The tests' windows open on a virtual X server of the command's own,
# never on the desktop's display, unless BRINDOR_TEST_DISPLAY names the X
# display to use (BRINDOR_TEST_DISPLAY=$DISPLAY: the desktop's). After each
# test stage it lists the roads that needed more than one try. A stage that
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

# Runs the tests of a build folder (ctest options after it), then lists what
# the roads' record of retries in that folder holds, green run or not.
run_tests() {
  local folder=$1 status=0
  shift
  rm -f "$folder/road_retries.txt"
  ctest --test-dir "$folder" --output-on-failure -j"$(nproc)" "$@" || status=$?
  if [ -s "$folder/road_retries.txt" ]; then
    echo "test.sh: roads that needed more than one try (from $folder/road_retries.txt):"
    sort "$folder/road_retries.txt" | sed 's/^/  /'
  else
    echo "test.sh: no road needed more than one try."
  fi
  return "$status"
}

# The sanitized game plays with the data set of the first build. (A function
# run as a stage goes on past a failing command, hence the &&.)
build_sanitized() {
  bash "$top/scripts/build.sh" "$top/build-asan" --target unit_tests -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF \
    -DZK_DATA_SET="$top/build/Data" &&
    cmake --build "$top/build-asan" -j"$(nproc)" --target sanitized_game_tests
}

run_stage install bash "$top/scripts/install-deps.sh"
if [ -z "${BRINDOR_TEST_DISPLAY:-}" ]; then
  # Again under a virtual X server, which then is the display named.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c 'BRINDOR_TEST_DISPLAY=$DISPLAY exec bash "$0" "$@"' "$0" "$@"
fi
export DISPLAY=$BRINDOR_TEST_DISPLAY
# A window asked for on a Wayland desktop would open there instead.
unset WAYLAND_DISPLAY

run_stage build bash "$top/scripts/build.sh" "$top/build"
# The monkey soak plays for BRINDOR_SOAK_SECONDS (150 by default).
run_stage tests run_tests "$top/build"
run_stage sanitizer-build build_sanitized
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_stage sanitizer-tests run_tests "$top/build-asan" -L '^(unit|sanitized_game)$'
