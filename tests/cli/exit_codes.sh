#!/bin/sh
# norq-bet as a shell sees it: exit codes, standard output and standard error.
# usage: exit_codes.sh PATH-TO-NORQ-BET
bet="$1"
failed=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# expect CODE DESCRIPTION -- ARGS...: runs norq-bet, stdout to $out unless REDIRECT is set.
expect() {
    code=$1 what=$2
    shift 3
    if [ -n "$REDIRECT" ]; then
        "$bet" "$@" >"$REDIRECT" 2>"$err"
    else
        "$bet" "$@" >"$out" 2>"$err"
    fi
    got=$?
    if [ "$got" -ne "$code" ]; then
        echo "FAIL: $what: exit code $got, wanted $code"; cat "$err"; failed=1
    fi
}

expect 0 "stake" -- --meeting MR --stake 40 1,3*,5 2,7* 4*,8,13 1*,6
[ "$(head -n 1 "$out")" = "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/" ] || { echo "FAIL: stake output"; failed=1; }
[ -s "$err" ] && { echo "FAIL: stake wrote to standard error"; failed=1; }
expect 0 "help" -- --help
grep -q '^examples:' "$out" || { echo "FAIL: help without examples"; failed=1; }
expect 0 "version" -- --version
grep -q '^NORQ Quaddie Vexter [0-9]' "$out" || { echo "FAIL: version line"; failed=1; }
expect 1 "refused" -- --stake 40 1,3*,5 2,7* 4*,8,13 1*,6
[ "$(cat "$err")" = "norq-bet: PLEASE SELECT MEETING" ] || { echo "FAIL: refusal text"; failed=1; }
expect 2 "malformed" -- --stake 40 1,3*,5
expect 0 "warnings" -- --meeting MR --stake 3 1*,2,3,4,5,6,7,8 1*,2 1*,2,3 1*,2
[ "$(wc -l <"$out")" -eq 4 ] || { echo "FAIL: warnings changed the output"; failed=1; }
[ "$(sed -n 1p "$err")" = 'warning: ticket 1 rounds to $0 and is not a bet' ] || { echo "FAIL: warning"; failed=1; }

# Output that cannot be written: a full device, a closed standard output.
if [ -w /dev/full ]; then
    REDIRECT=/dev/full expect 3 "stake to /dev/full" -- --stake 40 --meeting MR 1,3*,5 2,7* 4*,8,13 1*,6
    grep -q '^norq-bet: standard output could not be written: ' "$err" || { echo "FAIL: reason"; cat "$err"; failed=1; }
    [ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: more than one line of reason"; failed=1; }
    REDIRECT=/dev/full expect 3 "forecast to /dev/full" -- --forecast 1,3*,5 2,7* 4*,8,13 1*,6
    REDIRECT=/dev/full expect 3 "help to /dev/full" -- --help
fi
"$bet" --version >&- 2>"$err"
[ $? -eq 3 ] || { echo "FAIL: closed standard output"; failed=1; }

[ "$failed" -eq 0 ] && echo "all exit codes as documented"
exit "$failed"
