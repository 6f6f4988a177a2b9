#!/usr/bin/env bash
# Builds the Debian package the way a packager would (an optimised build folder of its own, no
# sanitizers, no tests), unpacks it with dpkg-deb -x and checks the installed tree.
# usage: check_deb.sh SOURCE_DIR WORK_DIR VERSION APP_ID [COMPILER_LAUNCHER]
set -euo pipefail

src="$1"
work="$2"
version="$3"
app_id="$4"
launcher="${5:-}"

build="$work/build"
root="$work/root"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# --- build and package -------------------------------------------------------------------------
started=$(date +%s)
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORQ_SANITIZE=OFF \
      -DNORQ_BUILD_TESTS=OFF -DNORQ_BUILD_BENCH=OFF ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} >/dev/null
cmake --build "$build" -j2 >/dev/null
built=$(date +%s)
rm -f "$build"/*.deb "$build"/*.ddeb
(cd "$build" && cpack -G DEB >/dev/null)
packaged=$(date +%s)

shopt -s nullglob
debs=("$build"/norq-vexter_"$version"-*_*.deb)
ddebs=("$build"/norq-vexter-dbgsym_"$version"-*_*.ddeb)
shopt -u nullglob
if [ "${#debs[@]}" -ne 1 ]; then
  echo "FAIL: expected one norq-vexter_${version}-*_*.deb in $build, found ${#debs[@]}" >&2
  exit 1
fi
deb="${debs[0]}"
[ "${#ddebs[@]}" -eq 1 ] || fail "expected one norq-vexter-dbgsym_${version}-*_*.ddeb, found ${#ddebs[@]}"
echo "build $((built - started)) s, cpack $((packaged - built)) s, $(stat -c %s "$deb") bytes: $(basename "$deb")"

# --- control fields ----------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = norq-vexter ] || fail "Package is '$(field Package)'"
# The program's version and a Debian revision: a package of the release, not a native package.
[[ "$(field Version)" =~ ^$version-[0-9]+$ ]] || fail "Version is '$(field Version)', not $version-N"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = misc ] || fail "Section is '$(field Section)'"
field Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' || fail "Maintainer '$(field Maintainer)' is no name with an address"
description=$(field Description)
[ "$(printf '%s\n' "$description" | head -1)" = "bet builder for Quaddie and Treble tote pools" ] ||
  fail "Description's first line: $(printf '%s\n' "$description" | head -1)"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "Description has no long text"
printf '%s\n' "$description" | awk 'length($0) > 79 { bad = 1 } END { exit bad }' ||
  fail "Description has lines longer than 79 characters"

depends=$(field Depends)
echo "Depends: $depends"
# Computed by dpkg-shlibdeps (versioned, from the programs' libraries), and added for what Qt loads.
for d in 'libqt6widgets6 (>=' 'libqt6gui6 (>=' 'libqt6core6 (>=' 'libc6 (>=' 'libstdc++6 (>=' \
         'libqt6charts6 (>=' qt6-qpa-plugins libqt6svg6 hicolor-icon-theme fonts-liberation; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -qF -- "$d" || fail "Depends lacks $d"
done
printf '%s\n' "$depends" | grep -Eq 'libasan|libubsan' && fail "Depends names a sanitizer runtime"

# --- the files ---------------------------------------------------------------------------------
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
expected="./usr/bin/norq-bet
./usr/bin/norq-vexter
./usr/lib/norq-vexter/norq-charts.so
./usr/share/applications/$app_id.desktop
./usr/share/doc/norq-vexter/changelog.Debian.gz
./usr/share/doc/norq-vexter/copyright
./usr/share/icons/hicolor/scalable/apps/$app_id.svg
./usr/share/lintian/overrides/norq-vexter
./usr/share/man/man1/norq-bet.1.gz
./usr/share/man/man1/norq-vexter.1.gz
./usr/share/metainfo/$app_id.metainfo.xml"
actual=$(cd "$root" && find . -type f -o -type l | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "installed files differ: $(diff <(echo "$expected") <(echo "$actual") | grep '^[<>]' | tr '\n' ' ')"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1; print "FAIL: not owned by root: " $0 > "/dev/stderr" } END { exit bad }' ||
  failures=$((failures + 1))

# The debug information lives in the -dbgsym package, under the programs' build ids.
dbgsym="$work/dbgsym"
rm -rf "$dbgsym"
[ "${#ddebs[@]}" -eq 1 ] && dpkg-deb -x "${ddebs[0]}" "$dbgsym"
for program in norq-vexter norq-bet; do
  binary="$root/usr/bin/$program"
  [ -x "$binary" ] || { fail "$program is not executable"; continue; }
  grep -Eq 'NEEDED.*(asan|ubsan)' <<<"$(readelf -d "$binary")" && fail "$program links a sanitizer runtime"
  # Each listing is read whole first: a grep -q that ends early would make readelf fail on the
  # closed pipe.
  sections=$(readelf -SW "$binary")
  grep -Eq '\.(debug_[a-z]+|symtab) ' <<<"$sections" && fail "$program is not stripped"
  # Hardened as dpkg-buildflags does: PIE, read-only relocations bound at start, fortified calls.
  grep -q 'Type: *DYN' <<<"$(readelf -h "$binary")" || fail "$program is no position-independent executable"
  grep -q GNU_RELRO <<<"$(readelf -lW "$binary")" || fail "$program has no RELRO segment"
  grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$(readelf -d "$binary")" || fail "$program is not linked with -z now"
  imports=$(readelf --dyn-syms -W "$binary")
  grep -q '__[a-z_]*_chk@' <<<"$imports" || fail "$program calls no fortified function"
  grep -q '__stack_chk_fail' <<<"$imports" || fail "$program has no stack protector"
  build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: *//p')
  debug="$dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
  { [ -n "$build_id" ] && grep -q '\.debug_line' <<<"$(readelf -SW "$debug" 2>/dev/null)"; } ||
    fail "the -dbgsym package has no line tables of $program for the error log's call stacks"
  out=$("$binary" --version) || fail "$program --version failed"
  [ "$out" = "NORQ Quaddie Vexter $version" ] || fail "$program --version printed '$out'"
