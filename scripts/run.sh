#!/usr/bin/env bash
# Installs what is missing, builds the release flavour and starts the options program in the
# demo game folder on this machine's display. OK writes demo/Quorthal/Configs/proData.xml
# (unless the player's copy exists under the documents folder: then that one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
"$root/scripts/build.sh" release
cd "$root/demo/Quorthal"
exec "$root/build/release/options/ZorvanOptions"
