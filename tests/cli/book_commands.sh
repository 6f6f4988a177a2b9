#!/bin/sh
# norq-bet and the bet book as a shell sees them: recording, listing, settling and voiding, and
# books it must refuse without touching them.
# usage: book_commands.sh PATH-TO-NORQ-BET
bet="$1"
failed=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
book="$dir/bets.sqlite"
fail() { echo "FAIL: $*"; failed=1; }
legs="1,3*,5 2,7* 4*,8,13 1*,6"
# expect CODE DESCRIPTION ARGS...: runs norq-bet, standard error to $dir/err.
expect() {
    code=$1 what=$2
    shift 2
    "$bet" "$@" >/dev/null 2>"$dir/err"
    got=$?
    [ "$got" -eq "$code" ] || { fail "$what: exit code $got, wanted $code"; cat "$dir/err"; }
}

# Recording leaves standard output as it was and says the id on standard error.
# shellcheck disable=SC2086
"$bet" --meeting MR --stake 40 $legs >"$dir/plain" || fail "plain bet"
# shellcheck disable=SC2086
"$bet" --record --book "$book" --meeting MR --stake 40 $legs >"$dir/out" 2>"$dir/err" || fail "record"
cmp -s "$dir/plain" "$dir/out" || fail "recording changed standard output"
[ "$(cat "$dir/err")" = "norq-bet: recorded as bet 1" ] || fail "record message: $(cat "$dir/err")"
# NORQ_BOOK names the book as --book does; JSON carries the id.
# shellcheck disable=SC2086
NORQ_BOOK="$book" "$bet" --record --format json --meeting MR --stake 40 $legs >"$dir/json" 2>/dev/null
tr -d ' \n' <"$dir/json" | grep -q '"book":{"id":2}}$' || fail "JSON without the book id"
# shellcheck disable=SC2086
"$bet" --record --book "$book" --forecast $legs 2>/dev/null
[ $? -eq 2 ] || fail "--record without --stake"

# Settling takes the return from the tickets: ticket 1 ($15 on 12 combinations) holds 3/7/4/1 and
# pays 125% of the $100 dividend.
"$bet" --book "$book" book settle 1 --result 3/7/4/1 --dividend 90 >"$dir/out" || fail "settle"
"$bet" --book "$book" book void 2 >/dev/null || fail "void"
# A settled bet is settled again or voided only with --force.
expect 1 "settle a settled bet" --book "$book" book settle 1 --result 3/7/4/1 --dividend '$100'
[ "$(cat "$dir/err")" = 'norq-bet: bet 1 is settled with a return of $112.50: give --force to settle it again' ] ||
    fail "settle again: $(cat "$dir/err")"
expect 1 "void a settled bet" --book "$book" book void 1
[ "$(cat "$dir/err")" = 'norq-bet: bet 1 is settled with a return of $112.50: give --force to void it' ] ||
    fail "void settled: $(cat "$dir/err")"
expect 0 "settle again with --force" --book "$book" book settle 1 --result 3/7/4/1 --dividend '$100' --force
# Dividends with two decimals, then the note and the chance, unknown without a card.
command -v sqlite3 >/dev/null && sqlite3 "$book" "UPDATE bets SET note = 'tip, \"MR\"' WHERE id = 1"
"$bet" --book "$book" book list --format csv >"$dir/csv" || fail "list"
printf 'id,time,tote,meeting,bet,structure,legs,tickets,combinations,stake,status,result,dividend,return,profit,note,chance,scratched\r\n' >"$dir/header"
head -n 1 "$dir/csv" | cmp -s - "$dir/header" || fail "CSV header"
[ "$(wc -l <"$dir/csv")" -eq 2 ] || fail "a void bet was listed"
tail -n 1 "$dir/csv" | grep -q ',NSW,MR,Quaddie,Vexter,"1,3\*,5/2,7\*/4\*,8,13/1\*,6",4,32,40.00,settled,3/7/4/1,100.00,125.00,85.00,.*,'"$(printf '\r')"'$' ||
    fail "CSV row: $(tail -n 1 "$dir/csv")"
"$bet" --book "$book" book list --all --format json >"$dir/json"
[ "$(grep -c '"status"' "$dir/json")" -eq 2 ] || fail "--all"
tr -d ' \n' <"$dir/json" | grep -q '"dividend":100,"return":125,"profit":85,"note":".*","chance":null,"scratched":""}' || fail "JSON: $(cat "$dir/json")"
tr -d ' \n' <"$dir/json" | grep -q '"note":"","chance":null,"scratched":null}' || fail "JSON of a void bet: $(cat "$dir/json")"

# Runners scratched after the bet: 7 scratched for 2 in leg 2 makes ticket 1 (3/2,7/4,8,13/1,6) hold
# 2 twice. The book keeps the substitution with the result; a void bet is no longer listed.
# shellcheck disable=SC2086
"$bet" --record --book "$book" --meeting MR --stake 40 $legs >/dev/null 2>&1 || fail "record bet 3"
expect 2 "scratched without a substitute" --book "$book" book settle 3 --result 3/2/4/1 --dividend 100 --scratched 2:7
[ "$(cat "$dir/err")" = 'norq-bet: leg 2 runner 7 is scratched and its substitute is unknown (give --substitute 2:R)' ] ||
    fail "unknown substitute: $(cat "$dir/err")"
