#!/usr/bin/env bash
# Builds the Debian package tonlotse_<version>_amd64.deb into $OUT_DIR (default: the
# repository's root): a release build installed under /usr, its dependencies worked out from
# the binaries by dpkg-shlibdeps. PACKAGE_BUILD_DIR and BUILD_TYPE choose another build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build_dir=${PACKAGE_BUILD_DIR:-build-package}
out_dir=$(realpath -m "${OUT_DIR:-.}")
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DTONLOTSE_WERROR=ON >/dev/null
cmake --build "$build_dir" --target tonlotse tonlotse-cli kora8-sim manuals man_pages
mkdir -p "$out_dir"
(cd "$build_dir" && cpack -G DEB -B "$out_dir/_cpack" >/dev/null)
mv "$out_dir"/_cpack/tonlotse_*_amd64.deb "$out_dir/"
rm -rf "$out_dir/_cpack"
ls "$out_dir"/tonlotse_*_amd64.deb
