# Sourced by the Windows tests. ctest passes BOXVIEW_WINE_ARCH (win32 or win64), BOXVIEW_WINDOWS_BUILD
# (the cross build holding boxview.exe), WINEPREFIX (made by create-prefix.sh, one per architecture) and,
# where qemu runs the 32-bit programs (scripts/i386-binfmt), BOXVIEW_WINE_EMULATED=1 and
# BOXVIEW_WINE_SESSION, the state file of the Wine session the tests share there (session.sh).
set -u
# No Mono or Gecko installer, and no menu builder (it would write desktop entries into this user's home).
export WINEARCH=$BOXVIEW_WINE_ARCH WINEPREFIX WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ "$WINEARCH" = win32 ]; then WINE=/usr/lib/wine/wine; else WINE=/usr/lib/wine/wine64; fi
# 32-bit programs run under qemu on this test's emulated path, and also wherever an emulator entry for
# them exists in binfmt_misc, which is machine-wide: another run's may appear at any time, and 64-bit Wine
# starts 32-bit helpers for its WoW64 part (the 64-bit prefix's first boot runs a 32-bit rundll32.exe).
emulated_now() {
  [ -n "${BOXVIEW_WINE_EMULATED:-}" ] ||
    [ "$(BOXVIEW_I386_EXEC='' "$(dirname "${BASH_SOURCE[0]}")/../../scripts/i386-binfmt" mode)" = emulated ]
}
# Every 32-bit Wine process under qemu needs its address space reserved below 2 GiB.
export QEMU_RESERVED_VA=0x7fff0000
# Under qemu everything takes several times as long: each bounded wait is stretched by PATIENCE. Some of
# Wine's background processes crash there, and Wine then starts its crash debugger (winedbg --auto, even
# where the AeDebug key names none), which under qemu hangs waiting for a process that is gone, keeping
# the session (and every `wineserver -w`) alive for good. The crash debugger is switched off from the
# first process on: a crashed process just ends.
PATIENCE=1 UNDER_QEMU=
if emulated_now; then
  WINEDLLOVERRIDES+=";winedbg.exe=d"
  PATIENCE=4 UNDER_QEMU=1
  # qemu writes a core file into the working directory for each crash where core files are enabled.
  ulimit -c 0
fi
WINESERVER=/usr/lib/wine/wineserver
EXE=$BOXVIEW_WINDOWS_BUILD/boxview.exe
# Debian's wineserver makes the folder of its socket in $TMPDIR (wine-XXXXXX) and leaves it when it ends:
# the tests' servers make theirs beside their prefix, in the build tree.
export TMPDIR=$WINEPREFIX.tmp
mkdir -p "$TMPDIR"
work=$(mktemp -d)

# Waits poll every 0.1 s: each look at the screen costs more than under Linux alone.
WAIT_POLL=0.1 WAIT_SCALE=$PATIENCE
. "$(dirname "${BASH_SOURCE[0]}")/../lib/wait.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../lib/mul_div.sh"

# is_wine_process /proc/PID: a process of Wine (under qemu or not) for this prefix.
is_wine_process() {
  local exe
  exe=$(readlink "$1/exe" 2>/dev/null) || return 1
  case "${exe##*/}" in qemu-i386 | wine*) ;; *) return 1 ;; esac
  grep -qzx "WINEPREFIX=$WINEPREFIX" "$1/environ" 2>/dev/null
}

# seconds_since_start STAT: the seconds since the process whose /proc/PID/stat fields (those after its
# name) are in the array STAT started.
seconds_since_start() {
  local -n stat_fields=$1
  local uptime
  read -r uptime _ </proc/uptime
  awk -v u="$uptime" -v s="${stat_fields[19]}" -v t="$(getconf CLK_TCK)" 'BEGIN {printf "%d", u - s / t}'
}

