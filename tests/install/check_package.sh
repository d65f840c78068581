#!/usr/bin/env bash
# check_package.sh: builds the Debian package from a build tree into a temporary folder and checks it with lintian and dpkg-deb.
#
# Usage: check_package.sh <build dir> <source dir>. Any lintian error fails;
# warnings are printed. Nothing is installed.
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
if grep -q '^E:' <<< "$report"; then fail "lintian reports errors"; fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*//; s/ //g')
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libsdl2-2.0-0 libfluidsynth3 libasound2 \
              qt6-qpa-plugins sf2-soundfont-gm fonts-liberation; do
  grep -qxF "$needed" <<< "$names" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/wirangga ./usr/lib/games/wirangga/wirangga ./usr/lib/games/wirangga/Music \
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

if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes: all checks passed"
