#!/bin/bash
# The Windows installer, under 32-bit Wine in the prefix the Windows tests share: `cpack -G NSIS` makes
# boxview-<version>-win32-setup.exe; a silent install (/S) puts boxview.exe and the licence in Program
# Files\boxview, a Start-menu shortcut to it with its icon, and the uninstall key; boxview.exe started
# from there shows its window and closes with exit code 0; the silent uninstall then leaves the prefix's
# files and registry keys as they were before the install.
#   installer_test.sh CPACK SOURCE_DIR   (ctest sets the environment of tests/windows/wine-env.sh)
. "$(dirname "$0")/../windows/wine-env.sh"
cpack=$1 source=$2
here=$(dirname "$0")
# Wine would copy each new Start-menu entry into the desktop's own menu in $HOME.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\boxview'

# The release date, which cpack stamps on what it packs, and strip into the program's PE header.
SOURCE_DATE_EPOCH=$(git -c safe.directory='*' -C "$source" log -1 --format=%ct) || fail "$source is not a git checkout"
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(boxview VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no project(boxview VERSION ...) in CMakeLists.txt"

"$cpack" --config "$BOXVIEW_WINDOWS_BUILD/CPackConfig.cmake" -G NSIS -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack -G NSIS failed"; }
setup=$work/package/boxview-$version-win32-setup.exe
[ -f "$setup" ] || fail "no installer named ${setup##*/}: $(ls "$work/package")"

# wine_run SECONDS PROGRAM ARGS...: runs a Windows program to its end. (Not to the wineserver's end: under
# qemu a background service of Wine's may crash and leave a debugger that keeps the wineserver running.)
wine_run() {
  local seconds=$(($1 * PATIENCE))
  shift
  timeout "$seconds" "$WINE" "$@"
}
# wine_query SECONDS PROGRAM ARGS...: a question to a Wine tool (it changes nothing). Under qemu a Wine
# process now and then dies of a signal of the emulator's (two runs in six read an empty value that
# way), or the session it starts hangs (services.exe waiting on a futex for good). So a failed question
# ends the session and is asked again in a new one, up to twice; a real failure fails three times.
wine_query() {
  local try output
  for try in 1 2 3; do
    output=$(wine_run "$@" 2>/dev/null) && { printf '%s\n' "$output"; return 0; }
    end_wine_processes
  done
  return 1
}
# The file in the prefix that a path on drive C: names, through Wine's own drive mapping (dosdevices/c:),
# without a Wine process: under qemu a winepath that crashes on its way out was seen to fail a run.
windows_path_of() {
  local drive
  drive=$(tr '[:upper:]' '[:lower:]' <<<"${1:0:2}")
  [ "$drive" = c: ] || fail "$1 is not on drive C:"
  printf '%s/dosdevices/c:%s\n' "$WINEPREFIX" "${1:2}" | tr '\\' /
}
# Each Wine process costs seconds under qemu, so the questions are few: one reg for all of a key's values,
# one cmd for both folders.
registry_values() {  # KEY: NAME=DATA lines, as reg prints them
  wine_query 30 reg query "$1" | tr -d '\r' | sed -n 's/^ *\([^ ]*\) *REG_[A-Z_]* *\(.*\)$/\1=\2/p'
}
# The uninstaller runs a copy of itself from a folder ~nsu*.tmp in %TEMP% and returns at once; the
# uninstall is over when that copy has ended. It may start a new session (the snapshot before it ends the
# last): where that session is lost (session_lost), it is run again in a new one, up to twice, while it is
# still there. The comparison of the prefix afterwards shows whatever a lost try left.
uninstall_silently() {
  local try status
  for try in 1 2 3; do
    status=0
    run_watched 120 "$work/uninstall.log" "$WINE" "$program_files\\boxview\\Uninstall.exe" /S || status=$?
    [ "$status" = 125 ] || break
    { echo "the session was lost during the silent uninstall (try $try of 3); what Wine ran:"; wine_processes; } >&2
    end_wine_processes
    [ -f "$installed/Uninstall.exe" ] || { status=0; break; }
  done
  [ "$status" = 0 ] || { echo "Uninstall.exe /S: exit code $status" >&2; return 1; }
  wait_until 120 eval '! pgrep -f "~nsu" >/dev/null'
}
# run_and_close: starts $EXE, waits for its window, closes it and checks that it ended with exit code 0.
# Under qemu the start of a new session can take the wineserver down with it (seen once in CI: the
# program's Wine said "wineserver crashed"; it, wineboot and the services were left waiting on their
# pipes, with no window), or hang. A server that dies of a signal leaves the program waiting on its pipe
# without a word. Either way (session_lost) the program is started again in a new session, up to twice;
# any other start without a window fails.
shown_or_lost() { visible_window Form1 >/dev/null || session_lost "$app_pid" "$work/app.log"; }
run_and_close() {
  local try
  for try in 1 2 3; do
    server_seen='' server_missing_since=''
    start_app
    wait_until 60 shown_or_lost || fail "no visible window \"Form1\" after $WAIT_LIMIT s"
    if visible_window Form1 >/dev/null; then
      wmctrl -c Form1
      wait_app_exit 30
      return
    fi
    echo "the session was lost while $EXE started (try $try of 3); its output and what Wine ran:"
    fail_details
    kill "$app_pid" 2>/dev/null
    end_wine_processes
    wait "$app_pid" 2>/dev/null
    app_pid=
  done
  fail "three sessions were lost while $EXE started"
}

# What the prefix holds, for the comparison after the uninstall: every file and folder outside Windows'
# own folder and the temporary folders, and the name of every registry key (system.reg: HKLM, user.reg:
# HKCU; written when the session ends). The uninstaller's copy of itself in %TEMP%, which
# the system deletes at its next start, is the one trace it may leave. Left out are the keys Wine keeps
# for itself: its own settings (Software\Wine), its Plug and Play records of devices (Enum, Control\Class,
# Control\DeviceClasses) and the services of its own device drivers (Services\winehid and the like),
# which it writes whenever its input bus gets to them (under qemu, the HID devices of one run, and the
# HID driver's service of another, appeared between the two snapshots), and the network cards each
# session's start records anew (a session whose wineserver crashed under qemu left the key missing).
prefix_state() {
  end_wine_processes
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | sort)
  { sed -n 's/^\(\[[^]]*\]\).*/HKLM \1/p' "$WINEPREFIX/system.reg"
    sed -n 's/^\(\[[^]]*\]\).*/HKCU \1/p' "$WINEPREFIX/user.reg"; } \
    | grep -v -E -e '^HK.. \[Software\\\\Wine(\\\\|\])' \
        -e '^HKLM \[System\\\\CurrentControlSet\\\\(Enum|Control\\\\Class|Control\\\\DeviceClasses|Services\\\\wine[a-z0-9]*)(\\\\|\])' \
        -e '^HKLM \[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\NetworkCards(\\\\|\])' \
    | sort
}

