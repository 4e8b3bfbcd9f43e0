#!/usr/bin/env bash
# Installs what is missing, builds every flavour and runs all tests:
# the whole suite in the optimised and in the sanitizer build, then each fuzz
# target for a bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh"
for flavour in release asan; do
    "$root/scripts/build.sh" "$flavour"
    echo "== tests ($flavour)"
    ctest --test-dir "$root/build/$flavour" -j "$jobs" --output-on-failure --timeout 300
done
"$root/scripts/build.sh" fuzz
# 20 seconds a target, from its seed corpus, reach the parsers' error paths and keep the
# whole run within CI's time on two cores.
FUZZ_SECONDS=${FUZZ_SECONDS:-20} "$root/scripts/fuzz.sh"
