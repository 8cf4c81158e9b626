#!/usr/bin/env bash
# Configures and builds into a folder: build.sh <folder> [--target <name>] [cmake options...]
# Without --target it builds everything (and generates the data set).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ] || [ "${1:0:1}" = "-" ]; then
  echo "usage: bash scripts/build.sh <folder> [--target <name>] [cmake options...]" >&2
  echo "  e.g. bash scripts/build.sh build   (configures and builds everything into build/)" >&2
  exit 2
fi
folder=$1; shift
target=()
if [ "${1:-}" = "--target" ]; then
  [ $# -ge 2 ] || { echo "build.sh: --target needs the name of a target" >&2; exit 2; }
  target=(--target "$2"); shift 2
fi
cmake -S "$top" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$folder" -j"$(nproc)" "${target[@]}"