"$bet" --book "$book" book settle 3 --result 3/2/4/1 --dividend 100 --scratched 2:7 --substitute 2:2 >"$dir/out" ||
    fail "settle with a scratching"
[ "$(cat "$dir/out")" = 'bet 3 settled: return $250.00, profit $210.00' ] || fail "scratched return: $(cat "$dir/out")"
"$bet" --book "$book" book list --format csv | sed -n 2p | grep -q ',3/2/4/1,100.00,250.00,210.00,,,2:7>2'"$(printf '\r')"'$' ||
    fail "scratched column: $("$bet" --book "$book" book list --format csv | sed -n 2p)"
"$bet" --book "$book" book list --format json | tr -d ' \n' | grep -q '"note":"","chance":null,"scratched":"2:7>2"},{' ||
    fail "scratched in JSON"
"$bet" --book "$book" book void 3 --force >/dev/null || fail "void bet 3"

# Refusals: an unknown bet, a result or dividend that is not one.
expect 1 "unknown bet" --book "$book" book void 99
expect 1 "settle a void bet" --book "$book" book settle 2 --result 3/7/4/1 --dividend 100 --force
expect 2 "bad result" --book "$book" book settle 1 --result 3/7 --dividend 100
expect 2 "bad dividend" --book "$book" book settle 1 --result 3/7/4/1 --dividend -5
expect 2 "thousands separator" --book "$book" book settle 1 --result 3/7/4/1 --dividend 1,234.50 --force
expect 2 "bad id" --book "$book" book void one

# A damaged book is refused with the reason and left byte for byte.
head -c 4096 /dev/urandom >"$dir/damaged.sqlite"
cp "$dir/damaged.sqlite" "$dir/before"
expect 1 "damaged book" --book "$dir/damaged.sqlite" book list
grep -q 'damaged' "$dir/err" || fail "damaged: $(cat "$dir/err")"
# shellcheck disable=SC2086
expect 1 "record into a damaged book" --record --book "$dir/damaged.sqlite" --meeting MR --stake 40 $legs
cmp -s "$dir/damaged.sqlite" "$dir/before" || fail "the damaged book was written"

# A folder that does not exist is refused, not made.
expect 1 "missing folder" --book "$dir/nowhere/bets.sqlite" book list
[ -e "$dir/nowhere" ] && fail "the missing folder was made"

# A book that cannot be written is listed, and nothing is made beside it: as another user for a
# write-protected book, and on a read-only mount. Both need root to set up.
if [ "$(id -u)" -eq 0 ]; then
    ro="$dir/ro"
    mkdir "$ro" && cp "$book" "$ro/bets.sqlite" && chmod 755 "$dir" && chmod 777 "$ro" &&
        chmod 444 "$ro/bets.sqlite"
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$bet" --book "$ro/bets.sqlite" book list >"$dir/out" 2>"$dir/err" ||
        fail "list a write-protected book: $(cat "$dir/err")"
    [ "$(wc -l <"$dir/out")" -eq 2 ] || fail "write-protected book: $(cat "$dir/out")"
    [ "$(ls "$ro")" = "bets.sqlite" ] || fail "files made beside a write-protected book: $(ls "$ro")"
    # A book of the version before the scratched column is listed as it is.
    if command -v sqlite3 >/dev/null; then
        chmod 644 "$ro/bets.sqlite"
        sqlite3 "$ro/bets.sqlite" "ALTER TABLE bets DROP COLUMN scratched; PRAGMA user_version = 1" &&
            chmod 444 "$ro/bets.sqlite"
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$bet" --book "$ro/bets.sqlite" book list >"$dir/out" 2>"$dir/err" ||
            fail "list an earlier write-protected book: $(cat "$dir/err")"
        [ "$(wc -l <"$dir/out")" -eq 2 ] || fail "earlier write-protected book: $(cat "$dir/out")"
        [ "$(ls "$ro")" = "bets.sqlite" ] || fail "files made beside an earlier book: $(ls "$ro")"
    fi
    if mount -t tmpfs -o size=1m tmpfs "$ro" 2>/dev/null; then
        cp "$book" "$ro/bets.sqlite" && mount -o remount,ro "$ro" &&
            expect 0 "list on a read-only mount" --book "$ro/bets.sqlite" book list
        umount "$ro"
    fi
fi

# A locked book: wait for the busy timeout, then give up.
if command -v sqlite3 >/dev/null; then
    { echo "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE bets SET note = '';"; sleep 7; } |
        sqlite3 "$book" &
    holder=$!
    sleep 1
    start=$(date +%s)
    expect 1 "locked book" --book "$book" book list
    [ $(($(date +%s) - start)) -ge 4 ] || fail "the locked book was not waited for"
    grep -q 'locked' "$dir/err" || fail "locked: $(cat "$dir/err")"
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
fi

exit $failed
