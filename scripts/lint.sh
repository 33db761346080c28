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
# The project file gives each file its own defines and include paths. Wrong findings are marked inline
# with cppcheck-suppress and a reason. cppcheck names the project's files relative to the folder it runs
# in, so the filters are relative. No results are kept between runs: cppcheck's build folder does not
# notice a change of the libraries below, and a whole run takes well under a minute.
# scripts/cppcheck/googletest.cfg comes before cppcheck's own googletest library so that its test macros
# win (see that file).
# Left out: useStlAlgorithm. It asks for std::accumulate, std::transform and the like in place of every
# loop that builds a text or a list; the loops say the same thing as plainly, and any faults are the
# same either way.
cppcheck --project="$dir/compile_commands.json" -j "$jobs" \
  --file-filter='app/*' --file-filter='cli/*' --file-filter='core/*' --file-filter='monitors/*' \
  --file-filter='tools/*' --file-filter='tests/*' --file-filter='bench/*' \
  --enable=warning,style,performance,portability --suppress=useStlAlgorithm \
  --library=qt --library=scripts/cppcheck/googletest.cfg --library=googletest --inline-suppr --quiet \
  --error-exitcode=1 --template='{file}:{line}:{column}: {severity}: {message} [{id}]'
echo "== lint: no findings"
