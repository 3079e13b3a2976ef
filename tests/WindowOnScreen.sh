#!/usr/bin/env bash
# Starts the real program on a virtual 1920x1080 screen under a file-size limit, checks its seed line and that a
# write past the limit would be refused rather than end it, photographs the screen and checks that the window is
# there and shows the world; then ends the program. Every wait is bounded.
# Usage: WindowOnScreen.sh ZOANTIC_BINARY SCRATCH_DIR (the screen's picture is left there as screen.png)
set -euo pipefail

TITLE='Zoantic - Evolution Simulator v0.3 alpha'

if [ "${1:-}" != --on-screen ]; then
  binary=$(realpath "$1")
  scratch=$2
  rm -rf "$scratch"
  mkdir -p "$scratch"
  exec timeout -k 10 150 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    bash "$0" --on-screen "$binary" "$scratch"
fi
binary=$2
scratch=$3
pid=

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, failing after SECONDS or when the program ends.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what: not within the time allowed"
    kill -0 "$pid" 2>/dev/null || fail "$what: the program ended early (stderr: $(cat "$scratch/stderr.txt"))"
    sleep 0.2
  done
}

stop_program() {
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null || true
}
trap stop_program EXIT

seed_line_out() { grep -qE '^Seed: [0-9]+$' "$scratch/stdout.txt"; }
window_shown() { xwininfo -name "$TITLE" 2>/dev/null | grep -q 'Map State: IsViewable'; }

started=$(date +%s)
# Standard output is a pipe, as under a launcher that reads it: the seed line must arrive while the program runs.
# The limit is one a user may have set in the shell: the program must not be ended by the signal it brings.
(
  ulimit -f 32
  QT_QPA_PLATFORM=xcb exec "$binary"
) > >(cat >"$scratch/stdout.txt") 2>"$scratch/stderr.txt" &
pid=$!

wait_for 30 "the seed line" seed_line_out
seen=$(date +%s)
seed=$(sed -n 's/^Seed: \([0-9]*\)$/\1/p' "$scratch/stdout.txt")
[ "$(wc -l <"$scratch/stdout.txt")" -eq 1 ] || fail "standard output holds more than the seed line"
# The seed is the time in seconds, cut to its low 32 bits, taken between the start and the sighting of the line.
low=$((started & 0xFFFFFFFF))
high=$((seen & 0xFFFFFFFF))
[ "$low" -le "$seed" ] && [ "$seed" -le "$high" ] || fail "seed $seed is not the start time ($low to $high)"

# SigIgn is the mask of ignored signals, bit N-1 for signal N.
ignored=$(awk '$1 == "SigIgn:" { print $2 }' "/proc/$pid/status")
(((0x$ignored >> ($(kill -l XFSZ) - 1)) & 1)) ||
  fail "SIGXFSZ is not ignored (SigIgn $ignored): a save past the file-size limit would end the program"

wait_for 60 "the window" window_shown
geometry=$(xwininfo -name "$TITLE")
for expected in 'Absolute upper-left X:  0' 'Absolute upper-left Y:  0' 'Width: 1920' 'Height: 1080'; do
  grep -q "$expected" <<<"$geometry" || fail "window geometry lacks '$expected': $geometry"
done

# Let a few ticks and paints happen before the picture.
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
timeout 30 xwd -root -silent >"$scratch/screen.xwd"
xwdtopnm "$scratch/screen.xwd" 2>/dev/null >"$scratch/screen.ppm"
pnmtopng "$scratch/screen.ppm" >"$scratch/screen.png" 2>/dev/null

# ppmhist lists one line per colour: red green blue luminance count.
histogram=$(ppmhist -noheader "$scratch/screen.ppm")
colours=$(wc -l <<<"$histogram")
largest=$(awk '$5 > max { max = $5 } END { print max }' <<<"$histogram")
water=$(awk '$1 == 200 && $2 == 255 && $3 == 255 { print $5 }' <<<"$histogram")
[ "$colours" -ge 64 ] || fail "the screen shows only $colours colours"
[ "$largest" -lt $((1920 * 1080 * 9 / 10)) ] || fail "one colour fills $largest of the screen's pixels"
[ "${water:-0}" -ge 20000 ] || fail "the world's water covers only ${water:-0} pixels"
echo "window on screen: seed $seed, $colours colours, $water water pixels"
