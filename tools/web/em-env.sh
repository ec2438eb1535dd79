# Sourced by the web build's scripts: Debian's emscripten with a cache of our own under build/
# (the system one is read-only and frozen), and the optimizer's acorn from Debian's node-acorn.
rc_em_env() {
  local root=$1
  export EM_CACHE="$root/build/web-libs/em-cache"
  if [ ! -f "$EM_CACHE/.copied" ]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$(dirname "$EM_CACHE")"
    cp -a /usr/share/emscripten/cache "$EM_CACHE"
    touch "$EM_CACHE/.copied"
  fi
  # Ours may grow: emscripten builds the few system libraries Debian did not ship prebuilt.
  export EM_FROZEN_CACHE=  # empty: not frozen
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}
