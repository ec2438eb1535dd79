#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's own source packages with Debian's
# emscripten, into build/web-libs/prefix. Each library is built once: a stamp names the source
# it came from, so a second run does nothing. The machine's apt setup is left alone: the
# deb-src lines, lists and downloads live in a private apt configuration under build/web-libs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tools/ensure-deps.sh"
rc_ensure_deps "${RC_WEB_PACKAGES[@]}"
source "$root/tools/web/em-env.sh"
rc_em_env "$root"

out=$root/build/web-libs
prefix=$out/prefix
jobs=${RC_WEB_JOBS:-4}
mkdir -p "$out/src" "$out/build" "$out/stamps" "$prefix/include"

# Source packages, in build order (each finds the ones before it in the prefix).
libs=(libogg libvorbis flac opus libsndfile freetype harfbuzz libsdl2 libsdl2-image libsdl2-ttf
      pugixml)
todo=()
for lib in "${libs[@]}"; do [ -f "$out/stamps/$lib" ] || todo+=("$lib"); done

# nlohmann-json is header-only: a private include folder, never the host's /usr/include.
# Its CMake package file finds the headers relative to itself, so in the prefix it finds these.
if [ ! -d "$prefix/share/cmake/nlohmann_json" ]; then
  cp -r /usr/include/nlohmann "$prefix/include/nlohmann"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
fi
# pkg-config files that the static builds of SDL2_image and SDL2_ttf do not install, and
# emscripten's own OpenAL, so the game's CMake finds everything as on a desktop.
write_pc_files() {
  local pc=$prefix/lib/pkgconfig
  mkdir -p "$pc"
  # HarfBuzz found pthreads at its configure; linking -pthread would ask the page for shared
  # memory, which the game does without.
  [ -f "$pc/harfbuzz.pc" ] && sed -i 's/ -pthread//g' "$pc/harfbuzz.pc"
  local name desc requires libs
  for name in SDL2_image SDL2_ttf openal; do
    case $name in
      SDL2_image) desc="image loading (stb, nanosvg)"; requires="sdl2"; libs="-lSDL2_image" ;;
      SDL2_ttf) desc="text with FreeType and HarfBuzz"; requires="sdl2 freetype2 harfbuzz"; libs="-lSDL2_ttf" ;;
      openal) desc="emscripten's OpenAL on WebAudio"; requires=""; libs="-lopenal" ;;
    esac
    cat >"$pc/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $desc
Version: 0
Requires: $requires
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
  done
}
if [ ${#todo[@]} -eq 0 ]; then
  write_pc_files
  echo "Web libraries: all built ($prefix)."
  exit 0
fi

# --- a private apt configuration with deb-src lines for the machine's own archive and suites
apt_dir=$out/apt
write_apt_config() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  : >"$apt_dir/sources.list"
  # The machine's deb lines, one-line and deb822 alike, turned into deb-src lines.
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\(http[^ ]*debian[^ ]*\)[[:space:]]\+\(.*\)$/deb-src \1\2 \3/p' \
      "$file" >>"$apt_dir/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v RS= '/(^|\n)Types:[^\n]*deb/ && /debian/ {
      sub(/Types:[^\n]*/, "Types: deb-src"); print; print "" }' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
  done
  cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
CONF
}
if [ ! -f "$apt_dir/updated" ]; then
  write_apt_config
  echo "== Source package lists (private apt configuration in $apt_dir) =="
  APT_CONFIG=$apt_dir/apt.conf apt-get update -qq
  touch "$apt_dir/updated"
fi

# Fetches and unpacks a source package once; prints its folder.
fetch_source() {
  local pkg=$1 dir
  dir=$(find "$out/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  if [ -z "$dir" ]; then
    (cd "$out/src" && APT_CONFIG=$apt_dir/apt.conf apt-get source -qq "$pkg" >&2 2>"$out/src/$pkg.log") || {
      cat "$out/src/$pkg.log" >&2; return 1; }
    dir=$(find "$out/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  fi
  echo "$dir"
}

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
export PKG_CONFIG_PATH=
common_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
              "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
cmake_lib() {
  local lib=$1 src=$2
  shift 2
  local bdir=$out/build/$lib
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" "${common_cmake[@]}" "$@" >"$out/build/$lib.log" 2>&1 ||
    { tail -30 "$out/build/$lib.log" >&2; return 1; }
  cmake --build "$bdir" -j "$jobs" >>"$out/build/$lib.log" 2>&1 &&
    cmake --install "$bdir" >>"$out/build/$lib.log" 2>&1 ||
    { tail -30 "$out/build/$lib.log" >&2; return 1; }
}

build_lib() {
  local lib=$1 src
  src=$(fetch_source "$lib")
  echo "== $lib ($(basename "$src")) =="
  case $lib in
    libogg)
      # Its type checks find nothing under this emscripten; the sizes are wasm32's.
      local sizes=()
      for t in INT16 UINT16 INT32 UINT32 INT64 SHORT INT LONG LONG_LONG; do
        case $t in INT16 | UINT16 | SHORT) n=2 ;; INT64 | LONG_LONG) n=8 ;; *) n=4 ;; esac
        sizes+=("-D${t}_SIZE=$n" "-DHAVE_${t}_SIZE=TRUE")
      done
      cmake_lib "$lib" "$src" "${sizes[@]}" -DINSTALL_DOCS=OFF ;;
    libvorbis) cmake_lib "$lib" "$src" ;;
    flac)
      cmake_lib "$lib" "$src" -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF -DBUILD_CXXLIBS=OFF \
        -DWITH_OGG=ON -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
        -DINSTALL_MANPAGES=OFF ;;
    opus)
      # Its CMake files are incomplete in this release; autotools in a copy of the source.
      local bdir=$out/build/opus
      rm -rf "$bdir" && cp -a "$src" "$bdir"  # timestamps kept, so make does not rerun automake
      (cd "$bdir" && [ -x configure ] || autoreconf -fi) >"$out/build/opus.log" 2>&1
      (cd "$bdir" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared \
        --enable-static --disable-extra-programs --disable-doc --disable-stack-protector --disable-rtcd \
        --disable-intrinsics --disable-asm CFLAGS="-O2" && emmake make -j "$jobs" && emmake make install) \
        >>"$out/build/opus.log" 2>&1 || { tail -30 "$out/build/opus.log" >&2; return 1; } ;;
    libsndfile)
      cmake_lib "$lib" "$src" -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
        -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
        -DBUILD_REGTEST=OFF -DENABLE_PACKAGE_CONFIG=ON ;;
    freetype)
      cmake_lib "$lib" "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON ;;
    harfbuzz)
      cmake_lib "$lib" "$src" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF ;;
    libsdl2)
      cmake_lib "$lib" "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF ;;
    libsdl2-image)
      cmake_lib "$lib" "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_TESTS=OFF ;;
    libsdl2-ttf)
      cmake_lib "$lib" "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF ;;
    pugixml) cmake_lib "$lib" "$src" -DPUGIXML_BUILD_TESTS=OFF ;;
  esac
  basename "$src" >"$out/stamps/$lib"
}

for lib in "${todo[@]}"; do build_lib "$lib"; done
write_pc_files
echo "Web libraries: built into $prefix."
