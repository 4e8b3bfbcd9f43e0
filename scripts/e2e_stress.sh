#!/usr/bin/env bash
# Runs the options program's end-to-end tests again and again on a busy machine: the tests and a
# spinning process per core (SPINNERS_PER_CORE, default 1) share the cores CORES (default 0,1).
# A run is every test whose name E2E_TESTS matches (a ctest regular expression, by default both
# end-to-end tests: by the pointer and keys, and through the accessibility bus); it passes when
# they all pass.
# Each flavour given (default: release asan) must be built already (scripts/build.sh FLAVOUR).
# Prints the count of passed runs per flavour; the output of each failed run is kept in
# build/e2e_stress/.
#   scripts/e2e_stress.sh [RUNS (default 50)] [FLAVOUR...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-50}
shift || true
flavours=("$@")
[ ${#flavours[@]} -gt 0 ] || flavours=(release asan)
cores=${CORES:-0,1}
per_core=${SPINNERS_PER_CORE:-1}
tests=${E2E_TESTS:-'^options_(accessibility_)?end_to_end$'}
logs="$root/build/e2e_stress"
mkdir -p "$logs"

spinners=()
stop_spinners() { [ ${#spinners[@]} -eq 0 ] || kill "${spinners[@]}" 2>/dev/null || true; }
trap stop_spinners EXIT
IFS=, read -r -a core_list <<<"$cores"
for core in "${core_list[@]}"; do
    for _ in $(seq "$per_core"); do
        taskset -c "$core" bash -c 'while :; do :; done' &
        spinners+=($!)
    done
done

summary=()
for flavour in "${flavours[@]}"; do
    build="$root/build/$flavour"
    [ -x "$build/options/ZorvanOptions" ] || { echo "build the $flavour flavour first: scripts/build.sh $flavour" >&2; exit 2; }
    passed=0
    for run in $(seq "$runs"); do
        log="$logs/${flavour}_$run.log"
        if taskset -c "$cores" ctest --test-dir "$build" -R "$tests" --output-on-failure >"$log" 2>&1; then
            passed=$((passed + 1))
            rm -f "$log"
        else
            echo "$flavour run $run failed: $(grep -a -m1 'FAIL' "$log" || echo 'see the log')  ($log)"
        fi
    done
    summary+=("$flavour: $passed of $runs passed")
done
printf '%s\n' "${summary[@]}"
