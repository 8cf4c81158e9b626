#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the unit
# tests and the game again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit tests and the game's sanitized roads (label sanitized_game)
# on them. Starts a virtual X server when there is no display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

bash "$top/scripts/build.sh" "$top/build"
# The monkey soak plays for BRINDOR_SOAK_SECONDS (150 by default).
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"

# The sanitized game plays with the data set of the first build.
bash "$top/scripts/build.sh" "$top/build-asan" --target unit_tests -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF \
  -DZK_DATA_SET="$top/build/Data"
cmake --build "$top/build-asan" -j"$(nproc)" --target sanitized_game_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" -L '^(unit|sanitized_game)$' --output-on-failure -j"$(nproc)"
