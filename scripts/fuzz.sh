#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time (FUZZ_SECONDS, default 30),
# starting from its seed corpus in fuzz/corpus/<target> when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-30}
shopt -s nullglob
for target in "$root"/build/fuzz/fuzzers/*; do
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds=()
    [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
    echo "fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" "${seeds[@]}" >"$work.log" 2>&1 || {
        tail -n 60 "$work.log"; echo "fuzz target $name failed" >&2; exit 1; }
    rm -rf "$work" "$work.log"
done
