#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (unit, GUI offscreen, end-to-end under Xvfb) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
# ccache, where it is installed, also serves the package test's build (tests/packaging).
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
      -DNORQ_SANITIZE=ON -DNORQ_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build build-test -j2
cd build-test
ctest --output-on-failure --timeout 600 -j2
