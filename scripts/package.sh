#!/usr/bin/env bash
# Builds the Debian packages tonlotse-cli_<version>_amd64.deb (the command line and the
# simulated module, no GUI library) and tonlotse_<version>_amd64.deb (the window, its manuals
# and desktop files) into $OUT_DIR (default: the repository's root): a build with Debian's
# flags (dpkg-buildflags: -O2, stack protector, fortify, relro, bind-now) and without tests,
# benchmarks or fuzz targets, installed under /usr; the dependencies are worked out from the
# binaries by dpkg-shlibdeps. PACKAGE_BUILD_DIR chooses another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build_dir=${PACKAGE_BUILD_DIR:-build-package}
out_dir=$(realpath -m "${OUT_DIR:-.}")

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS, not CPPFLAGS: the preprocessor's (_FORTIFY_SOURCE) go along.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -DNDEBUG"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The flags are read when the folder is first configured: start afresh when they changed.
flags="$CXXFLAGS | $LDFLAGS"
if [ -f "$build_dir/CMakeCache.txt" ] && [ "$(cat "$build_dir/.package-flags" 2>/dev/null)" != "$flags" ]; then
    rm -rf "$build_dir"
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DTONLOTSE_TESTS=OFF -DTONLOTSE_WERROR=ON >/dev/null
echo "$flags" >"$build_dir/.package-flags"
cmake --build "$build_dir" --target tonlotse tonlotse-cli kora8-sim manuals man_pages package_docs
mkdir -p "$out_dir"
rm -rf "$out_dir/_cpack"
(cd "$build_dir" && cpack -G DEB -B "$out_dir/_cpack" >/dev/null)
mv "$out_dir"/_cpack/tonlotse*_amd64.deb "$out_dir/"
rm -rf "$out_dir/_cpack"
ls "$out_dir"/tonlotse_*_amd64.deb "$out_dir"/tonlotse-cli_*_amd64.deb
