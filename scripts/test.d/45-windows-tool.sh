# zuvodize.exe, cross-built like the DLL: it imports only system DLLs and holds the Linux tool's
# codec (libpng, libjpeg-turbo, zlib) and no other, and under Wine (headless, in a throw-away
# prefix) its help, its usage errors and its refusals behave as on Linux, compose gives the same
# pixels as the Linux tool for the same PNG pair and writes the same PNG and JPEG bytes, every
# PNG colour type and depth and every kind of JPEG decodes to the Linux tool's pixels, and the
# parts where Windows differs (names in the ANSI code page, pipes) work.
set -euo pipefail
cd "$ZU_ROOT"
win=build/win32
cmake --preset win32 >/dev/null
ninja -C "$win" -j "$ZU_JOBS" zuvodize zuvodize_testing ZUVODIZE_ZU ZUVODIZE_ZU_levels
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS" zuvodize ZUVODIZE_ZU zu_tests
exe=$PWD/$win/zuvodize.exe
linux=$PWD/build/native/tool/zuvodize
source "$ZU_ROOT/scripts/wine-prefix.sh" win32

echo "--- imports of zuvodize.exe"
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
echo "$imports"
system='^(KERNEL32|ADVAPI32|USER32|GDI32|DDRAW|VERSION|msvcrt)\.dll$'
while read -r dll; do
  grep -qiE "$system" <<<"$dll" || fail "zuvodize.exe imports $dll, which is not a system DLL"
done <<<"$imports"
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q "large address aware" <<<"$headers" ||
  fail "zuvodize.exe is not large-address-aware (2 GB of address space instead of 4)"
echo "large address aware"

echo "--- nothing for tests in what ships"
# Each text is in a test build (so the search would find it) and in no program or library that
# ships: the test options of zuvodize.exe are in zuvodize_testing.exe only, the memory surfaces'
# test helpers in tests/support/ only.
holds() { grep -qaF -- "$2" "$1"; }
for text in "--change-mode-at" "display mode changed to" "driver blocks: " "deny-open" \
  "unknown registry fault"; do
  holds "$win/zuvodize_testing.exe" "$text" || fail "zuvodize_testing.exe lacks '$text'"
  ! holds "$exe" "$text" || fail "zuvodize.exe holds '$text', which is for its tests"
done
for text in GuardsIntact FillRandom Snapshot; do
  holds build/native/tests/zu_tests "$text" || fail "the unit tests lack '$text'"
  for shipped in build/native/libZUVODIZE_ZU.so "$linux" "$exe"; do
    ! holds "$shipped" "$text" || fail "$shipped holds '$text', which is for tests"
  done
done
# The kernel-level cap: its function (a symbol of the unstripped native builds) and the variable
# that sets it are in the test builds only.
for text in CapCpuLevel ZUVODIZE_CPU; do
  holds build/native/tests/zu_tests "$text" || fail "the unit tests lack '$text'"
  for shipped in build/native/libZUVODIZE_ZU.so "$linux" "$exe" "$win/ZUVODIZE_ZU.dll"; do
    ! holds "$shipped" "$text" || fail "$shipped holds '$text', which is for tests"
  done
done
holds "$win/levels/ZUVODIZE_ZU.dll" ZUVODIZE_CPU || fail "the levels/ DLL lacks ZUVODIZE_CPU"
echo "ZUVODIZE_ZU.dll, zuvodize.exe, zuvodize and libZUVODIZE_ZU.so hold no test option, test"
echo "helper or level cap"

echo "--- the codec: the Linux tool's libraries"
# Failure reasons of the stb image loader, which zuvodize.exe once decoded with.
stb_reasons=("bad code lengths" "bad huffman code" "bad DHT header" "bad png sig" "outofdata"
             "unknown image type" "expected marker" "bad IHDR len" "multiple IHDR" "no SOI")
