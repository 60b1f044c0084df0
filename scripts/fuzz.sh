#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`, clang-15) and runs each one for a bounded time on
# a scratch copy of its seed corpus (fuzz/corpus/<name>, never modified here).
#
#   scripts/fuzz.sh               # 5 s per target: what CI runs
#   scripts/fuzz.sh 3600          # an hour per target
#   scripts/fuzz.sh 14400 form    # four hours of the form reader alone
#
# Exits 77 (CTest: skipped) when clang++-15 or libFuzzer is missing, 1 when a target crashed
# (its input is kept under build-fuzz/artifacts/), 0 otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-5}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(envelope records preferences form agreement)

if ! command -v clang++-15 >/dev/null || ! ls /usr/lib/llvm-15/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang++-15 with libFuzzer is not installed (scripts/install-deps.sh); skipped"
  exit 77
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset fuzz "${launcher[@]}" >/dev/null || exit 1
cmake --build --preset fuzz -j4 >build-fuzz/build.log 2>&1 || { tail -40 build-fuzz/build.log; exit 1; }

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
mkdir -p build-fuzz/artifacts
status=0
for name in "${targets[@]}"; do
  work="build-fuzz/corpus/$name"
  mkdir -p "$work"
  log="build-fuzz/fuzz_$name.log"
  seeds=("fuzz/corpus/$name")
  # The agreement target reads the records target's seeds too (the same first-byte format).
  [ "$name" = agreement ] && seeds+=("fuzz/corpus/records")
  build-fuzz/bin/"fuzz_$name" "$work" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" \
    >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | tail -1)
  if [ $rc -ne 0 ]; then
    echo "fuzz_$name: FAILED (exit $rc), see $log"
    grep -m5 -E 'ERROR|SUMMARY|Test unit written' "$log"
    status=1
  else
    echo "fuzz_$name: ${runs:-no summary}, no crash"
  fi
done
exit $status
