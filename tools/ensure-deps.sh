#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing. Sourced by ./play and
# ./test; runs apt-get as root, or through sudo.
rc_ensure_deps() {
  local wanted=("$@")
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "Please install as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  rc_ensure_sections "${sudo[@]}" || return 1
  # Another install may hold the package manager's lock; wait for it rather than fail.
  local wait_lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq || true
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# Some voices live in the archive's contrib and non-free sections, which a fresh machine may not
# list. Adds them to the Debian entries of this release (stanzas of *.sources, lines of *.list)
# that lack them; other archives' entries stay as they are. Arguments: the sudo prefix, if any.
rc_ensure_sections() {
  local codename
  codename=$(. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || return 0
  local apt=${RC_APT_DIR:-/etc/apt}  # another folder only to try this out
  local file changed=()
  for file in "$apt"/sources.list "$apt"/sources.list.d/*.list "$apt"/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    local mode=list
    [[ "$file" == *.sources ]] && mode=deb822
    local new
    new=$(awk -v mode="$mode" -v codename="$codename" -f - "$file" <<'AWK'
# A suite of this release: bookworm, bookworm-updates, bookworm-security, bookworm-backports.
function ours(suite) { return suite ~ ("^" codename "(-updates|-security|-backports)?/?$") }
function missing(comps,   c, out, have, n, parts, i) {
  n = split(comps, parts, /[ \t]+/)
  for (i = 1; i <= n; i++) have[parts[i]] = 1
  if (!("main" in have)) return ""
  out = ""
  if (!("contrib" in have)) out = out " contrib"
  if (!("non-free" in have)) out = out " non-free"
  return out
}
function flush(   i, n, s, all, add) {
  if (count == 0) return
  all = (suites != "")
  n = split(suites, s, /[ \t]+/)
  for (i = 1; i <= n; i++) if (s[i] != "" && !ours(s[i])) all = 0
  add = (all && comp_line) ? missing(comps) : ""
  for (i = 1; i <= count; i++) print (i == comp_line ? stanza[i] add : stanza[i])
  count = 0; suites = ""; comps = ""; comp_line = 0
}
mode == "deb822" {
  if ($0 ~ /^[ \t]*$/) { flush(); print; next }
  stanza[++count] = $0
  if ($0 ~ /^Suites:/) { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
  if ($0 ~ /^Components:/) { comps = $0; sub(/^Components:[ \t]*/, "", comps); comp_line = count }
  next
}
END { if (mode == "deb822") flush() }
mode == "list" {
  line = $0
  if (line !~ /^[ \t]*deb(-src)?[ \t]/) { print; next }
  rest = line; sub(/^[ \t]*deb(-src)?[ \t]+/, "", rest)
  if (rest ~ /^\[/) sub(/^\[[^]]*\][ \t]*/, "", rest)
  n = split(rest, f, /[ \t]+/)
  comps = ""
  for (i = 3; i <= n; i++) comps = comps " " f[i]
  print (n >= 3 && ours(f[2]) ? line missing(comps) : line)
}
AWK
) || continue
    if [ "$new" != "$(cat "$file")" ]; then
      printf '%s\n' "$new" | "$@" tee "$file" >/dev/null || return 1
      changed+=("$file")
    fi
  done
  [ ${#changed[@]} -eq 0 ] ||
    echo "Added the Debian sections contrib and non-free (voices live there) to ${changed[*]}"
}

# What building and running the game needs.
# libasound2-dev quietens ALSA's own messages. From python3 on they make the sounds and voices
# at build time (festival speaks English and Russian, pico Spanish, French, German and Italian,
# RHVoice Portuguese, Open JTalk Japanese; espeak-ng is the fallback a voice file may name), and
# the Japanese font is cut from Noto CJK with fonttools.
RC_RUNTIME_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-image-dev
                     libsdl2-ttf-dev libopenal-dev libsndfile1-dev libcurl4-openssl-dev libpugixml-dev
                     libasound2-dev ca-certificates fonts-noto-core python3 sox vorbis-tools espeak-ng
                     festival festvox-us-slt-hts festvox-ru libttspico-utils rhvoice
                     rhvoice-brazilian-portuguese open-jtalk open-jtalk-mecab-naist-jdic
                     hts-voice-nitech-jp-atr503-m001 fonts-noto-cjk fonttools)
# What the tests and benchmarks need on top.
# openssl runs the local HTTPS server of the download tests; clang builds the fuzzers.
RC_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev openssl clang libclang-rt-14-dev)
# What the web build and its browser test need on top (tools/web only): emscripten and its
# optimizer's acorn, autotools for Opus's source, and the browser that runs the test.
RC_WEB_PACKAGES=(emscripten node-acorn dpkg-dev autoconf automake libtool chromium nodejs python3)
