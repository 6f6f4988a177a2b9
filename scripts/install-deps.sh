#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, in one of four modes:
#   build     what building and running the program needs (scripts/run.sh)
#   headless  build, plus a virtual display to run the program where there is no display (scripts/run.sh)
#   test      build, plus every tool the tests and the lint gate use, and the de_DE.UTF-8 test
#             locale (scripts/test.sh)
#   lint      build, plus the formatter and the linter (scripts/lint.sh)
# Idempotent: installs only what is missing and changes nothing else on the system, except that the
# test mode generates the de_DE.UTF-8 locale when it is not there yet.
set -euo pipefail

mode="${1:-build}"

# Building and running: compiler and build tools, Qt 6 Widgets with its platform plugins, Qt Charts
# (whose CMake package needs Qt's OpenGL one, which Debian does not pull in), the libraries the
# program and norq-bet are built with (SQLite for the bet book among them), the SVG plugins that
# draw the application icon and the font the windows are laid out for.
build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6widgets6 libqt6svg6 libgl-dev libx11-dev
  qt6-charts-dev libqt6opengl6-dev
  libboost-stacktrace-dev libcli11-dev nlohmann-json3-dev libsqlite3-dev
  fonts-liberation fontconfig
)

# Running without a display: a virtual X server, and the tools that type into the program, read its
# clipboard and grab its window (scripts/demo.sh).
headless_packages=(
  xvfb xauth xdotool xclip imagemagick
)

# Tests only: unit and benchmark frameworks, X11 end-to-end tools, the window manager and the
# accessibility bus for the desktop tests, packaging and its validators (lintian among them).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils imagemagick locales
  openbox python3-pyatspi at-spi2-core dbus dbus-x11
  dpkg-dev desktop-file-utils appstream groff-base sqlite3 lintian
)

# The lint gate: formatting and linting, and Python for the script that runs clang-tidy.
lint_packages=(
  clang-format clang-tidy python3
)

case "$mode" in
  build) packages=("${build_packages[@]}") ;;
  headless) packages=("${build_packages[@]}" "${headless_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}" "${lint_packages[@]}") ;;
  lint) packages=("${build_packages[@]}" "${lint_packages[@]}") ;;
  *)
    echo "usage: $0 [build|headless|test|lint]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests check that output does not follow the user's locale. localedef adds the locale to the
# system's locale archive without editing /etc/locale.gen.
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "the de_DE.UTF-8 locale is missing (run as root to generate it)" >&2
    exit 1
  fi
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
