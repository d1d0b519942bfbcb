# shellcheck shell=bash
# Shared by the Wayland tests (run inside tests/lib/with-wayland): the end-to-end helpers for starting the
# program, waiting and comparing pictures (tests/e2e/lib.sh), plus what sway and weston tell about windows.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
WAYLAND_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# sway_window TITLE [FIELD]: prints a field of the window with that title from sway's tree: "rect" (the
# client area on the screen: x y width height), "app_id", "pid" or "outer" (the frame sway draws around it).
sway_window() { swaymsg -t get_tree 2>/dev/null | python3 "$WAYLAND_DIR/sway_window.py" "$@"; }
wait_sway_window() {
  local title=$1 limit=${2:-20}
  wait_until "$limit" sway_window "$title" >/dev/null || fail "no window titled \"$title\" after $limit s"
}
# sway_frame TITLE: prints "WIDTH HEIGHT", what sway's frame (borders and title bar) adds to the client
# area, as its tree tells: the title bar follows sway's font, so no test assumes a height for it.
sway_frame() {
  local w h ow oh
  read -r _ _ w h <<<"$(sway_window "$1" rect)"
  read -r _ _ ow oh <<<"$(sway_window "$1" outer)"
  [ -n "$h" ] && [ -n "$oh" ] || return 1
  echo "$(( ow - w )) $(( oh - h ))"
}
# sway_client_of TITLE WIDTH HEIGHT: prints WxH, the client area a window of that outer size has in the frame.
sway_client_of() {
  local fw fh
  read -r fw fh <<<"$(sway_frame "$1")"
  [ -n "$fh" ] || return 1
  echo "$(( $2 - fw ))x$(( $3 - fh ))"
}
sway_close() { swaymsg "[title=\"^$1\$\"] kill" >/dev/null; }

# sway_shoot TITLE FILE: saves the window's client area as PNG.
sway_shoot() {
  local x y w h
  read -r x y w h <<<"$(sway_window "$1" rect)" || return 1
  [ -n "$h" ] && grim -g "$x,$y ${w}x$h" "$2" 2>/dev/null
}

# sway_shows_only_background TITLE FILE: sway_shoot, and whether the client area holds nothing but the
# background colour. sway lists a new window in its tree a moment before it draws it (it waits for the
# client's buffer for a while), and shows what lies behind until then: wait for this rather than look once.
sway_shows_only_background() { sway_shoot "$1" "$2" && [ "$(colours "$2")" = "$BACKGROUND" ]; }

# weston_shoot FILE: saves weston's whole screen as PNG (weston-screenshooter writes into the current folder).
weston_shoot() {
  local dir
  dir=$(mktemp -d -p "$WORK")
  (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || return 1
  convert "$dir"/*.png -alpha off "$1" 2>/dev/null
}

# sway_shows_box_for TITLE VIEWPORT_W VIEWPORT_H: whether the window shows the box drawn for that viewport
# (in pixels: sway counts in surface units, COMPOSITOR_SCALE pixels each).
sway_shows_box_for() {
  local size got want x y w h
  read -r x y w h <<<"$(sway_window "$1" rect)" || return 1
  sway_shoot "$1" "$WORK/bounds.png" || return 1
  w=$(( w * ${COMPOSITOR_SCALE:-1} )) h=$(( h * ${COMPOSITOR_SCALE:-1} ))
  got=$(box_bounds "$WORK/bounds.png")
  want=$(expected_box_bounds "$w" "$h" "$2" "$3")
  LAST_BOUNDS="client ${w}x$h: box at $got, for a ${2}x${3} viewport expected $want"
  bounds_near "$got" "$want"
}
# bounds_near GOT WANT: whether two box bounds (x0 y0 x1 y1) differ by at most a pixel at each edge.
bounds_near() {
  awk -v g="$1" -v w="$2" 'BEGIN {
    n = split(g, a, " "); split(w, b, " "); if (n != 4) exit 1
    for (i = 1; i <= 4; i++) { d = a[i] - b[i]; if (d > 1 || d < -1) exit 1 }
  }'
}
sway_wait_box_for() {
  LAST_BOUNDS=
  wait_until "${4:-10}" sway_shows_box_for "$1" "$2" "$3" \
    || fail "the picture does not follow a ${2}x${3} viewport: $LAST_BOUNDS"
}

# expect_one_line NAME PATTERN COMMAND...: the program ($program), started through COMMAND (env with its
# settings, or another wrapper), ends at once with exit code 1 and one line on stderr matching PATTERN.
expect_one_line() {
  CASE=$1
  local pattern=$2
  shift 2
  start_program "$@" "$program"
  wait_exit 10
  ended_with_one_line "$CASE" 1 "$pattern"
}

# close_form: Form1 closed through sway (tests/e2e/lib.sh's closed_having_said uses it).
close_form() { sway_close Form1; }

# beside_an_x_server SCRIPT ARGS...: for the tests that need both systems. The first time, it runs SCRIPT
# again inside a virtual X server of its own, with the compositor's variables passed under other names
# (the X server's wrapper would not keep them), and exits with its status; the second time it puts them
# back and returns.
beside_an_x_server() {
  if [ -z "${BESIDE_AN_X_SERVER:-}" ]; then
    BESIDE_AN_X_SERVER=1 SWAY_SOCKET=$WAYLAND_DISPLAY SWAY_RUNTIME=$XDG_RUNTIME_DIR \
      "$E2E_DIR/../lib/with-xvfb" --dpi 96 -- "$@"
    exit
  fi
  export WAYLAND_DISPLAY=$SWAY_SOCKET XDG_RUNTIME_DIR=$SWAY_RUNTIME
}
