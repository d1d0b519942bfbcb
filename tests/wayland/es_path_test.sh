#!/usr/bin/env bash
# The OpenGL ES path on sway: our OpenGL 1.1 layer over EGL's OpenGL ES 2. Forced (BOXVIEW_GL=es), it
# draws the desktop path's picture (up to the layer's edge allowance, tests/gl_layer), its call stream at
# the layer's entry points is the program's exact stream (BOXVIEW_GL_TRACE, check_gl_stream.py --es), and
# one line says which OpenGL it draws with. With the desktop OpenGL libraries hidden, the program takes it
# by itself and says nothing; BOXVIEW_GL=gl then ends with one line, and without an EGL driver either
# ChoosePixelFormat fails as it does without OpenGL at all.
#   es_path_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

# Pixels of a face must be equal; a pixel on an edge may be decided the other way by the rasteriser, up
# to the layer test's allowance (tests/gl_layer/picture_against_mesa_test.cpp).
edge_allowance=16
LAST_DIFF="no picture taken"
like_desktop() {
  sway_shoot Form1 "$WORK/shot.png" || return 1
  LAST_DIFF=$(compare -metric AE "$WORK/shot.png" "$WORK/desktop.png" null: 2>&1)
  [ "$LAST_DIFF" -le "$edge_allowance" ] 2>/dev/null
}
client_is() {
  local w h
  read -r _ _ w h <<<"$(sway_window Form1 rect)"
  [ "${w}x$h" = "$1" ]
}

start_program "$program"
wait_sway_window Form1
sway_wait_box_for Form1 426 293
sway_shoot Form1 "$WORK/desktop.png" || fail "no picture of the desktop path"
closed_having_said ""

CASE="BOXVIEW_GL=es"
BOXVIEW_GL=es BOXVIEW_GL_TRACE=$WORK/es.txt start_program "$program"
wait_sway_window Form1
wait_until 10 like_desktop || fail "$CASE: the picture differs from the desktop path's in $LAST_DIFF pixels"
resized=$(sway_client_of Form1 600 400) || fail "no frame of sway's around Form1"
swaymsg '[title="^Form1$"] resize set 600 400' >/dev/null
wait_until 10 client_is "$resized" || fail "$CASE: the window was not resized to a client area of $resized"
sway_wait_box_for Form1 "${resized%x*}" "${resized#*x}"
closed_having_said "boxview: OpenGL: OpenGL ES, over EGL, through the OpenGL 1.1 layer (BOXVIEW_GL=es)"
python3 "$E2E_DIR/check_gl_stream.py" --es "$WORK/es.txt" 426x293 "$resized" || fail "$CASE: the call stream is wrong"

without_libraries=$WAYLAND_DIR/../lib/without-libraries
if ! "$without_libraries" --possible; then
  echo "SKIP: no mount namespace can be made here, so the libraries cannot be hidden"
  exit 77
fi
# The desktop OpenGL libraries the program loads, and the one GLU needs.
desktop='lib(OpenGL|GL|GLU)\.so'
without() { "$without_libraries" "$WORK" "$desktop" "$@"; }

CASE="no desktop OpenGL"
rm -f "$WORK/es.txt"
without env BOXVIEW_GL_TRACE="$WORK/es.txt" "$program" 2>"$WORK/stderr" &
PROGRAM_PID=$!
wait_sway_window Form1
wait_until 10 like_desktop || fail "$CASE: the picture differs from the desktop path's in $LAST_DIFF pixels"
closed_having_said ""
[ "$(head -n1 "$WORK/es.txt")" = "egl:createContext(es = 1)" ] || fail "$CASE: the layer did not draw"

# ends_saying CASE PATTERN COMMAND...: the program ends with exit code 1, its one line matching PATTERN
# (Mesa's loader may complain too).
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
mkdir -p "$WORK/no-drivers"
ends_saying "no desktop OpenGL, BOXVIEW_GL=gl" \
  '^boxview: platform: BOXVIEW_GL is "gl", but Wayland offers no desktop OpenGL: libOpenGL.so.0: cannot open' \
  without env BOXVIEW_GL=gl
ends_saying "no EGL driver, BOXVIEW_GL=es" \
  '^boxview: platform: BOXVIEW_GL is "es", but Wayland offers no OpenGL ES: eglInitialize: EGL_NOT_INITIALIZED' \
  env LIBGL_DRIVERS_PATH="$WORK/no-drivers" BOXVIEW_GL=es
ends_saying "BOXVIEW_GL=gles" '^boxview: platform: BOXVIEW_GL is "gles"; it must be "gl" or "es"$' \
  env BOXVIEW_GL=gles

CASE="neither"
without env LIBGL_DRIVERS_PATH="$WORK/no-drivers" "$program" 2>"$WORK/stderr" &
PROGRAM_PID=$!
wait_sway_window Error
sway_close Error
wait_sway_window Form1
closed_having_said "boxview: OpenGL: no pixel formats: no desktop OpenGL (libOpenGL.so.0: cannot open shared object file: \
No such file or directory) and no OpenGL ES (eglInitialize: EGL_NOT_INITIALIZED (0x3001))"
