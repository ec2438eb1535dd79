#!/usr/bin/env bash
# Builds the browser version into build/web/site: the libraries first (build-libs.sh, once),
# then the game and the bare SDL programs from the same sources with Debian's emscripten.
# RC_WEB_JOBS sets the parallel jobs (default 4).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/web/build-libs.sh"
source "$root/tools/web/em-env.sh"
rc_em_env "$root"
prefix=$root/build/web-libs/prefix
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
build=$root/build/web
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DPKG_CONFIG_ARGN=--static \
    >"$root/build/web-configure.log" 2>&1 || { tail -30 "$root/build/web-configure.log" >&2; exit 1; }
fi
cmake --build "$build" -j "${RC_WEB_JOBS:-4}"
echo "Web build: $build/site"
