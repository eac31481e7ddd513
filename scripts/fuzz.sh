#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
BUILD_DIR=build-fuzz BUILD_TYPE=Debug scripts/build.sh -DTONLOTSE_FUZZ=ON -DTONLOTSE_GUI=OFF \
    -DCMAKE_CXX_COMPILER=clang++ -DTONLOTSE_WERROR=OFF
shopt -s nullglob
for f in build-fuzz/bin/fuzz_*; do
    name=$(basename "$f")
    corpus=tests/fuzz/corpus/${name#fuzz_}
    mkdir -p "build-fuzz/corpus/$name"
    echo "== $name for ${seconds}s"
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        "build-fuzz/corpus/$name" $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 3
done
