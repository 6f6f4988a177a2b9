#!/usr/bin/env bash
# The fewest products of a structure over legs of every grade, settled by a SAT solver (Debian's
# cadical), given a partition into COUNT products. First, from the fewest products the cells could
# need up, it asks for a partition among the products that so few could hold (structure_bench
# --slack-clauses): each refutation raises the bound, and the first partition found is the fewest.
# Should a question run out of time, it then asks from COUNT down for one product fewer each time
# (--partition-clauses) until refuted. Prints each partition found as a row of
# engine/structureknown.cpp's table of partitions (not yet marked the fewest), then the minimum
# proven or the counts left unsettled.
#
#   bench/structure_sat.sh <structure_bench> <legs> <count> <structure> [seconds per question]
#                          [a count known to be needed, to start from]
set -euo pipefail
bench=$1 legs=$2 count=$3 structure=$4 seconds=${5:-600} least=${6:-1}
command -v cadical >/dev/null || {
    echo "structure_sat.sh: needs Debian's cadical (apt-get install cadical)" >&2
    exit 2
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Asks the solver; its exit status is 10 for a partition, 20 for a refutation, else out of time.
ask() {
    "$bench" "--$1-clauses" "$legs" "$2" "$structure" >"$work/clauses"
    local status=0
    timeout "$seconds" cadical -q "$work/clauses" >"$work/answer" || status=$?
    return "$status"
}

while ((least < count)); do
    status=0
    ask slack "$least" || status=$?
    case $status in
    10)
        "$bench" --slack-row "$legs" "$least" "$structure" <"$work/answer"
        echo "// $structure: minimum $least, $((least - 1)) refuted: the row of $least products is the fewest"
        exit 0
        ;;
    20) least=$((least + 1)) ;;
    *) break ;;
    esac
done
while ((count > least)); do
    try=$((count - 1))
    status=0
    ask partition "$try" || status=$?
    case $status in
    10)
        "$bench" --sat-row "$legs" "$try" "$structure" <"$work/answer"
        count=$try
        ;;
    20) break ;;
    *)
        echo "// $structure: $count products, $least to $try unsettled after $seconds s"
        exit 0
        ;;
    esac
done
echo "// $structure: minimum $count, $((count - 1)) refuted: the row of $count products is the fewest"
