#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the
# installed program from there, away from the source tree.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/pkg/kelvoran_*_amd64.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | tee "$tmp/depends"
grep -q libsdl2 "$tmp/depends"
grep -q libpng "$tmp/depends"
dpkg -x "$deb" "$tmp/root"
root=$tmp/root/usr
for f in bin/kelvoran share/kelvoran/World.Fil share/kelvoran/Kelvoran.pic \
         share/man/man1/kelvoran.1 share/applications/kelvoran.desktop \
         share/doc/kelvoran/LICENSE share/doc/kelvoran/LICENSES.md \
         share/icons/hicolor/48x48/apps/kelvoran.png \
         share/icons/hicolor/128x128/apps/kelvoran.png \
         share/icons/hicolor/256x256/apps/kelvoran.png; do
  test -f "$root/$f" || { echo "missing from the package: $f"; exit 1; }
done
if file "$root/bin/kelvoran" | grep -q "not stripped"; then echo "the binary is not stripped"; exit 1; fi
# SDL2 is a dependency of the package but not of the program: the window
# loads it, the command line and headless runs never do.
if readelf -d "$root/bin/kelvoran" | grep NEEDED | grep -qi sdl; then
  echo "the binary links SDL2 at start"; exit 1
fi
desktop-file-validate "$root/share/applications/kelvoran.desktop"
man -l -Tutf8 "$root/share/man/man1/kelvoran.1" 2>&1 >/dev/null | (! grep .)

# From an unrelated directory, with no source tree or build in sight.
cd "$tmp"
export -n KELVORAN_DATA_DIR 2>/dev/null || true
unset KELVORAN_DATA_DIR
"$root/bin/kelvoran" --version | grep -q "^kelvoran [0-9]"
printf 'snap start\nEsc\ntext "Y"\n' >script.txt
mkdir home
HOME=$tmp/home XDG_DATA_HOME= "$root/bin/kelvoran" --user-dir --headless --script script.txt
test -s start.png
test -s home/.local/share/kelvoran/DEFAULT.DTA
# Every command line of the desktop entry and its actions starts the installed program.
desktop=$root/share/applications/kelvoran.desktop
grep -qx 'Name=Precise engine' "$desktop"
grep -qx 'Exec=kelvoran --user-dir --engine precise' "$desktop"
grep '^Exec=kelvoran' "$desktop" | sed 's/^Exec=kelvoran//' | while read -r args; do
  # shellcheck disable=SC2086
  HOME=$tmp/home XDG_DATA_HOME= "$root/bin/kelvoran" $args --headless --script script.txt ||
    { echo "the desktop entry's command 'kelvoran$args' fails"; exit 1; }
done
echo "the installed program ran from $tmp"
