#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra
# arguments go to the game (-windowed, -render gl, -width 1280 -height 1024, ...).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh" "$top/build"
cd "$top/build"
exec ./brindor "$@"
