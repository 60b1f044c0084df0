#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless; then runs
# the tests that start the stand-in server or read the calendar again on the year's awkward
# moments, with the machine's clock moved there by faketime.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
ctest --preset default -j "$(nproc)" "$@"

# "when|zone": the first minutes of a year, a leap day's last minutes, a year's last minutes,
# and the night Madrid puts its clocks forward (02:00 becomes 03:00).
moments=(
  "2028-01-01 00:30:00|"
  "2028-02-29 23:50:00|"
  "2027-12-31 23:58:00|"
  "2027-03-28 01:58:00|Europe/Madrid"
)
for moment in "${moments[@]}"; do
  when=${moment%|*}
  zone=${moment#*|}
  # An offset, not a fixed start: the tests and the servers they start share one moving clock.
  # Only the calendar moves: the monotonic clock, which timed waits are measured on, stays the
  # machine's (moved, a wait for "now + 3 s" would last as long as the offset).
  offset=$(( $(env ${zone:+TZ=$zone} date -d "$when" +%s) - $(date +%s) ))
  sign=+
  [ "$offset" -lt 0 ] && { sign=-; offset=$(( -offset )); }
  echo "== the calendar tests with the clock at $when${zone:+ ($zone)}"
  env ${zone:+TZ=$zone} FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$sign$offset" ctest --preset default -L calendar -j "$(nproc)" "$@"
done

echo "== the house rules: no feature folder includes another, clang-format, the QML lint, clang-tidy on what changed"
bash scripts/check-feature-includes.sh
bash scripts/check-style.sh
