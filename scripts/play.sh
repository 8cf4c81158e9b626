#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. Extra
# arguments go to the game (-windowed, -render gl, -width 1280 -height 1024, ...).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"

# Shows the build's percentage (cmake's "[ NN%]" lines): on a terminal on one
# line that updates in place, else as a plain line each time it grows. Every
# other line but the build's chatter goes on to the standard error, so that
# warnings and errors show as they come.
show_progress() {
  local tty=0
  [ -t 1 ] && tty=1
  awk -v tty="$tty" '
    /^\[ *[0-9]+%\]/ {
      percent = substr($0, 2, index($0, "%") - 2) + 0
      if (percent <= shown) next
      shown = percent
      if (tty) { printf "\r  built %3d%%", percent; open = 1 } else print "  built " percent "%"
      fflush()
      next
    }
    /^(Consolidate compiler generated dependencies|Scanning dependencies|datagen: )/ { next }
    {
      if (open) { printf "\n"; fflush(); open = 0 }
      print > "/dev/stderr"
      fflush("/dev/stderr")
    }
    END { if (open) printf "\n" }'
}

echo "Building the game and its data in $top/build (a minute or more the first time)..."
bash "$top/scripts/build.sh" "$top/build" 2>&1 | show_progress
echo "Starting the game."
cd "$top/build"
exec ./brindor "$@"
