#!/usr/bin/env bash
# Durability of the stand-in server under kill -9: runs it on a database of its own, drives
# acknowledged writes (visitor codes made by residents, with bench_load), kills it with SIGKILL
# at a random moment of the load, starts it again on the same file and checks that every code
# whose creation was ever acknowledged is there and that the file passes PRAGMA integrity_check.
# Loopback only; bounded by --cycles and --seconds.
#
#   bench/load/kill_loop.sh [--cycles 6] [--seconds 8] [--clients 60] [--bin build/bin]
set -euo pipefail

cycles=6
seconds=8
clients=60
bin="$(cd "$(dirname "$0")/../.." && pwd)/build/bin"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --cycles) cycles="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --clients) clients="$2"; shift 2 ;;
        --bin) bin="$2"; shift 2 ;;
        -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
        *) echo "kill_loop: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ "$cycles" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[1-9][0-9]*$ && "$clients" =~ ^[1-9][0-9]*$ ]] \
    || { echo "kill_loop: --cycles, --seconds and --clients take whole numbers above 0" >&2; exit 2; }
for program in velmora-devserver bench_load; do
    [[ -x "$bin/$program" ]] || { echo "kill_loop: no $bin/$program (build first)" >&2; exit 2; }
done

work="$(mktemp -d)"
server_pid=""
load_pid=""
cleanup() {
    [[ -n "$load_pid" ]] && kill "$load_pid" 2>/dev/null || true
    [[ -n "$server_pid" ]] && kill -9 "$server_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

db="$work/durability.sqlite"
acked="$work/acked.txt"
: >"$acked"
# The key and the password of this run only, passed through the environment.
export VELMORA_PREFS_KEY="kill-loop-$RANDOM$RANDOM"
export VELMORA_DEMO_PASSWORD="kill-loop-demo-1"
load_options=(--prefs-key "$VELMORA_PREFS_KEY" --demo-password "$VELMORA_DEMO_PASSWORD")

start_server() {
    local out="$work/server-$1.out"
    "$bin/velmora-devserver" --port 0 --db "$db" --quiet >"$out" 2>"$work/server-$1.err" &
    server_pid=$!
    for _ in $(seq 1 600); do
        if port="$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$out" | grep -o '[0-9]*$')"; then
            return 0
        fi
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "kill_loop: the server did not start (cycle $1):" >&2
    cat "$work/server-$1.err" >&2
    exit 1
}

verify() {
    "$bin/bench_load" --verify "$acked" --db "$db"
}

echo "kill_loop: $cycles cycles of up to $seconds s, $clients clients each"
for cycle in $(seq 1 "$cycles"); do
    start_server "$cycle"
    if [[ $cycle -gt 1 ]]; then
        echo -n "after restart $((cycle - 1)): "
        verify
    fi
    "$bin/bench_load" --url "http://127.0.0.1:$port/api/Mobile/" --acked "$acked" --seconds "$seconds" \
        --clients "$clients" "${load_options[@]}" >"$work/load-$cycle.out" 2>&1 &
    load_pid=$!
    # At a random moment of the load, counted from its first acknowledged code of this cycle,
    # so that every kill falls among writes in flight.
    span_ms=$(( seconds * 500 ))
    (( span_ms < 1 )) && span_ms=1
    delay_ms=$(( RANDOM % span_ms ))
    start_count=$(wc -l <"$acked")
    for _ in $(seq 1 600); do
        (( $(wc -l <"$acked") > start_count )) && break
        kill -0 "$load_pid" 2>/dev/null || break
        sleep 0.05
    done
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    before=$(wc -l <"$acked")
    kill -9 "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
    wait "$load_pid" 2>/dev/null || true
    load_pid=""
    echo "cycle $cycle: killed ${delay_ms} ms after its first acknowledged code; $(wc -l <"$acked") codes acknowledged so far ($before just before the kill)"
done

start_server final
echo -n "after the last restart: "
status=0
verify || status=1
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
echo -n "after a clean stop: "
verify || status=1
exit $status
