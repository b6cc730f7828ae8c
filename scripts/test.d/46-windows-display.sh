# zuvodize.exe on a real DirectDraw display: Wine with its OpenGL renderer (Mesa, software) on
# Xvfb, in a throw-away 32-bit prefix. `check` composes every case in system and video memory;
# `show --pattern` runs as a host would, windowed and full screen, where a display depth change
# in the middle of the loop makes the surfaces lost.
set -euo pipefail
cd "$ZU_ROOT"
build=build/win32
cmake --preset win32 >/dev/null
ninja -C "$build" -j "$ZU_JOBS" ZUVODIZE_ZU ZUVODIZE_ZU_levels zuvodize zuvodize_testing zu_wine_tests \
  zu_console_key

source "$ZU_ROOT/scripts/wine-prefix.sh" win32
# Xvfb picks a free display itself and writes its number once it accepts clients.
exec 3>"$scratch/display"
# The screen is also an XWD file in $scratch (-fbdir), read by pattern_words.py.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$scratch" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
stop_xvfb() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
zu_on_exit=stop_xvfb
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
wineboot -i >/dev/null 2>&1

# expect FILE TEXT: the output holds the line (a fixed string).
expect() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }

cd "$build"
slot2='HKLM\SOFTWARE\ZRV\MORVANE\PELIX\2'
wine reg add "$slot2" /v AnaglyphType /t REG_DWORD /d 2 /f >/dev/null
wine reg add "$slot2" /v OtherGreen /t REG_DWORD /d 1 /f >/dev/null
wine reg add "$slot2" /v RedLeft /t REG_DWORD /d 1 /f >/dev/null
wine reg query "$slot2" >"$scratch/slot2-before.txt"

echo "--- zuvodize check"
wine zuvodize.exe check >"$scratch/check.txt" || { cat "$scratch/check.txt"; fail "check"; }
cat "$scratch/check.txt"
# The GL renderer offers video memory in every format: a row without it means a setup fault. A
# video-memory surface counts as offered only where its description says DDSCAPS_VIDEOMEMORY, so
# those rows go through the driver's streaming reads.
! grep -q "not offered" "$scratch/check.txt" || fail "a surface format was not offered"
expect "$scratch/check.txt" "check: every case the display offers is right"
# The machine's settings are as they were, and the scratch key is gone.
wine reg query "$slot2" | cmp -s - "$scratch/slot2-before.txt" || fail "check changed slot 2"
! wine reg query 'HKCU\Software' | grep -q "ZUVODIZE_ZU" || fail "check left its scratch key"

# The levels below the highest, lowest first (compose/kernels/cpu_level.h).
lower_levels=$(cmake -P "$ZU_ROOT/cmake/cpu_levels.cmake" | sed 's/ [^ ]*$//')

# The lower row-kernel levels on the same surfaces (video memory has pitches of its own).
for level in $lower_levels; do
  ZUVODIZE_CPU=$level wine zuvodize.exe check --dll 'levels\ZUVODIZE_ZU.dll' >"$scratch/level.txt" ||
    { cat "$scratch/level.txt"; fail "check at kernel level $level"; }
  echo "kernel level $level: $(tail -n1 "$scratch/level.txt" | tr -d '\r')"
done

echo "--- zuvodize check --slot 2 (installed: grey red/green, red from the first view)"
wine zuvodize.exe check --slot 2 >"$scratch/slot.txt" || { cat "$scratch/slot.txt"; fail "check --slot 2"; }
expect "$scratch/slot.txt" "slot 2 as installed: grey red/green, red from the first view"
sed -n '/^memory/,/^\r\?$/p' "$scratch/slot.txt"
expect "$scratch/slot.txt" "check: every case the display offers is right"
# An AnaglyphType without a composition: every frame answers 1 and leaves the pixels alone.
wine reg add 'HKLM\SOFTWARE\ZRV\MORVANE\PELIX\3' /v AnaglyphType /t REG_DWORD /d 3 /f >/dev/null
# The table shows that the DLL answers as it must; the verdict, that the slot composes nothing.
status=0
wine zuvodize.exe check --slot 3 >"$scratch/slot3.txt" || status=$?
[ "$status" -eq 1 ] || { cat "$scratch/slot3.txt"; fail "check --slot 3 exited $status, not 1"; }
[ "$(grep -cE "bits +ok \(1\)" "$scratch/slot3.txt")" -eq 10 ] || { cat "$scratch/slot3.txt"; fail "slot 3"; }
[ "$(tail -n 1 "$scratch/slot3.txt" | tr -d '\r')" = \
  "check: the driver answers as it must, but slot 3 composes nothing: its installed AnaglyphType is 3 (0, 1 or 2 compose); every frame of the slot fails with status 1" ] ||
  { cat "$scratch/slot3.txt"; fail "check --slot 3: the last line does not say that the slot composes nothing"; }
