#!/usr/bin/env bash
# The OpenGL ES path: our OpenGL 1.1 layer over EGL's OpenGL ES 2. Forced (BOXVIEW_GL=es), it draws the
# desktop path's picture (up to the layer's edge allowance, tests/gl_layer), its call stream at the layer's
# entry points is the program's exact stream (BOXVIEW_GL_TRACE, check_gl_stream.py --es) through one
# resize, and one line says which OpenGL it draws with, as it does with desktop OpenGL forced
# (BOXVIEW_GL=gl). With the desktop OpenGL libraries hidden, the
# program takes it by itself and says nothing; BOXVIEW_GL=gl then ends with one line, and without an EGL
# driver either ChoosePixelFormat fails as it does without any OpenGL.
# One script for both window systems:
#   es_path_test.sh PROGRAM   (inside tests/lib/with-xvfb --wm, or tests/lib/with-wayland sway)
program=$1
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  . "$(dirname "$0")/../wayland/lib.sh"
  system=Wayland desktop_binding=EGL
  wait_shown() { wait_sway_window "$1"; }
  picture() { sway_shoot Form1 "$1"; }
  close_window() { sway_close "$1"; }
  # The view's size as drawn, once the box is: the client area (sway draws the frame).
  wait_drawn() {
    VIEW=426x293
    sway_wait_box_for Form1 426 293
  }
  client_is() {
    local w h
    read -r _ _ w h <<<"$(sway_window Form1 rect)"
    [ "${w}x$h" = "$1" ]
  }
  resize() {
    VIEW=$(sway_client_of Form1 600 400) || fail "no frame of sway's around Form1"
    swaymsg '[title="^Form1$"] resize set 600 400' >/dev/null
    wait_until 10 client_is "$VIEW" || fail "$CASE: the window was not resized to a client area of $VIEW"
    sway_wait_box_for Form1 "${VIEW%x*}" "${VIEW#*x}"
  }
else
  . "$(dirname "$0")/lib.sh"
  system=X11 desktop_binding=GLX
  wait_shown() { id=$(wait_window "$1"); }
  picture() { shoot "$id" "$1"; }
  close_window() { close_politely "$1"; }
  # The view's size: the outer size, frame included.
  wait_drawn() {
    VIEW=$(framed_size "$id") || exit 1
    wait_box_for "$id" "${VIEW%x*}" "${VIEW#*x}"
  }
  resize() {
    VIEW=$(outer_for "$id" 500 350)
    xdotool windowsize "$id" 500 350
    wait_box_for "$id" "${VIEW%x*}" "${VIEW#*x}"
  }
fi

# Pixels of a face must be equal; a pixel on an edge may be decided the other way by the rasteriser, up
# to the layer test's allowance (tests/gl_layer/picture_against_mesa_test.cpp).
edge_allowance=16
LAST_DIFF="no picture taken"
like_desktop() {
  picture "$WORK/shot.png" || return 1
  LAST_DIFF=$(compare -metric AE "$WORK/shot.png" "$WORK/desktop.png" null: 2>&1)
  [ "$LAST_DIFF" -le "$edge_allowance" ] 2>/dev/null
}
# ends_saying CASE PATTERN COMMAND...: the program ends with exit code 1, its one line matching PATTERN.
ends_saying() {
  CASE=$1
  local pattern=$2
  shift 2
  start_program "$@" "$program"
  wait_exit 10
  [ "$EXIT_CODE" = 1 ] || fail "$CASE: exit code $EXIT_CODE, expected 1"
  [ "$(grep -c '^boxview:' "$WORK/stderr")" = 1 ] && grep -q -- "$pattern" "$WORK/stderr" \
    || fail "$CASE: expected one line of the program's matching '$pattern'"
}

CASE="BOXVIEW_GL=gl"
BOXVIEW_GL=gl start_program "$program"
wait_shown Form1
wait_drawn
picture "$WORK/desktop.png" || fail "no picture of the desktop path"
closed_having_said "boxview: OpenGL: desktop OpenGL, over $desktop_binding (BOXVIEW_GL=gl)"

CASE="BOXVIEW_GL=es"
BOXVIEW_GL=es BOXVIEW_GL_TRACE=$WORK/es.txt start_program "$program"
wait_shown Form1
wait_until 10 like_desktop || fail "$CASE: the picture differs from the desktop path's in $LAST_DIFF pixels"
echo "$CASE: $LAST_DIFF pixels differ from the desktop path's picture" >&2
wait_drawn
opened=$VIEW
resize
closed_having_said "boxview: OpenGL: OpenGL ES, over EGL, through the OpenGL 1.1 layer (BOXVIEW_GL=es)"
python3 "$E2E_DIR/check_gl_stream.py" --es "$WORK/es.txt" "$opened" "$VIEW" || fail "$CASE: the call stream is wrong"

mkdir -p "$WORK/no-drivers"
ends_saying "no EGL driver, BOXVIEW_GL=es" \
  "^boxview: platform: BOXVIEW_GL is \"es\", but $system offers no OpenGL ES: eglInitialize: EGL_NOT_INITIALIZED" \
  env LIBGL_DRIVERS_PATH="$WORK/no-drivers" BOXVIEW_GL=es
ends_saying "BOXVIEW_GL=gles" '^boxview: platform: BOXVIEW_GL is "gles"; it must be "gl" or "es"$' env BOXVIEW_GL=gles

without_libraries=$E2E_DIR/../lib/without-libraries
if ! "$without_libraries" --possible; then
  echo "SKIP: no mount namespace can be made here, so the libraries cannot be hidden"
  exit 77
fi
# The desktop OpenGL libraries the program loads (GLX's too), and the one GLU needs.
without() { "$without_libraries" "$WORK" 'lib(OpenGL|GL|GLU|GLX)\.so' "$@"; }

CASE="no desktop OpenGL"
without env BOXVIEW_GL_TRACE="$WORK/by-itself.txt" "$program" 2>"$WORK/stderr" &
PROGRAM_PID=$!
wait_shown Form1
wait_until 10 like_desktop || fail "$CASE: the picture differs from the desktop path's in $LAST_DIFF pixels"
closed_having_said ""
[ "$(head -n1 "$WORK/by-itself.txt")" = "egl:createContext(es = 1)" ] || fail "$CASE: the layer did not draw"

if [ "$system" = X11 ]; then
  # Desktop OpenGL's own libraries there, GLX's missing: the program's calls must go to the layer all the same.
  CASE="no GLX library"
  "$without_libraries" "$WORK" 'libGLX\.so' "$program" 2>"$WORK/stderr" &
  PROGRAM_PID=$!
  wait_shown Form1
  wait_until 10 like_desktop || fail "$CASE: the picture differs from the desktop path's in $LAST_DIFF pixels"
  closed_having_said ""
fi

ends_saying "no desktop OpenGL, BOXVIEW_GL=gl" \
  "^boxview: platform: BOXVIEW_GL is \"gl\", but $system offers no desktop OpenGL: libOpenGL.so.0: cannot open" \
  without env BOXVIEW_GL=gl

CASE="neither"
without env LIBGL_DRIVERS_PATH="$WORK/no-drivers" "$program" 2>"$WORK/stderr" &
PROGRAM_PID=$!
wait_shown Error
close_window Error
wait_shown Form1
closed_having_said "boxview: OpenGL: no pixel formats: no desktop OpenGL (libOpenGL.so.0: cannot open shared object file: \
No such file or directory) and no OpenGL ES (eglInitialize: EGL_NOT_INITIALIZED (0x3001))"
