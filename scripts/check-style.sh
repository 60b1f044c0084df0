#!/usr/bin/env bash
# The house style, checked: clang-format (Debian 12's) on every C++ file, qmllint on every QML
# file (with the warnings that are false for this code switched off in .qmllint.ini), and
# clang-tidy with the project's checks on the C++ files the latest commit changed (or those
# changed since VELMORA_TIDY_BASE): its findings are printed, and those .clang-tidy lists in
# WarningsAsErrors fail. clang-tidy 14 cannot parse some C++20 the compiler takes (a lambda capturing a structured
# binding): such "clang-diagnostic-error" lines are printed, not counted. Needs a configured and
# built tree in build/ (compile commands, generated headers, the QML module).
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

mapfile -t cxx < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${cxx[@]}" 2>/tmp/velmora-format.$$; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' /tmp/velmora-format.$$ | cut -d: -f1 | sort -u |
    sed 's/^/clang-format would change: /' >&2
  status=1
fi
rm -f /tmp/velmora-format.$$

mapfile -t qml < <(git ls-files '*.qml')
if ! /usr/lib/qt6/bin/qmllint -I build/app "${qml[@]}" >/tmp/velmora-qmllint.$$ 2>&1; then
  grep -A2 '^Warning' /tmp/velmora-qmllint.$$ >&2 || cat /tmp/velmora-qmllint.$$ >&2
  status=1
fi
rm -f /tmp/velmora-qmllint.$$

base="${VELMORA_TIDY_BASE:-HEAD~1}"
if git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" HEAD -- '*.cpp' |
    grep -vE '^(fuzz|devserver/third_party)/' || true)
  if [ "${#changed[@]}" -gt 0 ]; then
    echo "clang-tidy on ${#changed[@]} changed file(s)"
    printf '%s\n' "${changed[@]}" |
      xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet >/tmp/velmora-tidy.$$ 2>&1 || true
    grep -E ': (warning|error): ' /tmp/velmora-tidy.$$ >&2 || true
    if grep -E ': error: ' /tmp/velmora-tidy.$$ | grep -vq 'clang-diagnostic-error'; then
      status=1
    fi
    rm -f /tmp/velmora-tidy.$$
  fi
fi
exit "$status"