done
# Qt Charts (and the OpenGL libraries it brings) load with the first chart, from the plugin: the
# program itself does not link them, so start-up does not pay for them.
plugin="$root/usr/lib/norq-vexter/norq-charts.so"
grep -qi 'NEEDED.*Charts' <<<"$(readelf -d "$root/usr/bin/norq-vexter")" && fail "norq-vexter links Qt Charts"
grep -q 'NEEDED.*Qt6Charts' <<<"$(readelf -d "$plugin")" || fail "the chart plugin does not link Qt Charts"
grep -Eq '\.(debug_[a-z]+|symtab) ' <<<"$(readelf -SW "$plugin")" && fail "the chart plugin is not stripped"
# Both answer without a display.
grep -q -- --version <<<"$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/norq-vexter" --help)" ||
  fail "norq-vexter --help failed without a display"

# --- what Debian asks of a package --------------------------------------------------------------
# lintian fails the package on any error; warnings it cannot avoid are overridden with a reason.
lintian_out=$(lintian --fail-on error -I --no-tag-display-limit "$deb" 2>&1) || fail "lintian: $lintian_out"
echo "lintian: $(printf '%s\n' "$lintian_out" | grep -c '^E:') errors, $(printf '%s\n' "$lintian_out" | grep -c '^W:') warnings"
printf '%s\n' "$lintian_out" | grep -E '^[EW]:' || true
# Compressed with gzip -9n: no file name and no time stamp in the header.
for gz in $(cd "$root" && find . -name '*.gz'); do
  header=$(od -An -tu1 -N8 "$root/$gz" | tr -s ' ')
  [ "$header" = " 31 139 8 0 0 0 0 0" ] || fail "$gz is not compressed with gzip -n (header$header)"
done
copyright="$root/usr/share/doc/norq-vexter/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not machine-readable"
grep -q '^License: GPL-3.0-or-later$' "$copyright" || fail "the copyright file names no GPL-3.0-or-later"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$src/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL version 3"
fi
# One release date everywhere: the changelog, the AppStream release and both man pages.
release_date=$(zcat "$root/usr/share/doc/norq-vexter/changelog.Debian.gz" | sed -n 's/^ -- .*>  //p')
release_date=$(date -u -d "$release_date" +%F) || fail "the changelog has no date"
for page in norq-bet norq-vexter; do
  page_date=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed -n '1s/^\.TH [^ ]* 1 "\([^"]*\)".*/\1/p')
  [ "$page_date" = "$release_date" ] || fail "$page.1 is dated '$page_date', the release $release_date"
