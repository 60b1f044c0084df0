#!/bin/sh
# Runs a test program in a window of a virtual X server with the accessibility bus of a private
# session bus, as a screen reader's user runs the client; the program's result is the script's.
# Usage: on-accessibility-bus.sh PROGRAM [ARGUMENTS]
if [ -z "$VELMORA_ON_BUS" ]; then
  VELMORA_ON_BUS=1 exec xvfb-run -a dbus-run-session -- sh "$0" "$@"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null' EXIT
# The accessibility bus answers once the launcher has started it (bounded: 100 tries).
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
done
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
timeout 90 "$@"
