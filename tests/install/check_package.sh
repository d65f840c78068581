#!/usr/bin/env bash
# check_package.sh: builds the Debian package from a build tree into a temporary folder and checks it with lintian and dpkg-deb.
#
# Usage: check_package.sh <build dir> <source dir>. Any lintian error or
# warning fails. Nothing is installed.
set -uo pipefail
build=$1
source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

deb=$("$source/packaging/make-deb" "$build" "$out") || { echo "FAIL: make-deb"; exit 1; }
[ -f "$deb" ] || { echo "FAIL: no package written"; exit 1; }
case "$(basename "$deb")" in
  wirangga_1.0_"$(dpkg --print-architecture)".deb) ;;
  *) fail "the package is named $(basename "$deb")" ;;
esac

report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
[ -z "$report" ] || echo "$report"
if grep -qE '^(E|W):' <<< "$report"; then fail "lintian reports errors or warnings"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
# A library by the name it has on every release: Debian 13 renamed some for
# their 64-bit times (libasound2t64), and such a name is the same library.
names=$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*//; s/ //g; s/t64$//')
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libsdl2-2.0-0 libfluidsynth3 libasound2 \
              qt6-qpa-plugins sf2-soundfont-gm fonts-liberation; do
  grep -qxF "$needed" <<< "$names" || fail "Depends lacks $needed: $depends"
done
# The sound libraries are read off the sound module by dpkg-shlibdeps, which
# writes each once with the lowest version the module needs; a name given by
# hand would come without a version, or twice.
alternatives=$(sed 's/, */\n/g' <<< "$depends")
for library in libsdl2-2.0-0 libfluidsynth3 libasound2; do
  [ "$(grep -cE "(^| )$library(t64)?( |$)" <<< "$alternatives")" = 1 ] || fail "Depends names $library other than once: $depends"
  grep -qxE "$library(t64)? \(>= [^)]+\)" <<< "$alternatives" || fail "Depends has $library without the version dpkg-shlibdeps gives: $depends"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', not qt6-wayland"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/wirangga ./usr/lib/games/wirangga/wirangga ./usr/lib/games/wirangga/Music \
            ./usr/lib/games/wirangga/libwirangga-audio.so \
            ./usr/share/games/wirangga/Music/Music1.mid ./usr/share/games/wirangga/Music/Music4.mid \
            ./usr/share/applications/id.kampunggong.Wirangga.desktop \
            ./usr/share/metainfo/id.kampunggong.Wirangga.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/id.kampunggong.Wirangga.png \
            ./usr/share/icons/hicolor/256x256/apps/id.kampunggong.Wirangga.png \
            ./usr/share/man/man6/wirangga.6.gz ./usr/share/doc/wirangga/copyright \
            ./usr/share/doc/wirangga/changelog.gz; do
  grep -qxF "$path" <<< "$contents" || fail "the package lacks $path"
done
# The entry in the package starts the launcher the package installs.
exec_line=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/id.kampunggong.Wirangga.desktop |
            sed -n 's/^Exec=//p')
[ "$exec_line" = /usr/games/wirangga ] || fail "the packaged entry starts '$exec_line'"

# The program and the sound module as Debian ships its own: stripped, and
# without the compiler's notes.
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
for elf in usr/lib/games/wirangga/wirangga usr/lib/games/wirangga/libwirangga-audio.so; do
  [ -f "$unpacked/$elf" ] || continue
  sections=$(readelf -SW "$unpacked/$elf" 2> /dev/null)
  for section in .comment .symtab .debug_info; do
    if grep -qF " $section " <<< "$sections"; then fail "$elf keeps its $section section"; fi
  done
done

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes: all checks passed"