{ read -r program_files; read -r program_data; } < <(wine_query 30 cmd /c 'echo %ProgramFiles%&echo %ProgramData%' | tr -d '\r')
[ -n "$program_files" ] || fail "Wine reports no Program Files folder"
# Wine fills in some of the registry the first time a program shows a window in the prefix (the theme's
# colours, ThemeManager in HKCU): the built program runs once first, as the installed one will, so that
# the snapshot before holds what any run adds.
run_and_close
prefix_state >"$work/before"

# Whatever happens, the prefix is left without boxview.
uninstall() { [ -f "$installed/Uninstall.exe" ] && uninstall_silently; }
installed=$(windows_path_of "$program_files\\boxview")
trap 'uninstall; stop_wine' EXIT

# The install starts a new session, which under qemu can take the server down or hang: then it is run
# again in a new one, up to twice.
for try in 1 2 3; do
  status=0
  run_watched 120 "$work/setup.log" "$WINE" "$setup" /S || status=$?
  [ "$status" = 125 ] || break
  echo "the session was lost during the silent install (try $try of 3); what Wine ran:"
  wine_processes
  end_wine_processes
done
[ "$status" = 0 ] || fail "the silent install failed (exit code $status): $(tr -d '\r' <"$work/setup.log" | tail -n 5)"

# The files, as the prefix holds them; the program is the built one, stripped by cpack.
[ "$(cd "$installed" && ls | sort | tr '\n' ' ')" = "LICENSE.txt Uninstall.exe boxview.exe " ] \
  || fail "$program_files\\boxview holds: $(ls "$installed" | tr '\n' ' ')"
i686-w64-mingw32-strip -o "$work/boxview.exe" "$EXE"
cmp -s "$installed/boxview.exe" "$work/boxview.exe" || fail "the installed boxview.exe is not the built one"
cmp -s "$installed/LICENSE.txt" "$source/LICENSE" || fail "the installed LICENSE.txt is not LICENSE"

# The uninstall key, as Wine's reg reads it.
uninstall_values=$(registry_values "$uninstall_key")
for expected in "DisplayName=boxview" "DisplayVersion=$version" "Publisher=The boxview developers" \
                "UninstallString=\"$program_files\\boxview\\Uninstall.exe\"" \
                "DisplayIcon=$program_files\\boxview\\boxview.exe"; do
  name=${expected%%=*}
  value=$(sed -n "s/^$name=//p" <<<"$uninstall_values")
  [ "$name=$value" = "$expected" ] || fail "$uninstall_key has $name='$value', expected '${expected#*=}'"
done
# The project has no web site and no mail address, so the key names none (no URLInfoAbout, no Contact).
! grep -E 'https?://|@' <<<"$uninstall_values" || fail "$uninstall_key names an address"

# The shortcut, in the Start menu's programs of all users, points at the program with its icon.
programs=$program_data'\Microsoft\Windows\Start Menu\Programs'
link=$(windows_path_of "$programs\\boxview\\boxview.lnk")
[ -f "$link" ] || fail "no shortcut $programs\\boxview\\boxview.lnk; the Start menu holds: $(cd "$(windows_path_of "$programs")" && find . -name '*.lnk')"
"$here/shell_link.py" "$link" >"$work/link" || fail "cannot read the shortcut"
expected_link="target=$program_files\\boxview\\boxview.exe
icon=$program_files\\boxview\\boxview.exe,0"
[ "$(cat "$work/link")" = "$expected_link" ] || fail "the shortcut holds
$(cat "$work/link")
expected
$expected_link"

# Started from where it was installed, the program shows its window and ends when it is closed.
EXE="$program_files\\boxview\\boxview.exe"
run_and_close

uninstall_silently || fail "the silent uninstall failed or did not end"
prefix_state >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "the uninstall left the prefix changed (< before, > after):
$(cat "$work/left")"
echo "installed ${setup##*/} to $program_files\\boxview, ran it, uninstalled it: nothing left"
