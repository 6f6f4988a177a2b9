#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORQ_BUILD_TESTS=OFF >/dev/null
cmake --build build
# Until the desktop window is built, show the command-line front end on a worked example.
./build/cli/norq-bet --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6
