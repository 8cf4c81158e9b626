#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra
# arguments go to the game (-windowed, -render gl, -width 1280 -height 1024, ...).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
echo "Building the game and its data in $top/build (a minute or more the first time)..."
# The build's progress goes nowhere; its warnings and errors still show.
bash "$top/scripts/build.sh" "$top/build" >/dev/null
echo "Starting the game."
cd "$top/build"
exec ./brindor "$@"
