#!/usr/bin/env bash
# Installs what is missing, builds, and starts the tool against a simulated module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
work=$(mktemp -d)
build/bin/kora8-sim --link "$work/kora8" > "$work/sim.out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "$work/kora8" ] && break; sleep 0.1; done
cp build/bin/tonlotse "$work/" 
printf '[RS232]\r\nDEVICE=%s\r\n' "$work/kora8" > "$work/soundmodul.ini"
"$work/tonlotse"
