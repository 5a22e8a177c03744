#!/bin/sh
# The test "fuzz_replay": every harness of the normal build (linked with
# replay_main.cpp) reads its seed corpus and its regression inputs once.
#   fuzz/replay.sh GAME_DIR HARNESS_DIR HARNESS...
set -eu
game=$1
dir=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$dir/seeds"
"$src/fuzz/seeds.sh" "$game" "$dir/seeds"
mkdir -p "$dir/tmp"
export TMPDIR="$dir/tmp"
for h in "$@"; do
    "$dir/fuzz_$h" "$dir/seeds/$h" "$src/fuzz/regress/$h" 2>/dev/null
done
