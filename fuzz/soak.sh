#!/bin/sh
# The soak: every level of every shipped theme autoplayed for many seeds by
# a program built with AddressSanitizer and UndefinedBehaviorSanitizer. Any
# sanitizer report, crash or hang fails it. Scroller levels, which the
# simulator does not play, are skipped.
#   fuzz/soak.sh GAME_DIR SEEDS [TICKS]
set -eu
game=$(cd "$1" && pwd)
seeds=$2
ticks=${3:-18000}
src=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$src/tests/ubsan.supp:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
runs=0
failed=0
start=$(date +%s)
# Seed by seed over every level, so that a soak cut short has still played
# every level about as often; a line after each round.
seed=1
while [ "$seed" -le "$seeds" ]; do
    for theme in "$game"/data/theme/*.lvs; do
        name=$(basename "$theme" .lvs)
        levels=$(grep -c '^level{' "$theme")
        level=0
        while [ "$level" -lt "$levels" ]; do
            err=$home/err
            code=0
            HOME=$home XDG_DATA_HOME=$home timeout 600 nice -n 10 "$game/kolbax2" --simulate "$name" "$level" \
                --autoplay --seed "$seed" --ticks "$ticks" >"$home/out" 2>"$err" || code=$?
            level=$((level + 1))
            if grep -q 'scroller levels cannot be simulated' "$err"; then
                continue
            fi
            runs=$((runs + 1))
            if [ "$code" -ne 0 ] || grep -q 'runtime error\|Sanitizer' "$err"; then
                echo "soak: $name $((level - 1)) seed $seed failed (exit $code)"
                sed -n '1,40p' "$err"
                failed=$((failed + 1))
            fi
        done
    done
    echo "soak: seed $seed: $runs levels played, $failed failed, $(($(date +%s) - start)) s"
    seed=$((seed + 1))
done
echo "soak: $runs levels played, $failed failed, $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
