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
  # Another install may hold the package manager's lock; wait for it rather than fail.
  local wait_lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq || true
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# What building and running the game needs.
# libasound2-dev quietens ALSA's own messages. From python3 on they make the sounds and voices
# at build time (festival and its English and Russian voices speak, espeak-ng is the fallback a
# voice file may name).
RC_RUNTIME_PACKAGES=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libsdl2-dev libsdl2-image-dev
                     libsdl2-ttf-dev libopenal-dev libsndfile1-dev libcurl4-openssl-dev libpugixml-dev
                     libasound2-dev ca-certificates fonts-noto-core python3 sox vorbis-tools espeak-ng
                     festival festvox-us-slt-hts festvox-ru)
# What the tests and benchmarks need on top.
# openssl runs the local HTTPS server of the download tests; clang builds the fuzzers.
RC_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev openssl clang libclang-rt-14-dev)
# What the web build and its browser test need on top (tools/web only): emscripten and its
# optimizer's acorn, autotools for Opus's source, and the browser that runs the test.
RC_WEB_PACKAGES=(emscripten node-acorn dpkg-dev autoconf automake libtool chromium nodejs python3)
