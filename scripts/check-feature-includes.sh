#!/usr/bin/env bash
# Fails when a feature folder includes a header of another feature folder: what two features
# share lives in core/ (or platform/); app/ and tours/ (the self-test and the tour) wire features together.
set -euo pipefail
cd "$(dirname "$0")/.."
features=(account community home money security settings)
status=0
for feature in "${features[@]}"; do
  others="$(printf '%s\n' "${features[@]}" | grep -vx "$feature" | paste -sd '|')"
  if found="$(grep -rnE "^#include \"($others)/" "$feature" --include='*.h' --include='*.cpp')"; then
    printf '%s\n' "$found" | sed "s/^/feature folder '$feature' includes another feature: /" >&2
    status=1
  fi
done
exit "$status"