# Windows errors in words, then the number.
echo 'not a DLL' >not-a-dll.dll
for dll in "missing.dll|Windows error 126" "not-a-dll.dll|Windows error 193"; do
  status=0
  wine zuvodize.exe check --dll "${dll%%|*}" 2>"$scratch/err.txt" || status=$?
  [ "$status" -eq 2 ] || fail "check of ${dll%%|*} exited $status, not 2"
  sed -i 's/\r$//' "$scratch/err.txt"
  cat "$scratch/err.txt"
  grep -qE "^zuvodize: cannot load ${dll%%|*}: [A-Za-z][^(]+ \(${dll#*|}\)$" "$scratch/err.txt" ||
    fail "check of ${dll%%|*}: the system's message and the number are not both given"
done
rm not-a-dll.dll
status=0
wine zuvodize.exe check --dll 'C:\windows\system32\version.dll' >"$scratch/bad.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "check of a DLL without the hooks exited $status, not 1"
expect "$scratch/bad.txt" "ZRV_DDPreDisplay @7: not exported by name"

# Wine's GDI renderer has no video memory: those rows are not offered, the others still checked.
wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /t REG_SZ /d gdi /f >/dev/null
wine zuvodize.exe check >"$scratch/gdi.txt" || { cat "$scratch/gdi.txt"; fail "check on GDI"; }
wine reg delete 'HKCU\Software\Wine\Direct3D' /v renderer /f >/dev/null
[ "$(grep -c "^video memory .*not offered by this display (DDERR_NODIRECTDRAWHW)" "$scratch/gdi.txt")" \
  -eq 5 ] || { cat "$scratch/gdi.txt"; fail "GDI renderer: video memory rows"; }
expect "$scratch/gdi.txt" "system memory  32 bits  ok"

echo "--- zuvodize show LEFT RIGHT (the demo's pair), windowed, 30 frames"
wine zuvodize.exe demo --out demo >/dev/null
wine zuvodize.exe show demo/left.png demo/right.png --frames 30 >"$scratch/pair.txt" ||
  { cat "$scratch/pair.txt"; fail "show of a picture pair"; }
expect "$scratch/pair.txt" "show: 30 frames shown of 30"
expect "$scratch/pair.txt" "640x400 at 32 bits"
rm -rf demo

# The test options (a display depth change, the driver's blocks counted) are in the test build of
# the program only, zuvodize_testing.exe.
echo "--- zuvodize show --pattern, windowed, 300 frames"
wine zuvodize_testing.exe show --pattern --frames 300 --count-blocks >"$scratch/window.txt" ||
  { cat "$scratch/window.txt"; fail "show windowed"; }
cat "$scratch/window.txt"
expect "$scratch/window.txt" "show: 300 frames shown of 300"
expect "$scratch/window.txt" "frames the driver refused: 0"

echo "--- zuvodize show --pattern --frames 0: until Esc or the window's closing, windowed and full screen"
# The test build posts the key or WM_CLOSE to the window just before frame 40's driver call.
for end in press-escape-at close-at; do
  wine zuvodize_testing.exe show --pattern --frames 0 --$end 40 >"$scratch/end.txt" ||
    { cat "$scratch/end.txt"; fail "show --frames 0 --$end 40"; }
  expect "$scratch/end.txt" "show: until Esc is pressed or the window is closed"
  expect "$scratch/end.txt" "show: 41 frames shown of 41"
  wine explorer /desktop=zuvodize,1024x768 zuvodize_testing.exe show --pattern --fullscreen \
    --frames 0 --$end 40 >"$scratch/end.txt" 2>&1 || true
  expect "$scratch/end.txt" "show: 41 frames shown of 41"
  echo "$end: ended after frame 40, windowed and full screen"
done

echo "--- zuvodize show --pattern --fullscreen in a virtual desktop, 300 frames, 32 to 16 bits at 150"
# explorer does not pass the program's exit status on: its report is checked instead.
wine explorer /desktop=zuvodize,1024x768 zuvodize_testing.exe show --pattern --fullscreen \
  --frames 300 --change-mode-at 150 --count-blocks >"$scratch/full.txt" 2>&1 || true
cat "$scratch/full.txt"
expect "$scratch/full.txt" "frame 150: display mode changed to 16 bits (SetDisplayMode answered DD_OK)"
# The lost back buffer fails the driver's lock; it leaves neither surface locked.
expect "$scratch/full.txt" "frame 150: the driver answered 0x60013 RESULT_LOCK_FAILED; Unlock afterwards answered DDERR_NOTLOCKED and DDERR_NOTLOCKED"
expect "$scratch/full.txt" "show: 299 frames shown of 300"
expect "$scratch/full.txt" "full screen (flip chain), 640x480 at 16 bits"
expect "$scratch/full.txt" "frames the driver refused: 1: 1 x 0x60013 RESULT_LOCK_FAILED"
expect "$scratch/full.txt" "surfaces lost and restored: 1"

