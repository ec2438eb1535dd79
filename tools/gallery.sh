#!/bin/sh
# Draws the contact sheets of every skeleton and every sprite into build/gallery/ (PNG).
# BUILD_DIR names the build folder (default build/dev; configured here when missing).
set -e
cd "$(dirname "$0")/.."
B=${BUILD_DIR:-build/dev}
[ -f "$B/build.ninja" ] || cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRC_BUILD_BENCH=OFF
cmake --build "$B" --target rc_gallery rc_assets -j 4
exec "$B/tools/gallery/rc_gallery" --assets "$B/assets" --out build/gallery "$@"
