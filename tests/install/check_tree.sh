#!/usr/bin/env bash
# check_tree.sh: installs a build into a temporary DESTDIR under an unusual prefix and checks what a desktop needs.
#
# Usage: check_tree.sh <build dir>. The desktop entry and the metadata must
# pass their validators without a word, every icon size must be there under
# the name the entry gives, the links must be relative and lead to the
# program and the tunes, and the manual page must render without warnings.
set -uo pipefail
build=$1
prefix=/opt/wirangga-check
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! DESTDIR=$dest cmake --install "$build" --prefix "$prefix" > "$dest.log" 2>&1; then
  cat "$dest.log"
  rm -f "$dest.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$dest.log"
root=$dest$prefix
id=id.kampunggong.Wirangga
desktop=$root/share/applications/$id.desktop
metainfo=$root/share/metainfo/$id.metainfo.xml

# --- the desktop entry and the metadata ---------------------------------
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metadata $metainfo"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate failed: $out"
if grep -qE '^(E|W):' <<< "$out"; then fail "appstreamcli validate: $out"; fi

key() { sed -n "s/^$1=//p" "$desktop" | head -1; }
exec_line=$(key Exec)
[ "$exec_line" = "$prefix/games/wirangga" ] || fail "Exec is '$exec_line', not the installed launcher"
[ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)', not $id"
[ "$(key Categories)" = "Game;BoardGame;" ] || fail "Categories is '$(key Categories)'"
[ -n "$(key StartupWMClass)" ] || fail "no StartupWMClass"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata launches no $id.desktop"
grep -q "<binary>$(basename "$exec_line")</binary>" "$metainfo" || fail "the metadata does not provide the launcher"

# --- the icons, one per size, named as the entry says ----------------------
for size in 16 22 24 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$(key Icon).png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  got=$(identify -format '%m %wx%h' "$icon" 2>/dev/null)
  [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is '$got'"
done
# The desktop's 32-pixel icon is the window's own 16-colour icon.
cmp -s "$root/share/icons/hicolor/32x32/apps/$id.png" "$build/assets/pictures/icon.png" ||
  fail "the 32x32 icon is not the window icon"
extra=$(find "$root/share/icons" -type f | grep -v "/apps/$id.png$")
[ -z "$extra" ] || fail "icons not named for the entry: $extra"

# --- the program, its tunes and the two relative links ---------------------
program=$root/lib/games/wirangga/wirangga
[ -x "$program" ] && [ ! -L "$program" ] || fail "no program in lib/games/wirangga"
for link in "$root/games/wirangga" "$root/lib/games/wirangga/Music"; do
  target=$(readlink "$link") || { fail "$link is not a link"; continue; }
  [ "${target#/}" = "$target" ] || fail "$link points absolutely to $target"
done
[ "$(readlink -f "$root/games/wirangga")" = "$(readlink -f "$program")" ] || fail "the launcher does not lead to the program"
# The sound module sits beside the program, which opens it at run time: the
# module links SDL2, FluidSynth and ALSA, and the program none of them.
module=$root/lib/games/wirangga/libwirangga-audio.so
if [ -f "$module" ] && [ ! -L "$module" ]; then
  [ "$(readelf -hW "$module" 2> /dev/null | awk '$1 == "Type:" { print $2 }')" = DYN ] || fail "$module is no shared object"
  needed_by() { readelf -dW "$1" 2> /dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
  module_needs=$(needed_by "$module")
  program_needs=$(needed_by "$program")
  for library in libSDL2 libfluidsynth libasound; do
    grep -q "^$library[-.]" <<< "$module_needs" || fail "the sound module does not link $library: $(paste -sd' ' <<< "$module_needs")"
    if grep -q "^$library[-.]" <<< "$program_needs"; then fail "the program links $library itself"; fi
  done
else
  fail "no sound module libwirangga-audio.so beside the program"
fi
for n in 1 2 3 4; do
  tune=$root/lib/games/wirangga/Music/Music$n.mid
  [ -f "$tune" ] || fail "no Music$n.mid beside the program"
  [ "$(head -c 4 "$tune" 2>/dev/null)" = "MThd" ] || fail "Music$n.mid is no Standard MIDI File"
  [ "$(readlink -f "$tune")" = "$(readlink -f "$root/share/games/wirangga/Music/Music$n.mid")" ] ||
    fail "Music$n.mid is not the one in share/games/wirangga"
done

# --- the manual page ------------------------------------------------------
page=$root/share/man/man6/wirangga.6
if [ -f "$page" ]; then
  out=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$out" ] || fail "groff warns: $out"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION KEYS MENUS FILES; do
    grep -q "^$section" <<< "$text" || fail "the manual page has no $section section"
  done
  for tune in Music1.mid Music4.mid; do
    grep -q "$tune" <<< "$text" || fail "the manual page does not name $tune"
  done
else
  fail "no manual page wirangga(6)"
fi

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed tree under $prefix: all checks passed"
