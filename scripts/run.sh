#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a display it runs the program
# on a virtual display, saves a screenshot of the shell window and ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ]; then
  bash scripts/install-deps.sh build
else
  bash scripts/install-deps.sh headless
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORQ_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build -j2
program=build/app/norq-vexter

if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

screenshot="$PWD/build/norq-vexter-shell.png"
echo "No display: running norq-vexter on a virtual display (Xvfb); the screenshot goes to $screenshot"
rm -f "$screenshot"
export NORQ_PROGRAM="$PWD/$program" NORQ_SCREENSHOT="$screenshot"
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c '
  "$NORQ_PROGRAM" &
  pid=$!
  # Wait for the shell window to be mapped (up to 30 s), then give it a moment to paint.
  for _ in $(seq 1 60); do
    if xdotool search --onlyvisible --name "^NORQ Quaddie Vexter$" >/dev/null 2>&1; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  sleep 1
  import -window root "$NORQ_SCREENSHOT" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' || true

if [ -s "$screenshot" ]; then
  echo "Screenshot of the shell window saved to $screenshot"
else
  echo "The program ran on the virtual display, but no screenshot could be taken." >&2
fi
