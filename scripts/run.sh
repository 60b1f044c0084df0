#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in server with its demo data and opens
# the client against it. Extra arguments go to the client (velmora --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target velmora velmora-devserver

port="${VELMORA_DEVSERVER_PORT:-8787}"
build/bin/velmora-devserver --port "$port" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: the stand-in server runs on http://127.0.0.1:$port/api/Mobile/ (Ctrl+C stops it)."
  echo "Start the client from a desktop session with: build/bin/velmora --server http://127.0.0.1:$port/api/Mobile/"
  wait "$server"
  exit 0
fi
build/bin/velmora --server "http://127.0.0.1:$port/api/Mobile/" "$@"
