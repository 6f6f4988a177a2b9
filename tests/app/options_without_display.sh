#!/usr/bin/env bash
# norq-vexter --help and --version answer without a display: they print, end with 0 and leave no
# error log behind.
# usage: options_without_display.sh PROGRAM
set -euo pipefail

program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
for option in --help --version; do
  if ! out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$option" 2>"$work/err"); then
    echo "FAIL: $option ended with an error: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
  [ -n "$out" ] || { echo "FAIL: $option printed nothing" >&2; failures=$((failures + 1)); }
  [ ! -e QXERROR.LOG ] || { echo "FAIL: $option wrote QXERROR.LOG" >&2; failures=$((failures + 1)); rm -f QXERROR.LOG; }
done
# The help names both options.
help=$(env -u DISPLAY "$program" --help 2>/dev/null || true)
for option in --help --version; do
  printf '%s\n' "$help" | grep -q -- "$option" || { echo "FAIL: --help does not name $option" >&2; failures=$((failures + 1)); }
done
exit "$failures"
