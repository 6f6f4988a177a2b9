#!/usr/bin/env bash
# The fewest products of a structure over legs of every grade, settled by a SAT solver (Debian's
# cadical): from a partition into COUNT products, asks for one product fewer until the solver refutes
# it or runs out of time. Prints each partition found as a row of engine/structureknown.cpp's
# table of partitions (not yet marked the fewest), then the minimum proven or the count left
# unsettled.
#
#   bench/structure_sat.sh <structure_bench> <legs> <count> <structure> [seconds per question]
set -euo pipefail
bench=$1 legs=$2 count=$3 structure=$4 seconds=${5:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while ((count > 1)); do
    try=$((count - 1))
    "$bench" --partition-clauses "$legs" "$try" "$structure" >"$work/clauses"
    status=0
    timeout "$seconds" cadical -q "$work/clauses" >"$work/answer" || status=$?
    case $status in
    10)
        "$bench" --sat-row "$legs" "$try" "$structure" <"$work/answer"
        count=$try
        ;;
    20)
        echo "// $structure: minimum $count, $try refuted: the row of $count products is the fewest"
        exit 0
        ;;
    *)
        echo "// $structure: $count products, $try unsettled after $seconds s"
        exit 0
        ;;
    esac
done
echo "// $structure: minimum $count"
