#!/usr/bin/env bash
# Starts the real app in a real window on the test session's X display, against a journal in a throwaway home,
# checks that the window appears and stays up, saves a screenshot, and opens the settings with their shortcut.
#   smoke.sh <velamora binary> <screenshot.png>
set -euo pipefail
app=$1
shot=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "no DISPLAY: run the tests through scripts/test-session" >&2
  exit 1
fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/share/Velamora"
cat > "$home/share/Velamora/tagebuch.json" <<'JSON'
[{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","date":755951400.25,"question":"Wie wird mein neuer Job?","mode":"Sechs Zahlen","numbers":[12,7,3,45,9,21],"cards":[13,28,10],"essence":16,"root":7,"steps":["Karte 1: 12 × 7 = 84 | 84 mod 36 = 12 | + 1 = Karte 13 (Das Kind)"],"interpretation":""}]
JSON
before=$(cat "$home/share/Velamora/tagebuch.json")

env -u QT_QPA_PLATFORM HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
    QT_QPA_PLATFORM=xcb "$app" 2>"$home/app.log" &
pid=$!

# xwininfo fails now and then when a window of the starting app comes or goes while it walks the tree, so only a
# walk that finds the window counts.
found=0
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Velamora"'; then
    found=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || { echo "the app ended early" >&2; exit 1; }
  sleep 0.2
done
[ "$found" = 1 ] || { echo "no window titled Velamora" >&2; exit 1; }
sleep 2
kill -0 "$pid" || { echo "the app did not stay up" >&2; exit 1; }
import -window root "$shot"
[ -s "$shot" ] || { echo "no screenshot" >&2; exit 1; }
# Looking does not write: the journal is untouched.
[ "$(cat "$home/share/Velamora/tagebuch.json")" = "$before" ] || { echo "the journal changed" >&2; exit 1; }
# The settings shortcut, typed on the real keyboard of the display, opens the settings window.
xdotool windowfocus --sync "$(xdotool search --name '^Velamora$' | head -1)"
xdotool key ctrl+comma
found=0
for _ in $(seq 1 50); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Einstellungen"'; then
    found=1
    break
  fi
  sleep 0.2
done
[ "$found" = 1 ] || { echo "Ctrl+, opened no settings window" >&2; exit 1; }
kill -0 "$pid" || { echo "the app ended after opening the settings" >&2; exit 1; }
# The settings are made when first opened: give them a moment, then no screen may have reported a QML error.
sleep 2
if grep -q "qrc:/qt/qml/Velamora/" "$home/app.log"; then
  echo "QML reported errors:" >&2
  grep "qrc:/qt/qml/Velamora/" "$home/app.log" >&2
  exit 1
fi
echo "screenshot: $shot"
