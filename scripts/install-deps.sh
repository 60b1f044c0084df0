#!/usr/bin/env bash
# Installs every Debian 12 package the client, the stand-in server, the tests and the
# benchmarks need. Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git lld-15 clang-tidy clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qt6-multimedia-dev qt6-positioning-dev qt6-networkauth-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-dialogs qml6-module-qttest
  qml6-module-qt-labs-folderlistmodel
  qml6-module-qtmultimedia qml6-module-qtpositioning
  libqt6svg6 libgl-dev libxkbcommon-dev
  libssl-dev openssl
  libsqlite3-dev libcpp-httplib-dev libzxing-dev
  fonts-dejavu-core tzdata faketime
  chromium chromium-driver
  desktop-file-utils appstream librsvg2-bin
  xvfb dbus-daemon at-spi2-core python3-pyatspi
  clang-15 libfuzzer-15-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "install-deps: everything is installed"; exit 0; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
