#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time (seconds, default 30), two at a time.
# Builds them with clang first, unless FUZZ_SKIP_BUILD=1 (CI has built them in its sanitizer
# build, FUZZ_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
if [ "${FUZZ_SKIP_BUILD:-0}" != 1 ]; then
    BUILD_DIR=$build_dir BUILD_TYPE=Debug scripts/build.sh -DTONLOTSE_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++ -DTONLOTSE_WERROR=OFF
fi

run_one() {
    local f=$1 name corpus
    name=$(basename "$f")
    corpus=tests/fuzz/corpus/${name#fuzz_}
    mkdir -p "$build_dir/corpus/$name"
    "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        "$build_dir/corpus/$name" $( [ -d "$corpus" ] && echo "$corpus" ) >"$build_dir/$name.log" 2>&1
}

shopt -s nullglob
targets=("$build_dir"/bin/fuzz_*)
failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    pids=()
    for f in "${targets[@]:i:2}"; do
        run_one "$f" &
        pids+=("$!:$f")
    done
    for entry in "${pids[@]}"; do
        status=0
        wait "${entry%%:*}" || status=$?
        name=$(basename "${entry#*:}")
        echo "== $name for ${seconds}s: exit $status"
        tail -n 3 "$build_dir/$name.log"
        [ "$status" = 0 ] || failed=1
    done
done
exit $failed
