#!/bin/sh
# Runs every fuzz harness for a while and reports, per harness, the
# executions per second and the corpus size.
#   fuzz/run.sh GAME_DIR FUZZ_BUILD SECONDS [HARNESS...]
# Seeds come from GAME_DIR (a normal build's game folder, see seeds.sh);
# the growing corpora stay in FUZZ_BUILD/fuzz/corpus between runs; inputs
# that fail land in FUZZ_BUILD/fuzz/crashes and end the run with an error.
# FUZZ_SEED fixes the fuzzers' own random seed (the CI smoke run does, so
# that it tries the same inputs every time).
set -eu
game=$1
build=$2
seconds=$3
shift 3
src=$(cd "$(dirname "$0")/.." && pwd)
dir=$build/fuzz
harnesses=${*:-stream profile highscore lvs 3ds image zip settings replay handover}
rm -rf "$dir/seeds"
"$src/fuzz/seeds.sh" "$game" "$dir/seeds"
mkdir -p "$dir/crashes" "$dir/tmp"
# The harnesses' scratch files: a small folder, since engine paths are
# looked up component by component.
export TMPDIR="$dir/tmp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$src/tests/ubsan.supp:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0"
failed=0
printf '%-10s %8s %10s %8s %s\n' harness "exec/s" execs corpus result
for h in $harnesses; do
    mkdir -p "$dir/corpus/$h" "$src/fuzz/regress/$h"
    log=$dir/$h.log
    # Faults that build up over many inputs in one process (lib3ds's chunk
    # trace did): each regression input a hundred times over first.
    set -- "$src/fuzz/regress/$h"/*
    if [ -e "$1" ] && ! nice -n 10 "$dir/fuzz_$h" -runs=100 -close_fd_mask=2 "$@" >"$log" 2>&1; then
        printf '%-10s %8s %10s %8s %s\n' "$h" - - - "FAILED on a regression input (see $log)"
        failed=1
        continue
    fi
    if nice -n 10 "$dir/fuzz_$h" -max_total_time="$seconds" ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -timeout=20 -rss_limit_mb=2048 -close_fd_mask=2 \
        -print_final_stats=1 -artifact_prefix="$dir/crashes/$h-" \
        "$dir/corpus/$h" "$dir/seeds/$h" "$src/fuzz/regress/$h" >"$log" 2>&1; then
        result=ok
    else
        result="FAILED (see $log)"
        failed=1
    fi
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    corpus=$(ls "$dir/corpus/$h" | wc -l)
    printf '%-10s %8s %10s %8s %s\n' "$h" "${rate:-?}" "${execs:-?}" "$corpus" "$result"
done
exit $failed
