#!/usr/bin/env bash
# The renderer's fault sweep in full, run by hand: one whole life of the demo scene per fault, with
# every allocation the life makes failing in turn (the suite tries every 40th), and every Direct3D 9
# and D3DX call that can fail, each life in a process of its own, in the sanitizer build.
#   FAULT_SWEEP_STRIDE  try every this many allocations (default 1: all of them)
#   JOBS                shards run at once (default: the number of processors)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" asan
start=$(date +%s)
FAULT_SWEEP_STRIDE=${FAULT_SWEEP_STRIDE:-1} ctest --test-dir "$root/build/asan" -R '^(Allocations|Calls)/FaultSweep\.' \
    -j "${JOBS:-$(nproc)}" --timeout 0 --output-on-failure
echo "fault sweep: $(( $(date +%s) - start )) s"