# Prints the Wine processes of this prefix, the wineserver included, one a line: process id, state, what
# the kernel has it wait for, CPU seconds, seconds since it started, command line.
wine_processes() {
  local dir stat fields ticks
  ticks=$(getconf CLK_TCK)
  for dir in /proc/[0-9]*; do
    is_wine_process "$dir" || continue
    stat=$(cat "$dir/stat" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    printf '%7s %s %-24s cpu %4ss age %5ss  %s\n' "${dir#/proc/}" "${fields[0]}" "$(cat "$dir/wchan" 2>/dev/null)" \
      $(((fields[11] + fields[12]) / ticks)) "$(seconds_since_start fields)" \
      "$(tr '\0' ' ' <"$dir/cmdline" | cut -c1-120)"
  done
}

# The process ids of the Wine processes of this prefix, the wineserver included.
wine_process_ids() {
  local dir
  for dir in /proc/[0-9]*; do is_wine_process "$dir" && echo "${dir#/proc/}"; done
}
no_wine_process() { [ -z "$(wine_process_ids)" ]; }

# wineserver_running: whether this prefix's wineserver is among its processes.
wineserver_running() {
  local pid
  for pid in $(wine_process_ids); do
    case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in */wineserver*) return 0 ;; esac
  done
  return 1
}
# server_lost PID LOG: whether the wineserver went away under the Wine client PID (whose output is LOG).
# Under qemu a session's start can take the server down: the client then says "wineserver crashed", or,
# where the server died of a signal, waits on its pipe without a word. Gone for good means for 5 s with
# the client still there, not between one session's server and the next. Its state (server_seen,
# server_missing_since) is reset by the caller for each client it watches.
server_seen='' server_missing_since=''
server_lost() {
  [ -n "$UNDER_QEMU" ] || return 1
  grep -q 'wineserver crashed' "$2" 2>/dev/null && return 0
  if wineserver_running; then
    server_seen=1 server_missing_since=''
    return 1
  fi
  [ -n "$server_seen" ] && kill -0 "$1" 2>/dev/null || return 1
  : "${server_missing_since:=$(now_us)}"
  [ $(($(now_us) - server_missing_since)) -gt 5000000 ]
}
# session_start_hung: whether a session start of this prefix has run for over a minute, stretched as
# every wait is (PATIENCE and the load). The first program of a session starts wineboot --init, which
# ends once the services are up, within seconds; under qemu it can hang for good (services.exe and its
# services waiting on their pipes), and every program that needs the services waits with it.
session_start_hung() {
  [ -n "$UNDER_QEMU" ] || return 1
  local pid stat fields
  for pid in $(wine_process_ids); do
    [[ "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" == *'wineboot.exe --init'* ]] || continue
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    read -r -a fields <<<"${stat##*) }"
    [ "$(seconds_since_start fields)" -gt "$(scaled 60 | cut -d. -f1)" ] && return 0
  done
  return 1
}
# session_lost PID LOG: whether the session of the Wine client PID (whose output is LOG) is lost: its
# server went away (server_lost) or its start hung (session_start_hung).
session_lost() { server_lost "$1" "$2" || session_start_hung; }

# run_watched SECONDS LOG COMMAND...: runs the Wine client COMMAND, its output into LOG, until it ends
# (its exit status), SECONDS pass (scaled; 124) or its session is lost (session_lost; 125). It is ended in
# both of the last two cases.
run_watched() {
  local seconds=$1 log=$2 pid status=0
  shift 2
  "$@" >"$log" 2>&1 &
  pid=$!
  server_seen='' server_missing_since=''
  wait_until "$seconds" client_over_or_lost "$pid" "$log" || status=124
  if [ "$status" = 0 ] && kill -0 "$pid" 2>/dev/null; then status=125; fi
  if [ "$status" != 0 ]; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return "$status"
  fi
  wait "$pid"
}
client_over_or_lost() { ! kill -0 "$1" 2>/dev/null || session_lost "$1" "$2"; }

