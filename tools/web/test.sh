#!/usr/bin/env bash
# The web part of ./test (the CTest test "web", label web): builds the browser version (the
# libraries only the first time), makes the desktop build's start menu picture and bot day at
# the phone's size to compare against, and runs the browser checks (check.mjs).
#   tools/web/test.sh DESKTOP_ROLLERCAFE
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
desktop_exe=$1
"$root/tools/web/build.sh"
# The stand-ins for what emscripten's C++ library lacks, under node.
node --no-experimental-fetch "$root/build/web/tests/web/float_chars_test.js"

# playwright-core from the lock file, outside the source tree; again only when the lock changes.
node_dir=$root/build/web-node
if ! cmp -s "$root/tools/web/package-lock.json" "$node_dir/package-lock.json" 2>/dev/null ||
   [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  cp "$root/tools/web/package.json" "$root/tools/web/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
export RC_WEB_NODE_MODULES=$node_dir/node_modules

# The phone's canvas: 844x390 CSS pixels at a pixel ratio of 2 (browser.mjs).
desk=$root/build/web/desktop
rm -rf "$desk" && mkdir -p "$desk"
cat >"$desk/menu.json" <<JSON
[{"until": {"type": "scene", "event": "activated", "name": "StartMenu"}, "timeout": 30},
 {"frames": 180}, {"screenshot": "$desk/menu.png"}]
JSON
cat >"$desk/bot.json" <<'JSON'
[{"autoplay": {"skill": 1}}, {"until": {"type": "result"}, "timeout": 600}]
JSON
for run in menu bot; do
  "$desktop_exe" --headless --size 1688x780 --seed 1 --data-dir "$desk/data-$run" \
    --script "$desk/$run.json" --trace "$desk/$run.jsonl"
done
node "$root/tools/web/check.mjs" "$root/build/web/site" "$desk" "$root/build/web/check"
