#!/usr/bin/env bash
# Static analysis over the release build's compile database (scripts/test.sh makes it): clang-tidy with
# the checks in .clang-tidy, then cppcheck. Any finding of either fails the script. Only the project's
# own sources are read: no generated moc/uic/rcc files, no system or googletest headers. The Windows
# implementation files (core/platform/*_win.cpp) are not in this database and are not analysed here.
# Usage: scripts/lint.sh [BUILD_DIR]   (default build/release; VELT_JOBS sets the parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

dir=${1:-build/release}
jobs=${VELT_JOBS:-$(nproc)}
if [[ ! -f "$dir/compile_commands.json" ]]; then
  echo "lint: no $dir/compile_commands.json; build $dir first (scripts/test.sh does)" >&2
  exit 2
fi
sources="^$root/(app|cli|core|monitors|tools|tests|bench)/"

echo "== clang-tidy ($dir)"
# .clang-tidy holds the checks and makes every finding an error, which fails the run.
run-clang-tidy-14 -quiet -p "$dir" -j "$jobs" -header-filter="$sources" "$sources.*\.cpp$" \
  > "$dir/clang-tidy.log" 2>&1 || tidy_failed=1
if [[ -n "${tidy_failed:-}" ]]; then
  # Only the findings and their notes: run-clang-tidy also echoes every command line.
  grep -v -e '^clang-tidy-14 ' -e ' warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' \
    -e '^Use -system-headers' "$dir/clang-tidy.log" >&2 || true
  echo "lint: clang-tidy found the above (full log: $dir/clang-tidy.log)" >&2
  exit 1
fi

echo "== cppcheck ($dir)"
# The project file gives each file its own defines and include paths; the build dir keeps results of
# unchanged files between runs. Wrong findings are marked inline with cppcheck-suppress and a reason.
# cppcheck names the project's files relative to the folder it runs in, so the filters are relative.
mkdir -p "$dir/cppcheck"
cppcheck --project="$dir/compile_commands.json" --cppcheck-build-dir="$dir/cppcheck" -j "$jobs" \
  --file-filter='app/*' --file-filter='cli/*' --file-filter='core/*' --file-filter='monitors/*' \
  --file-filter='tools/*' --file-filter='tests/*' --file-filter='bench/*' \
  --enable=warning,style,performance,portability --library=qt --library=googletest --inline-suppr --quiet \
  --error-exitcode=1 --template='{file}:{line}:{column}: {severity}: {message} [{id}]'
echo "== lint: no findings"
