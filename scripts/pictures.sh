#!/usr/bin/env bash
# Renders every picture of the README and the manuals, in every language, with tonlotse-demo
# (no screen needed):
#   scripts/pictures.sh            renews docs/screenshot.png and docs/screenshots/*.png
#   scripts/pictures.sh --check    renders them afresh and fails, naming each one, when a
#                                  committed picture differs from what the program shows now
# BUILD_DIR chooses the build (default build/; configured by scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/CMakeCache.txt" ] || BUILD_DIR=$build_dir scripts/build.sh >/dev/null
cmake --build "$build_dir" --target tonlotse-demo >/dev/null
demo=$(realpath "$build_dir/bin/tonlotse-demo")

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/screenshots"

# One line per picture: the scale, the file, the demo's arguments. Every picture of the
# README and of docs/manual/*.md is one of these; a new picture is a line here.
jobs() {
    local n=0 code
    echo "1 screenshot.png screenshot 0 2"
    for code in de en fr; do
        for page in 1 2 3 4; do echo "1 screenshots/sounds_${code}_${page}.png screenshot $n $page"; done
        for tab in 1 2 3 4 5 6; do echo "1 screenshots/konfig_${code}_${tab}.png config $n $tab"; done
        echo "1 screenshots/preview_${code}.png preview $n"
        echo "1 screenshots/convert_${code}.png convert-dialog $n"
        echo "1 screenshots/diagnose_${code}_x1.png diagnose $n"
        echo "1 screenshots/debugger_${code}_x1.png debugger $n"
        echo "2 screenshots/main_${code}_x2.png screenshot $n 2"
        echo "2 screenshots/diagnose_${code}_x2.png diagnose $n"
        echo "2 screenshots/debugger_${code}_x2.png debugger $n"
        n=$((n + 1))
    done
}

# The same picture whatever the user's locale; two at a time; a picture that could not be
# made (a window not shown yet on a loaded machine) is tried once more.
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 OUT="$out" DEMO="$demo"
jobs | xargs -P 2 -L 1 sh -c 'shot() { QT_SCALE_FACTOR=$0 "$DEMO" "$2" "$OUT/$1" "$3" "$4" 2>/dev/null; }
    shot "$@" || shot "$@" || { echo "tonlotse-demo could not make $1" >&2; exit 255; }'

if [ $check -eq 0 ]; then
    rm -f docs/screenshots/*.png
    cp "$out"/screenshots/*.png docs/screenshots/
    cp "$out/screenshot.png" docs/screenshot.png
    echo "$(jobs | wc -l) pictures renewed in docs/"
    exit 0
fi
# Both sides in one folder each: what is committed and what the program shows now.
mkdir -p "$out/committed"
cp docs/screenshot.png docs/screenshots/*.png "$out/committed/"
mv "$out/screenshot.png" "$out/screenshots/"
if ! "$demo" same "$out/committed" "$out/screenshots"; then
    echo "Pictures differ from what the program shows now: run scripts/pictures.sh and" \
        "commit docs/screenshot.png and docs/screenshots/." >&2
    exit 1
fi
echo "$(jobs | wc -l) pictures as the program shows them"