done

# The packaged command works out the worked example.
out=$("$root/usr/bin/norq-bet" --meeting MR --stake 40 "1,3*,5" "2,7*" "4*,8,13" "1*,6") || fail "norq-bet refused the worked example"
[ "$out" = "MR-QL-00015.0-F/3/2,7/4,8,13/1,6/
MR-QL-00015.0-F/1,5/7/4,8,13/1,6/
MR-QL-00005.0-F/1,5/2/4/1,6/
MR-QL-00005.0-F/1,5/2/8,13/1/" ] || fail "norq-bet printed: $out"

# --- desktop file, icon, metainfo -------------------------------------------------------------
desktop="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = norq-vexter ] || fail "desktop Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "$app_id" ] || fail "desktop Icon is '$(entry Icon)', not the id"
entry Categories | grep -q '^Office;' || fail "desktop Categories: '$(entry Categories)'"
[ -n "$(entry Keywords)" ] || fail "desktop file has no Keywords"

icon="$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
python3 - "$icon" <<'EOF' || fail "the icon is no SVG document"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox") else 1)
EOF
cmp -s "$icon" "$src/packaging/appicon.svg" || fail "the installed icon is not the one the program bundles"

metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
python3 - "$metainfo" "$app_id" "$version" "$release_date" <<'EOF' || fail "metainfo fields"
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
app_id, version = sys.argv[2], sys.argv[3]
checks = {
    "id": c.findtext("id") == app_id,
    "launchable": c.findtext("launchable") == app_id + ".desktop",
    "icon": c.findtext("icon") == app_id,
    "release": [r.get("version") for r in c.iter("release")][:1] == [version],
    "release date": [r.get("date") for r in c.iter("release")][:1] == [sys.argv[4]],
    "licence": c.findtext("project_license") == "GPL-3.0-or-later",
    "screenshot caption": bool((c.findtext("screenshots/screenshot/caption") or "").strip()),
    "content rating": c.find("content_rating") is not None,
    "binaries": sorted(b.text for b in c.iter("binary")) == ["norq-bet", "norq-vexter"],
}
bad = [name for name, ok in checks.items() if not ok]
print("metainfo: wrong " + ", ".join(bad) if bad else "metainfo fields ok", file=sys.stderr)
sys.exit(1 if bad else 0)
EOF

# --- man pages -----------------------------------------------------------------------------------
render() { zcat "$root/usr/share/man/man1/$1.1.gz" | groff -man -Tascii -P-cbou 2>/dev/null; }
for program in norq-bet norq-vexter; do
  warnings=$(zcat "$root/usr/share/man/man1/$program.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $program.1: $warnings"
  render "$program" | grep -q "^ *$program - " || fail "the man page of $program has no NAME line"
done
rendered=$(render norq-vexter)
printf '%s\n' "$rendered" | grep -qE -- "^ +--version( |$)" || fail "norq-vexter.1 does not describe --version"
# Every shortcut of the main window's menus is among the keys the page describes.
shortcuts=$(grep -oE '\\t[A-Za-z0-9+]+"' "$src/app/shellmenu.h" | sed 's/^\\t//; s/"$//')
[ -n "$shortcuts" ] || fail "no shortcuts found in app/shellmenu.h"
for key in $shortcuts; do
  printf '%s\n' "$rendered" | awk -v key="$key" '$1 == key { found = 1 } END { exit !found }' ||
    fail "norq-vexter.1 does not describe $key"
done
rendered=$(render norq-bet)
# Every option norq-bet's help (or, without --help, its usage text) names is described.
if help=$("$root/usr/bin/norq-bet" --help 2>/dev/null); then
  options=$(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
else
  usage=$("$root/usr/bin/norq-bet" --help 2>&1 >/dev/null | grep -v 'unknown option' || true)
  options=$(printf '%s\n' "$usage" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
fi
[ -n "$options" ] || fail "no options found in norq-bet's help or usage text"
for option in $options --version; do
  printf '%s\n' "$rendered" | grep -qE -- "^ +$option( |$)" || fail "the man page does not describe $option"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the package and its installed tree are sound"
