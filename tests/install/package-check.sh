#!/usr/bin/env bash
# The Debian packages as a packager and a new user meet them (needs root, debootstrap and the
# Debian mirror; a few minutes):
#   1. scripts/package.sh builds tonlotse-cli_*.deb and tonlotse_*.deb;
#   2. lintian reports no error and no warning on either;
#   3. readelf shows BIND_NOW and fortified calls in all three programs;
#   4. in a clean Debian 12 (debootstrap, minbase) both install; tonlotse-cli --version, -h,
#      convert --help and kora8-sim --version exit 0; as root, `image` and `upload` run from
#      /usr/bin leave no new file there; `man tonlotse` works.
# The chroot is kept in $CHECK_ROOT (default /var/cache/tonlotse-check/bookworm) and reused.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(mktemp -d)
root=${CHECK_ROOT:-/var/cache/tonlotse-check/bookworm}
trap 'umount "$root/proc" 2>/dev/null || true; umount -R "$root/dev" 2>/dev/null ||
    umount -lR "$root/dev" 2>/dev/null || true; rm -rf "$out"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "== packages"
OUT_DIR=$out scripts/package.sh >/dev/null
cli_deb=$(ls "$out"/tonlotse-cli_*_amd64.deb)
gui_deb=$(ls "$out"/tonlotse_*_amd64.deb)

echo "== lintian"
command -v lintian >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq lintian >/dev/null
lintian --tag-display-limit 0 "$cli_deb" "$gui_deb" | tee "$out/lintian.txt"
if grep -E '^[EW]: ' "$out/lintian.txt"; then fail "lintian reports errors or warnings"; fi

echo "== hardening"
mkdir -p "$out/tree"
dpkg-deb -x "$cli_deb" "$out/tree"
dpkg-deb -x "$gui_deb" "$out/tree"
for program in tonlotse tonlotse-cli kora8-sim; do
    binary=$out/tree/usr/bin/$program
    # Whole outputs first: grep -q ending a pipe early would fail it under pipefail.
    dynamic=$(readelf -d "$binary")
    segments=$(readelf -lW "$binary")
    symbols=$(readelf -sW --dyn-syms "$binary")
    grep -q 'BIND_NOW' <<<"$dynamic" || fail "$program: no BIND_NOW"
    grep -q 'FLAGS_1.*NOW' <<<"$dynamic" || fail "$program: no NOW flag"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program: no RELRO"
    grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "$program: no fortified call"
    grep -q '__stack_chk_fail@' <<<"$symbols" || fail "$program: no stack protector"
    echo "$program: BIND_NOW, RELRO, fortified calls, stack protector"
done

echo "== clean Debian 12"
if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
    rm -rf "$root"
    mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase bookworm "$root" >/dev/null
fi
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$cli_deb" "$gui_deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq man-db \
    "/tmp/$(basename "$cli_deb")" "/tmp/$(basename "$gui_deb")" >/dev/null
in_root /bin/bash -euc '
    tonlotse-cli --version | grep -q "^tonlotse-cli "
    tonlotse-cli -h | grep -q "^usage: tonlotse-cli"
    tonlotse-cli convert --help | grep -q "^usage: tonlotse-cli convert"
    kora8-sim --version | grep -q "^kora8-sim "
    tonlotse --version | grep -q "^tonlotse "
    man -w tonlotse >/dev/null && man tonlotse 2>/dev/null | grep -q "soundmodul.ini"
    before=$(ls -A /usr/bin | md5sum)
    cd /tmp
    tonlotse-cli new p.skp
    # One recording: 4,104 bytes of 8-bit mono at 22,050 Hz.
    printf "RIFF\x2c\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00" >a.wav
    printf "\x22\x56\x00\x00\x01\x00\x08\x00data\x08\x10\x00\x00" >>a.wav
    head -c 4104 /dev/zero | tr "\0" "\200" >>a.wav
    sed -i "0,/^FILENAME=/s//FILENAME=a.wav/" p.skp
    tonlotse-cli image p.skp out
    kora8-sim --link /tmp/kora8 >/dev/null & sim=$!
    trap "kill $sim 2>/dev/null || true" EXIT
    for i in 1 2 3 4 5 6 7 8 9 10; do [ -e /tmp/kora8 ] && break; sleep 0.5; done
    tonlotse-cli --quiet upload p.skp --port /tmp/kora8
    kill $sim; wait $sim || true
    [ "$(ls -A /usr/bin | md5sum)" = "$before" ] || { echo "new file in /usr/bin" >&2; exit 1; }
    test -f /root/.local/share/Tonlotse/Tonlotse/fahrstufen.log ||
        { echo "no fahrstufen.log in ~/.local/share" >&2; exit 1; }
'
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tonlotse tonlotse-cli >/dev/null
echo "package check passed"
