#!/usr/bin/env bash
# Runs the tests that play the real game and take pictures of its window, and
# turns their pictures into the PNGs under docs/screenshots/ that the README
# shows: the title and the main menu of a player's first evening (the player
# road), a RELAX level after a few moves (the game road), the first LOGIC
# puzzle and the first QUEST location (the maps road). Needs a built tree
# (scripts/build.sh build) and ImageMagick's convert; starts a virtual X
# server when there is no display.
#   bash scripts/screenshots.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)

if ! convert -version 2>/dev/null | grep -q ImageMagick; then
  echo "screenshots.sh: needs ImageMagick's convert (apt-get install imagemagick)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi

ctest --test-dir "$build" -R '^(player|game|maps)_road_e2e_tests$' --output-on-failure

out=$top/docs/screenshots
mkdir -p "$out"
# name, then the picture a test wrote
pictures=$build/tests/app/player_road
shots=(
  title "$pictures/01_title.png"
  main_menu "$pictures/04_main_menu.png"
  logic "$pictures/21_logic_level_1.png"
  quest "$pictures/26_quest_location_1.png"
  relax "$pictures/11_relax_after_moves.png"
)
for ((i = 0; i < ${#shots[@]}; i += 2)); do
  # Half of the 1024 x 768 window keeps the repository small and the text readable.
  convert "${shots[i + 1]}" -resize 512x -strip -define png:compression-level=9 "$out/${shots[i]}.png"
  echo "$out/${shots[i]}.png"
done
