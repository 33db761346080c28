#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build/fuzz and replays the checked-in corpus through
# them once (no open-ended fuzzing): every folder fuzz/corpus/NAME is replayed through fuzz_NAME. A crash
# or sanitizer report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${VELT_JOBS:-$(nproc)}
echo "== build build/fuzz"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DVELT_BUILD_FUZZ=ON -DVELT_BUILD_TESTS=OFF -DVELT_BUILD_BENCH=OFF
harnesses=()
for dir in fuzz/corpus/*/; do
  harnesses+=("$(basename "$dir")")
done
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build build/fuzz -j "$jobs" --target "${targets[@]}"

for h in "${harnesses[@]}"; do
  echo "== replay fuzz/corpus/$h"
  files=(fuzz/corpus/"$h"/*)
  start=$SECONDS
  # A crash or sanitizer report ends the harness with a nonzero status; its log is shown then.
  if ! "build/fuzz/fuzz/fuzz_$h" -runs=1 "${files[@]}" >"build/fuzz/replay-$h.log" 2>&1; then
    cat "build/fuzz/replay-$h.log"
    echo "fuzz_$h failed on its corpus"
    exit 1
  fi
  echo "   ${#files[@]} files in $((SECONDS - start)) s"
done
echo "== fuzz corpus replayed"