# Ends every Wine process of this prefix: the wineserver ends those it knows, and waits, bounded, for them
# to go (it writes the registry on its way out). A process whose server went away first (under qemu a Wine
# client can lose its server, "wine client error: read: Bad file descriptor", and then waits on its pipe
# for good) is not the server's to end any more; it is killed here. What it says goes to stderr: callers
# read a Wine tool's answer or a snapshot of the prefix from stdout.
end_wine_processes() {
  local left
  "$WINESERVER" -k 2>/dev/null
  bounded 30 "the wineserver after wineserver -k" "$WINESERVER" -w >&2
  left=$(wine_process_ids)
  [ -n "$left" ] || return 0
  { echo "Wine processes of $WINEPREFIX left without their server, killed:"; wine_processes; } >&2
  kill -9 $left 2>/dev/null
  wait_until 10 no_wine_process || { echo "still running:"; wine_processes; } >&2
}

# A failing check shows what the program said and what Wine still runs.
fail_details() {
  if [ -s "$work/app.log" ]; then echo "--- boxview.exe's output:"; tr -d '\r' <"$work/app.log" | tail -n 40; fi
  echo "--- Wine processes of $WINEPREFIX (pid, state, waiting in, CPU, age, command):"
  wine_processes
}

# bounded SECONDS WHAT COMMAND...: runs COMMAND for at most SECONDS times PATIENCE; if it is still running
# then, says so, lists what Wine still runs and returns 124.
bounded() {
  local seconds=$(($1 * PATIENCE)) what=$2 status=0
  shift 2
  timeout -k 10 "$seconds" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "$what: still running after $seconds s. Wine processes of $WINEPREFIX:" >&2
    wine_processes >&2
    return 124
  fi
  return "$status"
}

# The Wine processes of this prefix started on this test's display: its program and anything Wine started
# for it there.
processes_on_this_display() {
  local pid
  for pid in $(wine_process_ids); do
    grep -qzx "DISPLAY=$DISPLAY" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}
none_on_this_display() { [ -z "$(processes_on_this_display)" ]; }

# Ends what Wine still runs for this test. Where the tests share a warm session (session.sh), the session
# stays, and what Wine runs on this test's display goes: its program and what Wine started for it there (a
# desktop of its own when the session's is gone; under qemu explorer.exe sometimes dies). Otherwise the
# session ends, so that the next test starts from a quiet wineserver, and nothing of it is left.
stop_wine() {
  local pid=${app_pid:-} left
  if [ -n "${BOXVIEW_WINE_SESSION:-}" ]; then
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null && ! wait_until 30 eval "! kill -0 $pid 2>/dev/null"; then
      echo "boxview.exe still running $((30 * PATIENCE)) s after it was asked to end" >&2
    fi
    left=$(processes_on_this_display)
    if [ -n "$left" ]; then
      echo "ending what Wine still runs on this test's display:"
      wine_processes | grep -E "^ *($(echo $left | tr ' ' '|')) "
      kill -9 $left 2>/dev/null
      wait_until 10 none_on_this_display || { echo "still running:" >&2; wine_processes >&2; }
    fi
  else
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    bounded 30 "the Wine session after the test" "$WINESERVER" -w
    # What is left (a process whose server went away under qemu) would hold ctest's output pipe open.
    end_wine_processes
  fi
  rm -rf "$work"
}
trap stop_wine EXIT

# Prints the id of the visible top-level X window with exactly this title; fails if there is none.
visible_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}

# window_for SECONDS TITLE: waits for the visible window TITLE and prints its id.
window_for() {
  local title=$2
  wait_until "$1" visible_window "$title" >/dev/null || fail "no visible window \"$title\" after $(($1 * PATIENCE)) s"
  visible_window "$title"
}

# Prints "WIDTHxHEIGHT+X+Y" of an X window's area (for Wine's windows: the client area) on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {printf "%dx%d+%d+%d\n", w, h, x, y}'
}

size_of() { geometry_of "$1" | cut -d+ -f1; }

# start_app [wrapper...]: starts boxview.exe under Wine (optionally under a wrapper such as apitrace).
start_app() {
  "$@" "$WINE" "$EXE" >"$work/app.log" 2>&1 &
  app_pid=$!
}

