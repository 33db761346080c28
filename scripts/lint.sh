#!/usr/bin/env bash
# Static analysis over a build's compile database (scripts/test.sh makes both): clang-tidy with the
# checks in .clang-tidy, then cppcheck. Any finding of either fails the script. Only the project's own
# sources are read: no generated moc/uic/rcc files, no system or googletest headers.
# Given the Linux build (build/release) it reads every file of that build; given the Windows build
# (build/windows) it reads the files only that build has, the *_win.cpp files, as the Windows compiler
# sees them.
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
project="^$root/(app|cli|core|monitors|tools|tests|bench)/"
# The build's database without its precompiled headers, which clang cannot read (scripts/lint-db.py).
db=$(python3 scripts/lint-db.py "$dir")
if grep -qs '^set(CMAKE_SYSTEM_NAME "Windows")$' "$dir"/CMakeFiles/*/CMakeSystem.cmake; then
  system=windows
  files="$project.*_win\.cpp$"
  tidy_target=(--target x86_64-w64-mingw32)
  cppcheck_system=(--platform=win64 --library=windows --file-filter='*_win.cpp')
else
  system=linux
  files="$project.*\.cpp$"
  tidy_target=()
  cppcheck_system=(--platform=unix64 --library=posix
                   --file-filter='app/*' --file-filter='cli/*' --file-filter='core/*' --file-filter='monitors/*'
                   --file-filter='tools/*' --file-filter='tests/*' --file-filter='bench/*')
fi

echo "== clang-tidy ($dir)"
# The records' keys themselves: the same on every machine, changed by what changes the analysis; and
# the documents' link check (scripts/check-docs.py), whose test lies beside.
python3 -m unittest discover -s scripts/tests

# .clang-tidy holds the checks and makes every finding an error. Files found clean are remembered by
# the content they were analysed in (scripts/tidy-cache.py), in scripts/tidy-clean/ for every clone and
# in the machine's cache, so a run analyses only what changed since. The run rewrites the file of
# scripts/tidy-clean/ when something changed: commit it with the change.
python3 scripts/tidy-cache.py "$db" "$files" "$project" --jobs "$jobs" --records "scripts/tidy-clean/$system.txt" \
  "${tidy_target[@]}"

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
cppcheck --project="$db/compile_commands.json" -j "$jobs" "${cppcheck_system[@]}" \
  --enable=warning,style,performance,portability --suppress=useStlAlgorithm \
  --library=qt --library=scripts/cppcheck/googletest.cfg --library=googletest --inline-suppr --quiet \
  --error-exitcode=1 --template='{file}:{line}:{column}: {severity}: {message} [{id}]'
echo "== lint: no findings"
