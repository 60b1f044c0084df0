#!/usr/bin/env bash
# Renders every built screen with demo data to PNG files (default folder: screenshots/).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target velmora
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
XDG_CONFIG_HOME="$(mktemp -d)" build/bin/velmora --screenshot-tour "$out" --server http://127.0.0.1:9/api/Mobile/
