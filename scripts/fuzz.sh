#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time (FUZZ_SECONDS, default 30), as many at
# once as there are cores, each starting from its seed corpus in fuzz/corpus/<target> when
# there is one. Fails when any target finds a crash, or an input that runs longer than 25
# seconds: without a limit libFuzzer gives each input 20 minutes, so a hang would never be
# reported by a short run. The slowest honest inputs take about a second.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export FUZZ_SECONDS=${FUZZ_SECONDS:-30} FUZZ_INPUT_SECONDS=25 FUZZ_ROOT=$root

fuzzOne() {
    local target=$1 name work seeds=()
    name=$(basename "$target")
    work=$(mktemp -d)
    [ -d "$FUZZ_ROOT/fuzz/corpus/$name" ] && seeds=("$FUZZ_ROOT/fuzz/corpus/$name")
    if "$target" -max_total_time="$FUZZ_SECONDS" -timeout="$FUZZ_INPUT_SECONDS" -print_final_stats=0 "$work" \
        "${seeds[@]}" >"$work.log" 2>&1; then
        echo "fuzzed $name for ${FUZZ_SECONDS}s: no failure"
        rm -rf "$work" "$work.log"
    else
        tail -n 60 "$work.log"
        echo "fuzz target $name failed" >&2
        return 1
    fi
}
export -f fuzzOne

shopt -s nullglob
targets=("$root"/build/fuzz/fuzzers/*)
[ ${#targets[@]} -gt 0 ] || exit 0
printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'fuzzOne "$1"' _
