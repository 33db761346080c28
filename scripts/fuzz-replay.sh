#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build/fuzz and replays the checked-in corpus through
# them once (no open-ended fuzzing). A crash or sanitizer report fails the script.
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
  "build/fuzz/fuzz/fuzz_$h" -runs=1 "${files[@]}"
done
echo "== fuzz corpus replayed"