exe_strings=$(strings -a "$exe")
for reason in "${stb_reasons[@]}"; do
  ! grep -qxF "$reason" <<<"$exe_strings" || fail "zuvodize.exe holds the stb loader ('$reason')"
done
linux_png=$(dpkg-query -W -f='${Version}' libpng-dev)
grep -qF "libpng version ${linux_png%%-*}" <<<"$exe_strings" ||
  fail "zuvodize.exe holds no libpng ${linux_png%%-*}, the Linux build's"
echo "Linux build: libpng-dev $linux_png, libjpeg62-turbo-dev" \
  "$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev), zlib1g-dev" \
  "$(dpkg-query -W -f='${Version}' zlib1g-dev); zuvodize.exe, from Debian's sources:"
sed -n 's/^  \(libpng\|libjpeg-turbo\|zlib\) /&/p' "$win/packaging/INSTALL.txt"

wineboot -i >/dev/null 2>&1
cd "$scratch"

# Runs the exe; its stdout and stderr land in out and err with Windows line ends removed.
status=0
run() {
  status=0
  wine "$exe" "$@" >out 2>err || status=$?
  sed -i 's/\r$//' out err
}
expect() {  # STATUS DESCRIPTION
  [ "$status" -eq "$1" ] || { cat out err >&2; fail "$2: exit status $status, expected $1"; }
}

echo "--- help"
run --help
expect 0 "zuvodize.exe --help"
commands="demo compose check show settings"
for command in $commands; do
  grep -q "^  $command " out || fail "--help does not list $command"
done
for command in $commands; do
  run "$command" --help
  expect 0 "$command --help"
  grep -q "^usage: zuvodize $command" out || fail "$command --help prints no usage"
done
version=$(sed -n 's/^project(ZUVODIZE_ZU VERSION \([0-9.]*\).*/\1/p' "$ZU_ROOT/CMakeLists.txt")
run --version
expect 0 "zuvodize.exe --version"
[ "$(cat out)" = "zuvodize $version" ] || fail "--version says '$(cat out)', not 'zuvodize $version'"

echo "--- on a terminal, without a console window of its own: no waiting for a key"
# Wine gives a program started from a Unix terminal a console of its own on that terminal; only a
# console window that closes with the program needs the wait (stage 46 starts one).
# Wine draws a space as a cursor step (ESC [1C).
status=0
timeout 30 script -qec "wine '$exe'" /dev/null </dev/null >raw || status=$?
[ "$status" -ne 124 ] || fail "zuvodize.exe on a terminal waits for a key (ended after 30 s)"
sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' raw | tr -d '\r' >out
! grep -q "Press a key" out || { cat out >&2; fail "zuvodize.exe on a terminal waits for a key"; }
grep -q "^see 'zuvodize --help'" out || { cat out >&2; fail "zuvodize.exe on a terminal: no usage line"; }
echo "on a terminal: the usage error, no wait"

echo "--- compose against the Linux tool"
"$linux" demo --out pair >/dev/null
cases=("--red-left" "--type 1 --red-left" "--type 2 --other-green" "--type 1 --format 16"
       "--red-left --format 15" "--type 2 --format 24")
for flags in "${cases[@]}"; do
  # shellcheck disable=SC2086
  run compose pair/left.png pair/right.png -o windows.png $flags
  expect 0 "compose $flags"
  # shellcheck disable=SC2086
  "$linux" compose pair/left.png pair/right.png -o linux.png $flags 2>/dev/null >/dev/null
  # A view composed with itself is itself: the Linux tool re-encodes the Windows pixels with
  # the same PNG writer as its own output.
  "$linux" compose windows.png windows.png -o reencoded.png >/dev/null
  cmp -s reencoded.png linux.png || fail "compose $flags: the pixels differ from the Linux tool's"
  cmp -s windows.png linux.png || fail "compose $flags: the PNG differs from the Linux tool's"
  echo "same PNG: compose $flags"