# Channel-mask frames at 32 and then 16 bits: the staging buffers are allocated, replaced at the
# new depth and all freed by ZRV_DDPreDeinitialize.
for run in window full; do
  grep -qE "driver blocks: ([1-9][0-9]*) GlobalAlloc, \1 GlobalFree, 0 failed, 0 stray frees, 0 held after ZRV_DDPreDeinitialize \(answered 0 RESULT_OK\)" \
    "$scratch/$run.txt" || fail "$run: the driver's blocks are not balanced"
done

echo "--- show --pattern composes with the slot's installed settings: nothing, then RedLeft 1"
words_on_screen() { python3 "$ZU_ROOT/scripts/test.d/pattern_words.py" "$scratch/Xvfb_screen0"; }
slot0='HKLM\SOFTWARE\ZRV\MORVANE\PELIX\0'
for c in "|LEFT cyan, RIGHT red" "--red-left 1|LEFT red, RIGHT cyan"; do
  options=${c%|*} want=${c#*|}
  # shellcheck disable=SC2086
  [ -z "$options" ] || wine zuvodize.exe settings --slot 0 $options >/dev/null
  # No window of an earlier run is left on the screen.
  for _ in $(seq 20); do [ "$(words_on_screen)" = "no pattern" ] && break; sleep 0.2; done
  [ "$(words_on_screen)" = "no pattern" ] || fail "a pattern is on the screen before show starts"
  wine zuvodize.exe show --pattern --seconds 6 >"$scratch/shown.txt" &
  shown=$!
  seen="no pattern"
  for _ in $(seq 30); do
    sleep 0.1
    seen=$(words_on_screen)
    [ "$seen" = "no pattern" ] || break
  done
  wait "$shown" || { cat "$scratch/shown.txt"; fail "show --pattern with ${options:-nothing installed}"; }
  echo "${options:-nothing installed}: $seen"
  [ "$seen" = "$want" ] || fail "show --pattern with ${options:-nothing installed}: $seen, not $want"
done
wine reg delete "$slot0" /f >/dev/null 2>&1

echo "--- zuvodize.exe in a console window of its own, as Explorer starts it"
# wineconsole gives the program a console window that closes when it ends; zu_console_key reads
# that window's text once it ends with the prompt, and only then presses Enter.
prompt="Press a key to close this window."
wineconsole zuvodize.exe >/dev/null 2>&1 &
console=$!
read_status=1
for _ in $(seq 100); do
  read_status=0
  wine zu_console_key.exe zuvodize.exe 'Z:'"${scratch//\//\\}"'\console.txt' "$prompt" 2>/dev/null ||
    read_status=$?
  [ "$read_status" -eq 0 ] && break
  sleep 0.2
done
[ "$read_status" -eq 0 ] || { cat "$scratch/console.txt" 2>/dev/null; fail "no console window waiting with '$prompt'"; }
for _ in $(seq 50); do kill -0 "$console" 2>/dev/null || break; sleep 0.2; done
! kill -0 "$console" 2>/dev/null || fail "zuvodize.exe did not end after the key"
wait "$console" || true
sed -n '1,5p;/^usage: zuvodize/p;/^Press a key/p' "$scratch/console.txt"
expect "$scratch/console.txt" "zuvodize.exe is the command-line tool of the ZUVODIZE_ZU anaglyph driver: it"
expect "$scratch/console.txt" "usage: zuvodize <command> [options]"
expect "$scratch/console.txt" "  settings  show or change the four slots' settings in the registry"

# The test host's random frames on video-memory surfaces, which need this display (they write and
# delete the slot keys, so they come last): every format, geometry and setting byte for byte
# against the frame model, at the highest level and where the streaming block is filled by
# movntdqa (ssse3) and by plain copies (c, sse2).
for level in "" $lower_levels; do
  dll=ZUVODIZE_ZU.dll
  [ -z "$level" ] || dll='levels\ZUVODIZE_ZU.dll'
  env ${level:+ZUVODIZE_CPU=$level} wine zu_wine_tests.exe --gtest_brief=1 \
    --gtest_filter='*_video_memory' "$dll" >"$scratch/video.txt" 2>&1 ||
    { cat "$scratch/video.txt"; fail "video-memory frames ${level:-(highest level)}"; }
  ! grep -q "SKIPPED" "$scratch/video.txt" || { cat "$scratch/video.txt"; fail "video-memory frames skipped"; }
  expect "$scratch/video.txt" "wine tests: 61 tests passed, 0 failed"
  echo "video-memory random frames ${level:-(highest level)}: $(tail -n1 "$scratch/video.txt" | tr -d '\r')"
done

echo "windows display: check, show and video-memory frames passed"
