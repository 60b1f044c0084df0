#!/usr/bin/env bash
# Installs the built client into a scratch folder as a package would (prefix /usr) and checks
# what a desktop needs of it: the program and its plug-ins, the menu entry, the icons and the
# AppStream description, each valid; the installed program starts and finds its plug-ins; and
# the Debian package holds the same files and names its dependencies.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?the build folder}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
id=org.velmora.Velmora

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
root="$scratch/root/usr"
libdir=$(find "$root/lib" -type d -name velmora | head -n 1)
expected=(
  "$root/bin/velmora"
  "$libdir/libvelmora_barcodes.so" "$libdir/libvelmora_multimedia.so"
  "$libdir/libvelmora_positioning.so" "$libdir/libvelmora_signin.so"
  "$root/share/applications/$id.desktop"
  "$root/share/metainfo/$id.metainfo.xml"
  "$root/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 32 48 64 128 256; do
  expected+=("$root/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -s "$file" ] || { echo "check-install: missing ${file#"$scratch/root"}" >&2; exit 1; }
done
echo "installed: ${#expected[@]} files"

desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml"
# A PNG's width and height are the two big-endian words at bytes 16 to 23.
for size in 32 48 64 128 256; do
  read -r width height < <(od -An -tu1 -j16 -N8 "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" \
    | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$width $height" = "$size $size" ] \
    || { echo "check-install: the ${size} px icon is $width x $height" >&2; exit 1; }
done

# The installed program, run from elsewhere, opens every screen and loads each plug-in it asks
# for from its installed place.
(cd "$scratch" && QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="velmora.*.info=true" "$root/bin/velmora" --self-test \
  >"$scratch/self-test.log" 2>&1) || { tail -n 40 "$scratch/self-test.log" >&2; exit 1; }
for plugin in barcodes multimedia positioning; do
  grep -q "loaded from $libdir/libvelmora_$plugin.so" "$scratch/self-test.log" \
    || { echo "check-install: the installed program did not load libvelmora_$plugin.so from $libdir" >&2; exit 1; }
done

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/velmora_*.deb)
contents=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do
  grep -q " \.${file#"$scratch/root"}\$" <<<"$contents" \
    || { echo "check-install: the package lacks ${file#"$scratch/root"}" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6quick6 libqt6network6 qml6-module-qtquick-controls qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || { echo "check-install: the package does not depend on $needed" >&2; exit 1; }
done
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
