#!/usr/bin/env bash
# Renders every built screen with demo data to PNG files (default folder: screenshots/), and
# the stand-in server's demo identity provider's consent pages as a headless browser shows them
# (the page the system browser opens during a Facebook or Apple sign-in).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target velmora velmora-devserver
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
XDG_CONFIG_HOME="$(mktemp -d)" build/bin/velmora --screenshot-tour "$out" --server http://127.0.0.1:9/api/Mobile/
# The same screens in the dark theme, as a system that prefers it shows them.
XDG_CONFIG_HOME="$(mktemp -d)" build/bin/velmora --screenshot-tour "$out/dark" --theme dark --server http://127.0.0.1:9/api/Mobile/

out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
build/bin/velmora-devserver --port 0 --db "$work/demo.sqlite" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's#^velmora-devserver listening on http://127\.0\.0\.1:\([0-9]*\)/api/Mobile/$#\1#p' "$work/server.log")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "screenshots: the stand-in server did not start" >&2; exit 1; }

# What the client's sign-in sends: its loopback redirect, a state and a PKCE challenge.
challenge="E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
query="response_type=code&client_id=velmora-desktop&redirect_uri=http%3A%2F%2F127.0.0.1%3A1234%2F"
query+="&state=tour&code_challenge=$challenge&code_challenge_method=S256"
for provider in facebook apple; do
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=360,640 \
    --user-data-dir="$work/browser" --screenshot="$out/Identity-$provider-Consent.png" \
    "http://127.0.0.1:$port/identity/$provider/authorize?$query" >"$work/browser.log" 2>&1
  [ -s "$out/Identity-$provider-Consent.png" ] || { cat "$work/browser.log" >&2; exit 1; }
done
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out, $(ls "$out"/dark/*.png | wc -l) in $out/dark"