# wait_app_exit SECONDS: waits for the program to end and checks its exit code is 0.
wait_app_exit() {
  local pid=$app_pid
  wait_until "$1" eval '! kill -0 '"$pid"' 2>/dev/null' || fail "boxview.exe still running $(($1 * PATIENCE)) s after close"
  wait "$pid"
  local code=$?
  app_pid=
  [ "$code" = 0 ] || { cat "$work/app.log" >&2; fail "exit code $code, expected 0"; }
}

# The OpenGL calls Wine made on the host for the program, recorded by apitrace (complete once it ended).
trace_app() { start_app apitrace trace --api gl --output "$work/boxview.trace"; }

gl_calls() {
  [ -f "$work/calls.txt" ] || apitrace dump --color=never "$work/boxview.trace" >"$work/calls.txt" 2>&1 \
    || fail "apitrace could not read the trace"
  cat "$work/calls.txt"
}

# The program's viewports in order, as WIDTHxHEIGHT (Wine's own "fake" viewport calls left out).
program_viewports() {
  gl_calls | grep ' glViewport(' | grep -v '// fake' \
    | sed -E 's/.*width = ([0-9]+), height = ([0-9]+)\).*/\1x\2/' | tr '\n' ' ' | sed 's/ $//'
}

# colours_in ID: the number of distinct colours in the window's area on screen.
colours_in() { import -window root -crop "$(geometry_of "$1")" +repage "$work/colours.png" 2>/dev/null \
  && convert "$work/colours.png" -format '%k' info:; }

# has_frame ID: the window shows a picture (the box on black: several colours), not just its background.
has_frame() { [ "$(colours_in "$1")" -ge 3 ] 2>/dev/null; }

