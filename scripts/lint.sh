#!/usr/bin/env bash
# Format and lint gate over the project's C++ sources (the files git knows under app, bench, book,
# base, cli, diag, engine, tests and ui):
#   1. clang-format --dry-run --Werror with the repository's .clang-format;
#   2. clang-tidy with the check list in .clang-tidy, every finding an error, on each source file,
#      with the compile commands of a build configured in build-lint/ (only its generated moc files
#      are built, nothing is compiled). A file found clean is not checked again until it, a project
#      header it includes, its compile command or the check list changes (scripts/lint_tidy.py).
# Installs what it needs when it is missing (scripts/install-deps.sh lint). Exits non-zero on any
# finding.
# Usage: bash scripts/lint.sh [FILE...]   (files limit both checks to those sources)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# cmake, ninja and Qt to configure the build tree below, clang-format, clang-tidy and python3.
bash scripts/install-deps.sh lint

dirs=(app base bench book cli diag engine tests ui)
if (($# > 0)); then
  mapfile -t sources < <(printf '%s\n' "$@" | grep -E '\.(cpp|h)$' || true)
else
  mapfile -t sources < <(git ls-files -- "${dirs[@]/%//*.cpp}" "${dirs[@]/%//*.h}")
fi
if ((${#sources[@]} == 0)); then
  echo "lint: no C++ sources given"
  exit 0
fi

status=0

echo "lint: clang-format over ${#sources[@]} files"
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "lint: clang-format differences (fix with: clang-format -i FILES)" >&2
  status=1
fi

# A build tree for the compile commands and the moc files the sources include.
build=build-lint
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORQ_BUILD_BENCH=ON >/dev/null
# Only the moc step of each target, run directly: its build target would first build the
# libraries the target links.
find "$build" -path '*_autogen.dir/AutogenInfo.json' -print0 |
  xargs -0 -r -P 2 -I{} cmake -E cmake_autogen {} Debug

mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '\.cpp$' || true)
if ((${#units[@]} > 0)); then
  python3 scripts/lint_tidy.py "$build" "${LINT_JOBS:-2}" "^${root}/($(IFS='|'; echo "${dirs[*]}"))/" \
          "${units[@]}" || status=1
fi

((status == 0)) && echo "lint: clean"
exit "$status"
