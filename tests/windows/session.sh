#!/bin/bash
# The warm Wine session that the emulated 32-bit tests share (ctest fixture wine_session_win32).
#   session.sh start    starts it: a virtual display of its own, a wineserver that stays (-p), the
#                       session's background processes and the desktop (explorer) on that display
#   session.sh stop     ends every process of the session, the server (which writes the registry) and
#                       the display
# BOXVIEW_WINE_SESSION names the state file (what start started, for stop).
#
# Under qemu each session start (wineboot --init, services.exe and the services it starts) may crash or
# hang: services.exe was seen waiting on a lock for about 7 minutes, and background processes crash
# ("qemu: uncaught target signal 11"). With one warm session the tests start only their own programs; the
# session is started once, bounded, and once more from nothing if it stalls. A server kept with -p never
# shuts its background processes down, so no test waits for them either.
. "$(dirname "$0")/wine-env.sh"
trap 'rm -rf "$work"' EXIT
state=$BOXVIEW_WINE_SESSION

stop() {
  local what value
  end_wine_processes
  [ -f "$state" ] || return 0
  while read -r what value; do
    [ "$what" = display_pid ] && kill "$value" 2>/dev/null
  done <"$state"
  rm -f "$state"
}

desktop_shown() { xwininfo -root -children 2>/dev/null | grep -q '"explorer.exe"'; }
desktop_shown_or_ended() { desktop_shown || ! kill -0 "$1" 2>/dev/null; }
# wineboot --init is part of every session's start; it ends once the services are up.
session_booted() { ! wine_processes | grep -q 'wineboot\.exe --init'; }

# A first program in the session, run to its end. Its start is the session's (wineboot --init and the
# services), the step that can take the server down or hang under qemu: then the session is started
# again at once rather than when the wait runs out.
first_program() {
  local status=0
  run_watched 120 "$work/first.log" "$WINE" cmd.exe /c exit || status=$?
  cat "$work/first.log" >>"$work/session.log"
  case $status in
    124) echo "a first program in the session (cmd /c exit): still running after $WAIT_LIMIT s. Wine processes:" ;;
    125) echo "the session was lost as it started (its wineserver went away, or its start hung); what Wine ran:" ;;
    *) return "$status" ;;
  esac >&2
  wine_processes >&2
  return 1
}

# The session's start (wineboot --init and the services) is over once a program has run to its end in it.
# The desktop (explorer) then starts on the session's display; under qemu it sometimes crashes on its
# way up, and is started again.
start() {
  local display try
  stop
  # The display the session's desktop lives on, left running after this test; nothing of it may hold
  # the pipe ctest reads.
  setsid Xvfb -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset -displayfd 3 3>"$work/display" \
    </dev/null >"$work/xvfb.log" 2>&1 &
  echo "display_pid $!" >"$state"
  wait_until 10 test -s "$work/display" || fail "the session's Xvfb did not start: $(cat "$work/xvfb.log")"
  display=:$(head -n1 "$work/display")
  echo "display $display" >>"$state"
  export DISPLAY=$display
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || fail "could not start a wineserver that stays"
  first_program || return 1
  # A first program can end while the start itself hangs (services.exe waiting on a lock for good, and
  # wineboot --init waiting for it); every program that needs the services would then wait too, so the
  # session is started again from nothing.
  if ! WAIT_POLL=1 wait_until 60 session_booted; then
    { echo "wineboot --init has not ended $((60 * PATIENCE)) s after the first program:"; wine_processes; } \
      >>"$work/session.log"
    return 1
  fi
  for try in 1 2 3; do
    setsid "$WINE" explorer.exe /desktop </dev/null >>"$work/session.log" 2>&1 &
    # A desktop that crashed on its way up shows nothing more: the next try starts at once.
    wait_until 30 desktop_shown_or_ended $! && wait_until 2 desktop_shown && return 0
    echo "no desktop on $DISPLAY: explorer.exe /desktop ended or showed none in time (try $try of 3)" >>"$work/session.log"
  done
  return 1
}

case "${1:-}" in
  start)
    for attempt in 1 2; do
      if start; then
        tr -d '\r' <"$work/session.log"
        echo "Wine session started on $DISPLAY:"
        wine_processes
        exit 0
      fi
      echo "--- starting the Wine session, attempt $attempt of 2:" >&2
      tr -d '\r' <"$work/session.log" >&2
      : >"$work/session.log"
    done
    stop
    fail "the Wine session did not start" ;;
  stop) stop ;;
  *) echo "usage: session.sh start | stop" >&2; exit 2 ;;
esac
