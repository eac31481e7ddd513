#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tool with a demo project. Without a real
# module plugged in (/dev/ttyACM*, /dev/ttyUSB*) the window talks to a simulated one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
bin=${BUILD_DIR:-build}/bin
work=$(mktemp -d)
sim=
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The program keeps soundmodul.ini beside itself: a copy in the work folder keeps the
# checkout clean.
cp "$bin/tonlotse" "$work/"
QT_QPA_PLATFORM=offscreen "$bin/tonlotse-demo" project "$work/demo" 2>/dev/null
settings="[FILES]\r\nLASTFILE=$work/demo/demo.skp\r\n"
if ! ls /dev/ttyACM* /dev/ttyUSB* >/dev/null 2>&1; then
    "$bin/kora8-sim" --link "$work/kora8" >"$work/sim.out" &
    sim=$!
    for _ in $(seq 50); do [ -e "$work/kora8" ] && break; sleep 0.1; done
    settings="$settings[RS232]\r\nDEVICE=$work/kora8\r\n"
fi
printf '%b' "$settings" >"$work/soundmodul.ini"
"$work/tonlotse"
