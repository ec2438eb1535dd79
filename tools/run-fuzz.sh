#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and runs each for SECONDS seconds (default 10).
# Exits non-zero when a target crashes or a property check fails; the input that did it is
# kept as <build>/artifacts/<target>-crash-*.
#
#   tools/run-fuzz.sh [SECONDS]
#   RC_FUZZ_BUILD_DIR  build folder (default build/fuzz)
#   RC_FUZZ_CXX        the clang C++ compiler (default clang++-14, else clang++)
#   RC_FUZZ_JOBS       parallel compile jobs (default 6)
#   RC_FUZZ_TARGETS    which targets, e.g. "localization_json" (default all)
set -euo pipefail

seconds=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RC_FUZZ_BUILD_DIR:-$root/build/fuzz}
cxx=${RC_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || true)}
jobs=${RC_FUZZ_JOBS:-6}
targets=${RC_FUZZ_TARGETS:-"localization_json localization_xml localization_csv"}

if [[ -z "$cxx" ]]; then
  echo "run-fuzz: no clang++ found (set RC_FUZZ_CXX)" >&2
  exit 2
fi

generator=()
command -v ninja > /dev/null && generator=(-G Ninja)
mkdir -p "$build"
cmake -S "$root/fuzz" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 2; }
cmake --build "$build" -j "$jobs"

failed=()
mkdir -p "$build/artifacts"
for target in $targets; do
  seeds=$root/fuzz/corpus/${target#localization_}
  work=$build/corpus/$target  # grows between runs; the committed seeds stay as they are
  mkdir -p "$work"
  echo "== $target: $seconds s"
  if ! "$build/${target}_fuzzer" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" 2> "$build/$target.log"; then
    tail -n 60 "$build/$target.log" >&2
    failed+=("$target")
  else
    grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$build/$target.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "run-fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: all targets passed"
