#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>:
#   release  optimised, assertions kept, benchmarks built
#   asan     AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     libFuzzer targets with both sanitizers (clang); only the targets and what they link
# Debug information is line tables only (-g1): enough for symbolised stack traces, sanitizer
# reports and profiles, at a fraction of the build time of full debug information.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?usage: build.sh release|asan|fuzz}
dir="$root/build/$flavour"
target=all
case "$flavour" in
release)
    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1"
          -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1" -DZORVAN_BENCH=ON) ;;
asan)
    # The tests' own sources are compiled at -Og, a third faster to build than -O1 and checked
    # by the sanitizers all the same; the code under test stays at -O1 for the suite's speed.
    san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$san -O1" -DCMAKE_C_FLAGS="$san -O1"
          -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DZORVAN_TEST_COMPILE_OPTIONS=-Og
          -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san") ;;
fuzz)
    san="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
          -DCMAKE_CXX_FLAGS="$san -O1" -DCMAKE_C_FLAGS="$san -O1"
          -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
          -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
          -DZORVAN_FUZZ=ON -DZORVAN_TESTS=OFF)
    target=fuzzers ;;
*)
    echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --target "$target"
