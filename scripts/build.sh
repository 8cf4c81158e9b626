#!/usr/bin/env bash
# Configures and builds into a folder: build.sh <folder> [--target <name>] [cmake options...]
# Without --target it builds everything (and generates the data set).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$1; shift
target=()
if [ "${1:-}" = "--target" ]; then
  target=(--target "$2"); shift 2
fi
cmake -S "$top" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$folder" -j"$(nproc)" "${target[@]}"