done

echo "--- demo"
run demo --out demo
expect 0 "demo"
[ "$(ls demo/*.png | wc -l)" -eq 11 ] || fail "demo did not write its 11 pictures"
tail -n 1 out

echo "--- PNG of every colour type and depth, and JPEG of every kind, decoded alike"
for picture in "$ZU_ROOT"/tests/tool/pictures/*.png "$ZU_ROOT"/tests/tool/pictures/*.jpg; do
  name=$(basename "$picture")
  cp "$picture" "$name"
  run compose "$name" "$name" -o windows.png
  expect 0 "compose $name"
  "$linux" compose "$name" "$name" -o linux.png >/dev/null
  "$linux" compose windows.png windows.png -o reencoded.png >/dev/null
  cmp -s reencoded.png linux.png || fail "$name: decoded unlike the Linux tool"
  echo "same pixels: $name"
done

echo "--- JPEG out, overwriting in place"
run compose pair/left.png pair/right.png --red-left -o out.jpg
expect 0 "compose -o out.jpg"
"$linux" compose pair/left.png pair/right.png --red-left -o linux.jpg >/dev/null
cmp -s out.jpg linux.jpg || fail "compose -o out.jpg: the JPEG differs from the Linux tool's"
echo "same JPEG: compose -o out.jpg"
run compose out.jpg out.jpg -o windows.png
expect 0 "compose over an existing file"

echo "--- names in the ANSI code page, pictures from pipes"
cp pair/left.png "gauche-é.png"
cp "$ZU_ROOT/tests/tool/pictures/rgb-420.jpg" "droite-ü.jpg"
# Wine takes the arguments' characters from the locale, and a UTF-8 one gives code page 1252.
LC_ALL=C.UTF-8 run compose "gauche-é.png" "droite-ü.jpg" -o "résultat-ß.png"
expect 0 "compose with accented names"
"$linux" compose "gauche-é.png" "droite-ü.jpg" -o linux.png 2>/dev/null >/dev/null
cmp -s "résultat-ß.png" linux.png || fail "compose with accented names: not the Linux tool's PNG"
echo "same PNG: compose gauche-é.png droite-ü.jpg -o résultat-ß.png"
# Windows can seek in a pipe and lose what was read of it: the exe never seeks an input.
for name in rgb-444.jpg rgba-16.png; do
  rm -f fifo && mkfifo fifo
  cat "$ZU_ROOT/tests/tool/pictures/$name" >fifo &
  run compose fifo pair/right.png -o windows.png
  wait $!
  expect 0 "compose from a pipe of $name"
  "$linux" compose "$ZU_ROOT/tests/tool/pictures/$name" pair/right.png -o linux.png 2>/dev/null >/dev/null
  cmp -s windows.png linux.png || fail "compose from a pipe of $name: not the Linux tool's PNG"
  echo "same PNG: compose from a pipe of $name"
done
echo "--- - for standard input and output; a pipe refused after 1 GiB"
status=0
wine "$exe" compose - pair/right.png -o windows.png <pair/left.png >out 2>err || status=$?
expect 0 "compose - (standard input)"
"$linux" compose pair/left.png pair/right.png -o linux.png 2>/dev/null >/dev/null
cmp -s windows.png linux.png || fail "compose from standard input: not the Linux tool's PNG"
status=0
wine "$exe" compose pair/left.png pair/right.png -o - --output-type png >stdout.png 2>err || status=$?
expect 0 "compose -o - (standard output)"
cmp -s stdout.png linux.png || fail "compose to standard output: not the Linux tool's PNG"
status=0
(printf '\xff\xd8\xff'; head -c 1100M /dev/zero) | wine "$exe" compose - pair/right.png -o x.png \
  >out 2>err || status=$?
sed -i 's/\r$//' err
expect 2 "compose of an endless pipe"
[ "$(cat err)" = "zuvodize: standard input: file too large (more than 1 GiB read; the limit is 1 GiB)" ] ||
  { cat err >&2; fail "an endless pipe: not refused at 1 GiB"; }
echo "standard input and output as files; a pipe refused after 1 GiB"

echo "--- --slot: one parser and one wording in every command"
for command in "compose pair/left.png pair/right.png -o x.png" check "show --pattern" settings \
  "settings --type 1"; do
  for slot in 4 -1 one 4294967296 3.0 ""; do
    # shellcheck disable=SC2086
    run $command --slot "$slot"
    expect 2 "$command --slot '$slot'"
    # settings adds "; nothing was changed" when the command would have changed values.
    [[ "$(head -n 1 err)" == "zuvodize: --slot must be 0, 1, 2 or 3, not '$slot'"* ]] ||
      { cat err >&2; fail "$command --slot '$slot': not the one wording"; }
    [ ! -s out ] || fail "$command --slot '$slot' wrote to stdout"
  done
done
[ ! -e x.png ] || fail "a refused --slot wrote x.png"
echo "every command refuses 4, -1, one, 4294967296, 3.0 and '' alike"

echo "--- refusals: one line, exit 2, nothing read whole"
truncate -s 2G huge.png
printf '\x89PNG\r\n\x1a\n' | dd of=huge.png conv=notrunc status=none
refusals=(
  "compose pair/left.png pair/right.png -o out.gif|the output's name must end in .png"
  "compose pair/left.png pair/right.png -o x.png --slot -1|--slot must be 0, 1, 2 or 3, not '-1'"
  "compose pair/left.png|no output file given"
  "frobnicate|unknown command 'frobnicate'"
  "check --bogus|see 'zuvodize check --help'"
  "show --bogus|see 'zuvodize show --help'"
  "show --pattern --seconds -1|--seconds cannot be negative ('-1'); 0, the default, sets no limit"
  "show --pattern --frames x|--frames must be a whole number (0, the default, sets no limit), not 'x'"
  "compose pair/left.png pair/right.png -o x.png --red-left 2|--red-left takes 0 or 1 (--red-left alone means 1), not '2'"
  "settings --bogus|see 'zuvodize settings --help'"
  "demo --bogus|see 'zuvodize demo --help'"
)
for refusal in "${refusals[@]}"; do
  # shellcheck disable=SC2086
  run ${refusal%%|*}
  expect 2 "${refusal%%|*}"
  [ "$(wc -l <err)" -eq 2 ] && grep -q "^see 'zuvodize.* --help'$" err && [ ! -s out ] ||
    { cat err >&2; fail "${refusal%%|*}: not one line and the hint"; }
  grep -qF -- "${refusal#*|}" err || { cat err >&2; fail "${refusal%%|*}: wrong message"; }
done
# This stage runs without a display.
run show --pattern --frames 1
expect 2 "show without a display"
[ "$(wc -l <err)" -eq 1 ] && grep -q "^zuvodize: no display: show needs a desktop to present on; " err ||
  { cat err >&2; fail "show without a display: not one line saying so"; }
cat err
head -c 100 pair/left.png >cut.png
head -c 300 out.jpg >cut.jpg
: >empty.png
# A Huffman table of more than 256 codes: refused by libjpeg before anything is written.
cp "$ZU_ROOT/fuzz/corpus/image_fuzzer/jpeg_dht_more_than_256_codes.jpg" dht.jpg
for input in huge.png /dev/zero cut.png cut.jpg empty.png pair dht.jpg; do
  run compose "$input" pair/right.png -o x.png
  expect 2 "compose $input"
  [ "$(wc -l <err)" -eq 1 ] && grep -q "^zuvodize: $input: " err ||
    { cat err >&2; fail "compose $input: not one line naming the file"; }
  cat err
done
[ ! -e x.png ] || fail "a refused compose wrote x.png"