# The program's rendering context: the one made current just before the program's first call,
# glClearColor.
program_context() {
  local context
  context=$(gl_calls | awk '/ glXMakeCurrent\(.*ctx = 0x/ {ctx = $0}
    / glClearColor\(/ {sub(/.*ctx = /, "", ctx); sub(/\).*/, "", ctx); print ctx; exit}')
  [ -n "$context" ] || fail "no context was current when the program set its clear colour"
  echo "$context"
}

# view_is VIEWPORT: the window $id shows the box drawn for a view of that size (its bounds within a pixel
# of where the Linux build's geometry puts them), so the program has taken the size before the next step:
# Wine merges the window's size changes that wait in its queue, and a program that looks only later sees
# only the last.
view_is() {
  local size got want
  size=$(size_of "$id")
  import -window root -crop "$(geometry_of "$id")" +repage "$work/view.png" 2>/dev/null || return 1
  got=$(convert "$work/view.png" -fuzz 3% -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print $3, $4, $3 + $1 - 1, $4 + $2 - 1 }')
  want=$(python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/box_geometry.py" "${size%x*}" "${size#*x}" "${1%x*}" "${1#*x}")
  LAST_VIEW="client $size: box at ${got:-nothing}, for a $1 view expected $want"
  awk -v g="$got" -v w="$want" 'BEGIN { n = split(g, a, " "); split(w, b, " "); if (n != 4) exit 1
    for (i = 1; i <= 4; i++) { d = a[i] - b[i]; if (d > 1 || d < -1) exit 1 } }'
}

# stable_capture ID FILE: two captures of the window's area in a row agree, and show a frame.
stable_capture() {
  local geometry
  geometry=$(geometry_of "$1")
  import -window root -crop "$geometry" +repage "$2.a.png" 2>/dev/null &&
    sleep 0.2 && import -window root -crop "$geometry" +repage "$2" 2>/dev/null &&
    [ "$(compare -metric AE "$2.a.png" "$2" null: 2>&1)" = 0 ] &&
    [ "$(convert "$2" -format '%k' info:)" -ge 3 ]
}

# linux_picture_is FILE OUTER: FILE, the program's client area, is what the Linux build draws for a
# viewport of OUTER (WIDTHxHEIGHT): the Linux window is sized so that its outer size is OUTER, and the
# bottom-left part of its client area the size of FILE (the part of the viewport both show) is compared.
# Both render with Mesa's llvmpipe.
#
# Tolerance: a channel may differ by 3 of 255, and at most 40 pixels may differ more. The 64-bit twin
# matches the Linux build exactly; the 32-bit build runs 32-bit Mesa and Wine computes the look-at with
# x87 arithmetic, so a colour may round differently or a silhouette pixel flip. A viewport one pixel
# wider already moves the outline of a 434x320 view by about 130 pixels, and a wrong colour or light
# changes about 20000.
linux_picture_is() {
  local file=$1 outer_w=${2%x*} outer_h=${2#*x} width height linux_id left right top bottom client_w client_h
  read -r width height < <(identify -format '%w %h' "$file")
  "$BOXVIEW_LINUX" >"$work/linux.log" 2>&1 &
  linux_pid=$!
  linux_id=$(window_for 30 Form1)
  read -r left right top bottom < <(xprop -id "$linux_id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ -n "${bottom:-}" ] || fail "openbox set no frame extents on the Linux window"
  client_w=$((outer_w - left - right)) client_h=$((outer_h - top - bottom))
  xdotool windowsize "$linux_id" "$client_w" "$client_h"
  linux_matches() {
    [ "$(size_of "$linux_id")" = "${client_w}x${client_h}" ] || return 1
    local geometry x y
    geometry=$(geometry_of "$linux_id")
    x=${geometry#*+} x=${x%+*} y=${geometry##*+}
    import -window root -crop "${width}x${height}+$x+$((y + client_h - height))" +repage "$work/linux.png" \
      2>/dev/null || return 1
    different=$(compare -metric AE -fuzz 1.2% "$file" "$work/linux.png" "$work/diff.png" 2>&1)
    [ "$different" -le 40 ] 2>/dev/null
  }
  if ! wait_until 30 linux_matches; then
    cp "$file" "${TMPDIR:-/tmp}/windows.png" 2>/dev/null
    cp "$work/linux.png" "$work/diff.png" "${TMPDIR:-/tmp}/" 2>/dev/null
    fail "at a ${2} viewport ${different:-?} of $((width * height)) pixels differ beyond 3/255 (at most 40" \
         "allowed); pictures kept as ${TMPDIR:-/tmp}/windows.png, linux.png, diff.png"
  fi
  kill "$linux_pid"
  wait "$linux_pid" 2>/dev/null
  linux_pid=
}

# dpi_probe ARGUMENTS...: what the resolution tests ask Windows from a program of their own
# (tests/windows/probe/dpi_probe.cpp).
dpi_probe() {
  local out
  out=$("$WINE" "$BOXVIEW_WINDOWS_BUILD/tests/windows/probe/dpi_probe.exe" "$@") || return
  echo "${out//$'\r'/}"
}

# rule_size DPI: prints the client size the form's resolution rule gives at DPI, from the fonts Wine really gives:
# the form's "Tahoma", -11 at 96 dpi, scaled with the resolution (rounded as MulDiv rounds), and its
# 426x293 client area with the text height (ascent plus descent) of the font Wine then gives, over the
# same font's text height at 96 dpi. Says on stderr which font and heights it measured.
rule_size() {
  local pixels measured height face base base_face size
  pixels=$(mul_div 11 "$1" 96)
  measured=$(dpi_probe text-height Tahoma 11) || fail "no text height for Tahoma at 11 px"
  read -r base base_face <<<"$measured"
  measured=$(dpi_probe text-height Tahoma "$pixels") || fail "no text height for Tahoma at $pixels px"
  read -r height face <<<"$measured"
  size="$(mul_div 426 "$height" "$base")x$(mul_div 293 "$height" "$base")"
  echo "$1 dpi: Tahoma at $pixels px is $face, text height $height (at 11 px $base, $base_face): client $size" >&2
  echo "$size"
}

# window_rect: prints "LEFT TOP RIGHT BOTTOM CLIENT" of the window Form1 as Windows reports it (GetWindowRect and
# GetClientRect's size).
window_rect() { dpi_probe window Form1 || fail "no window Form1 for GetWindowRect"; }
