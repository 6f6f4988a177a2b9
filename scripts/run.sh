#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Without a display it shows the program
# at work instead (scripts/demo.sh): on a virtual display it works the README's example bet in a bet
# builder window by keys, prints the bet's lines and saves a screenshot of the window.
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

screenshot="$PWD/build/norq-vexter-betbuilder.png"
echo "No display: running norq-vexter on a virtual display (Xvfb), where a bet builder window works the"
echo "example bet norq-bet --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6 by keys: marked, forecast,"
echo "the \$40 row taken, calculated and copied with Copy TAB Bets. Its lines:"
rm -f "$screenshot"
if timeout 300 bash scripts/demo.sh "$PWD/$program" "$screenshot" && [ -s "$screenshot" ]; then
  echo "Screenshot of the bet builder saved to $screenshot"
else
  echo "The program could not be shown at work on the virtual display." >&2
  exit 1
fi
