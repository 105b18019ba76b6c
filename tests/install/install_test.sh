#!/usr/bin/env bash
# The installed game as a player meets it: installed with DESTDIR into a fresh prefix, started from
# another working directory on a virtual screen of its own with the player's folders in temporary
# places, the command line, the new menu, a level saved from the editor, SIGTERM; then the save, the
# settings and the window layout must be in the player's folders and the installed tree unchanged.
#   install_test.sh BUILD_FOLDER        (needs xvfb-run and xdotool)
set -euo pipefail
script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

if [ "${1:-}" = --play ] || [ "${1:-}" = --again ]; then
  # On the virtual screen: start the game and wait for the new menu; the first run then mutes the
  # music, opens the editor from the menu and saves a level with Ctrl+S, a name and Enter.
  game="$2" log="$3"
  "$game" --windowed >"$log" 2>&1 &
  pid=$!
  window="$(timeout 60 xdotool search --sync --name '^Vaelmark$' | head -1)"
  # The new menu is up once the first state has begun.
  for _ in $(seq 600); do grep -q '^Next Level: 3$' "$log" && break; sleep 0.1; done
  grep -q '^Next Level: 3$' "$log" || { echo "the new menu never came up"; kill -TERM "$pid"; exit 1; }
  if [ "$1" = --again ]; then
    kill -TERM "$pid"
    wait "$pid"
    exit $?
  fi
  xdotool windowfocus --sync "$window"
  sleep 0.5
  key() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
  # The options button of the new menu, then the music box (the window is the logical screen, 1600 x 900).
  click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.5; }
  click 1360 590
  click 700 300
  key e
  for _ in $(seq 200); do grep -q '^Next Level: 8$' "$log" && break; sleep 0.1; done
  sleep 1
  xdotool keydown ctrl; sleep 0.2; key s; xdotool keyup ctrl; sleep 0.5
  xdotool type --delay 80 mine; sleep 0.3
  key Return
  for _ in $(seq 100); do grep -q '^Done Saving$' "$log" && break; sleep 0.1; done
  kill -TERM "$pid"
  wait "$pid"
  exit $?
fi

build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; [ -f "$work/log" ] && tail -20 "$work/log"; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
prefix="$work/root/usr"
game="$prefix/bin/vaelmark"
for f in bin/vaelmark "share/vaelmark/json files/Archetypes.json" "share/vaelmark/json files/texture_paths.txt" \
  share/vaelmark/shaders/VertexShader.glsl "share/vaelmark/music/Desktop/Master Bank.bank" \
  share/applications/vaelmark.desktop share/metainfo/io.github.vaelmark.Vaelmark.metainfo.xml \
  share/icons/hicolor/64x64/apps/vaelmark.png share/icons/hicolor/128x128/apps/vaelmark.png \
  share/icons/hicolor/256x256/apps/vaelmark.png; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -z "$(find "$prefix/share/vaelmark" -name output.json -o -name new_particle.json -o -name '*.part')" ] ||
  fail "the player's files were installed as content"
grep -q '^Categories=Game;ActionGame;$' "$prefix/share/applications/vaelmark.desktop" || fail "desktop entry category"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/vaelmark.desktop"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.vaelmark.Vaelmark.metainfo.xml" >"$work/as" 2>&1 ||
    { cat "$work/as"; fail "AppStream metadata"; }
fi
(cd "$work/root" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/before"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" ALSOFT_DRIVERS=null
unset VAELMARK_DATA

# The command line.
"$game" --version | grep -Eq '^vaelmark [0-9]+\.[0-9]+' || fail "--version"
"$game" --help >"$work/help"
grep -Fq "content   $prefix/share/vaelmark/" "$work/help" || { cat "$work/help"; fail "--help names the content folder"; }
grep -Fq "$work/data/vaelmark/" "$work/help" || fail "--help names the data folder"
status=0; "$game" --no-such-flag >/dev/null 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -q '^Usage: ' "$work/err" || fail "an unknown flag exits 2 with the usage (got $status)"
status=0; "$game" --data "$work/nothing" >"$work/out" 2>&1 || status=$?
[ "$status" != 0 ] && [ "$(wc -l <"$work/out")" = 1 ] && grep -Fq "$work/nothing/" "$work/out" ||
  fail "a missing content folder: one line naming it, status not 0 (got $status: $(cat "$work/out"))"

# A settings file from an earlier run: damaged, so one line and the defaults, and the game plays on.
mkdir -p "$work/config/vaelmark"
echo '{"musicMuted": tr' >"$work/config/vaelmark/settings.json"
xvfb-run -a -s "-screen 0 1600x900x24" bash "$script" --play "$game" "$work/log" || fail "the game did not end cleanly on SIGTERM"
[ "$(grep -c '^Settings .* are damaged' "$work/log")" = 1 ] || fail "one line for the damaged settings"
grep -q '^Error' "$work/log" && fail "errors while playing: $(grep '^Error' "$work/log" | head -3)"
[ -f "$work/data/vaelmark/levels/mine.json" ] || fail "the editor's save is not in the player's data folder"
grep -q '"Name"' "$work/data/vaelmark/levels/mine.json" || fail "the save holds no level"
grep -Eq '"musicMuted" *: *true' "$work/config/vaelmark/settings.json" ||
  fail "the music option is not stored: $(cat "$work/config/vaelmark/settings.json")"
[ -f "$work/config/vaelmark/imgui.ini" ] || fail "the window layout is not in the player's config folder"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written into the working directory: $(ls -A "$work/elsewhere")"
(cd "$work/root" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$work/after"
diff "$work/before" "$work/after" || fail "the installed tree changed"

# The next start plays with what the last one stored.
xvfb-run -a -s "-screen 0 1600x900x24" bash "$script" --again "$game" "$work/log" || fail "the second run did not end cleanly"
grep -q '^Options: music muted, all sound on, windowed$' "$work/log" ||
  fail "the stored options were not read: $(grep '^Options' "$work/log")"
grep -q 'damaged' "$work/log" && fail "the stored settings read as damaged"
echo "1 passed, 0 failed"
