#!/usr/bin/env bash
# Plays the start of the game with its text tables served over HTTPS from this machine, slowly,
# so the fade screen shows the download with its byte counts (the download runs on the wall
# clock while headless frames fly, hence the frame counts). Screenshots and the trace land
# in build/remote-texts/. Needs a built program: ./play or ./test first.
#
#   tools/remote-texts-demo.sh [PROGRAM]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/src/app/rollercafe}
out=$root/build/remote-texts
rm -rf "$out" && mkdir -p "$out/server" "$out/data"

# The test server makes a throwaway certificate authority and serves the game's own tables.
coproc SERVER { exec python3 "$root/tests/framework/localization/text_server.py" "$out/server" \
                  "$root/assets/resources/LanguageText"; }
read -r ready port <&"${SERVER[0]}"
[ "$ready" = READY ] || { echo "the text server did not start" >&2; exit 1; }
trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT

python3 - "$root/assets/resources/ProjectSettings.json" "$out/settings.json" "$port" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings["localized_text_path"]["prefix"] = f"https://127.0.0.1:{sys.argv[3]}/t/slow/Text"
# Headless frames fly past the start's wait for downloads: no limit, so the download shows.
settings["content_wait_timeout"] = 0
json.dump(settings, open(sys.argv[2], "w"), indent=2)
PY

cat > "$out/script.json" <<JSON
[
  {"until": {"type": "transition", "event": "obscured"}, "timeout": 5},
  {"frames": 8000},
  {"screenshot": "$out/1-downloading.png"},
  {"until": {"type": "transition", "event": "visible", "target": "StartMenu"}, "timeout": 3600},
  {"wait": 0.5},
  {"screenshot": "$out/2-menu.png"},
  {"quit": true}
]
JSON

RC_CA_FILE=$out/server/ca.pem "$program" --headless --lang Russian --settings "$out/settings.json" \
  --data-dir "$out/data" --script "$out/script.json" --trace "$out/trace.jsonl"
echo "Screenshots in $out"
