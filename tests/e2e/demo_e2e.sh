#!/usr/bin/env bash
# What the start command shows where there is no display (scripts/demo.sh): it prints the worked
# example's lines, the same as norq-bet writes for that bet, and saves a picture of the bet builder.
#   demo_e2e.sh <norq-vexter> <norq-bet>
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

bash "$(dirname "$0")/../../scripts/demo.sh" "$1" "$dir/betbuilder.png" >"$dir/lines"
expected=$("$2" --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6)
if [ "$(cat "$dir/lines")" != "$expected" ]; then
    echo "FAIL: the demo printed" >&2
    cat "$dir/lines" >&2
    exit 1
fi
# The menu bar and the whole bet builder window: a picture of some hundreds of pixels each way.
read -r width height < <(identify -format '%w %h\n' "$dir/betbuilder.png")
if [ "$width" -lt 500 ] || [ "$height" -lt 400 ]; then
    echo "FAIL: the picture is ${width}x$height" >&2
    exit 1
fi
echo "PASS: the demo printed norq-bet's four lines and saved a ${width}x$height picture"
