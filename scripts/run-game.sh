#!/usr/bin/env bash
# Plays the game: the desktop window where a display exists and the desktop host was built, else the headless demo.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/release/src/app/gamecafe"
seconds="${1:-120}"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$bin" --has-desktop >/dev/null 2>&1; then
  echo "How to play: drag on the screen (or use the arrow keys or WASD) to walk."
  echo "Stand still on a price pad to pay for what it opens; the money flies from you to the pad."
  echo "Stand behind the counter to serve the queue, and beside a dirty station to clean it."
  exec "$bin"
fi
echo "No display (or no desktop host): running the headless demo for ${seconds} s of game time."
exec "$bin" --headless --seconds "$seconds" --input "$root/content/demo/first-minutes.input"
