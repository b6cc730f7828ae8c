# zuvodize.exe settings in a 64-bit Wine prefix, where the 32-bit driver reads the 32-bit view
# of the registry; then what the package zip holds and what its programs import.
set -euo pipefail
cd "$ZU_ROOT"
build=build/win32
cmake --preset win32 >/dev/null
ninja -C "$build" -j "$ZU_JOBS" ZUVODIZE_ZU zuvodize zuvodize_testing zu_slot_probe package >/dev/null
exe=$(pwd)/$build/zuvodize.exe
# The test build of the program, which alone has --registry-fault (a registry that fails).
testing_exe=$(pwd)/$build/zuvodize_testing.exe
probe=$(pwd)/$build/zu_slot_probe.exe
dll=$(pwd)/$build/ZUVODIZE_ZU.dll

source "$ZU_ROOT/scripts/wine-prefix.sh" win64
wineboot -i >/dev/null 2>&1
reg64() { /usr/lib/wine/wine64 reg "$@" 2>/dev/null | tr -d '\r'; }
key='HKLM\SOFTWARE\ZRV\MORVANE\PELIX'
# install_values SLOT LIST: the slot's key removed from both views, then each value of LIST
# (VIEW;NAME;TYPE;DATA, comma-separated; VIEW 32 or 64) written.
install_values() {
  local entry entries bits name type data
  reg64 delete "$key\\$1" /f /reg:32 >/dev/null || true
  reg64 delete "$key\\$1" /f /reg:64 >/dev/null || true
  IFS=',' read -ra entries <<<"$2"
  for entry in "${entries[@]}"; do
    IFS=';' read -r bits name type data <<<"$entry"
    reg64 add "$key\\$1" /v "$name" /t "$type" /d "$data" /f "/reg:$bits" >/dev/null
  done
}
reg64 add 'HKCU\Software\Wine\Direct3D' /v renderer /t REG_SZ /d no3d /f >/dev/null

# Runs the tool (the test build for --registry-fault); its status, stdout and stderr land in
# $status, $scratch/out and $scratch/err.
tool() {
  local program=$exe
  case " $* " in *" --registry-fault "*) program=$testing_exe ;; esac
  set +e
  wine "$program" "$@" >"$scratch/out" 2>"$scratch/err"
  status=$?
  set -e
  sed -i 's/\r$//' "$scratch/out" "$scratch/err"
}
# What the DLL made of a slot: its status and composed pixel on one frame.
driver_reads() { wine "$probe" "$dll" "$1" | tr -d '\r' | sed 's/^slot [0-9]*: //'; }
registry_now() { reg64 query "$key" /s /reg:32 || true; }

echo "--- a write that fails half-way on a fresh machine leaves no key behind"
tool settings --slot 0 --type 1 --red-left 1 --registry-fault fail-change-2
cat "$scratch/err"
[ "$status" -eq 2 ] || fail "a failed write: status $status"
if reg64 query 'HKLM\SOFTWARE\ZRV' /reg:32 >/dev/null; then fail "a failed write left keys behind"; fi

echo "--- settings written by zuvodize.exe, and the same values written by reg.exe"
# Each line: the tool's options, and reg.exe's RedLeft, OtherGreen and AnaglyphType.
cases=(
  "--type 0 --red-left 0|0 0 0"
  "--type 0 --red-left 1|1 0 0"
  "--type 1 --red-left 1|1 0 1"
  "--type 2 --red-left 0 --other-green 0|0 0 2"
  "--type 2 --red-left 1 --other-green 1|1 1 2"
)
seen=""
for c in "${cases[@]}"; do
  options=${c%|*}
  read -r red green type <<<"${c#*|}"
  tool settings --slot 0 --reset
  [ "$status" -eq 0 ] || fail "settings --slot 0 --reset: status $status: $(cat "$scratch/err")"
  # shellcheck disable=SC2086
  tool settings --slot 0 $options
  [ "$status" -eq 0 ] || fail "settings --slot 0 $options: status $status: $(cat "$scratch/err")"
  reg64 delete "$key\\1" /f /reg:32 >/dev/null || true
  reg64 add "$key\\1" /v RedLeft /t REG_DWORD /d "$red" /f /reg:32 >/dev/null
  reg64 add "$key\\1" /v OtherGreen /t REG_DWORD /d "$green" /f /reg:32 >/dev/null
  reg64 add "$key\\1" /v AnaglyphType /t REG_DWORD /d "$type" /f /reg:32 >/dev/null
  by_tool=$(driver_reads 0)
  by_reg=$(driver_reads 1)
  echo "$options: the driver answers $by_tool"
  [ "$by_tool" = "$by_reg" ] || fail "$options: the driver reads '$by_tool', with reg.exe '$by_reg'"
  case "$seen" in *"[$by_tool]"*) fail "$options: the driver's frame is that of an earlier case" ;; esac
  seen="$seen[$by_tool]"
done

echo "--- the values are in the 32-bit view only, as REG_DWORDs"
reg64 query "$key\\0" /reg:32 | tee "$scratch/view32"
grep -Eq 'AnaglyphType +REG_DWORD +0x2' "$scratch/view32" || fail "AnaglyphType not in the 32-bit view"
grep -Eq 'RedLeft +REG_DWORD +0x1' "$scratch/view32" || fail "RedLeft not in the 32-bit view"
grep -Eq 'OtherGreen +REG_DWORD +0x1' "$scratch/view32" || fail "OtherGreen not in the 32-bit view"
if reg64 query "$key" /reg:64 >/dev/null; then fail "the 64-bit view holds $key"; fi

echo "--- --reset removes the three values"
tool settings --slot 0 --reset
[ "$status" -eq 0 ] || fail "--reset: status $status"
if reg64 query "$key\\0" /reg:32 | grep -Eq 'RedLeft|OtherGreen|AnaglyphType'; then
  fail "--reset left values behind"
fi
[ "$(driver_reads 0)" = "$(driver_reads 3)" ] || fail "after --reset slot 0 is not read as a slot without a key"

echo "--- values the driver takes unconverted or passes over"
# Wine lists a key's values in name order: the long ones come before AnaglyphType.
reg64 add "$key\\2" /v AnaglyphType /t REG_SZ /d 1 /f /reg:32 >/dev/null
reg64 add "$key\\2" /v RedLeft /t REG_BINARY /d 01 /f /reg:32 >/dev/null
reg64 add "$key\\3" /v Aardvark /t REG_BINARY /d "$(printf 'ab%.0s' $(seq 300))" /f /reg:32 >/dev/null
reg64 add "$key\\3" /v "$(printf 'A%.0s' $(seq 80))" /t REG_DWORD /d 7 /f /reg:32 >/dev/null
reg64 add "$key\\3" /v anaglyphtype /t REG_DWORD /d 2 /f /reg:32 >/dev/null
reg64 add "$key\\3" /v RedLeft /t REG_BINARY /d "$(printf '01%.0s' $(seq 257))" /f /reg:32 >/dev/null
names=$(reg64 query "$key\\3" /reg:32 | awk 'NF == 3 { print $1 }' | xargs)
[ "$names" = "$(printf 'A%.0s' $(seq 80)) Aardvark anaglyphtype RedLeft" ] ||
  fail "slot 3's values are enumerated in another order: $names"
tool settings
[ "$status" -eq 0 ] || fail "settings: status $status"
cat "$scratch/out"
expect_row() {  # slot, a pattern for one of the lines of its block in the table
  awk -v slot="$1" '/^[0-9]/ { inside = ($1 == slot) } inside' "$scratch/out" | grep -Eq "$2" ||
    fail "slot $1 has no line matching '$2' in the table"
}
expect_row 2 '^2 +RedLeft +REG_BINARY +1 +1 byte, zero-padded to four$'
expect_row 2 '^ +AnaglyphType +REG_SZ +49 +'
expect_row 2 '^ +no composition: every frame of the slot fails with status 1 \(AnaglyphType 49\)$'
expect_row 3 '^3 +RedLeft +REG_BINARY +0 +257 bytes, more than the driver.s 256: passed over$'
expect_row 3 '^ +AnaglyphType +REG_DWORD +2$'
expect_row 3 '^ +grey red/blue, red from the second view$'
case "$(driver_reads 2)" in "status 1,"*) ;; *) fail "the driver composed slot 2 with AnaglyphType 49" ;; esac
tool settings --slot 0 --type 2 --red-left 0 --other-green 0
[ "$(driver_reads 3)" = "$(driver_reads 0)" ] || fail "the driver reads slot 3 otherwise than the table says"

echo "--- refused: one line on stderr (and the see-help line for a usage error), status 2, nothing changed"
refused=(
  "settings --slot 4 --type 1"
  "settings --slot -1 --type 1"
  "settings --slot 0 --type 3"
  "settings --slot 0 --red-left 2"
  "settings --slot 0 --other-green x"
  "settings --type 1"
  "settings --slot 0 --reset --type 1"
  "settings --slot 0 red-left"
  "settings --slot 0 --type 1 --registry-fault deny-open"
  "settings --slot 2 --reset --registry-fault deny-open"
  "settings --slot 0 --type 1 --red-left 1 --other-green 1 --registry-fault fail-change-2"
  "settings --slot 2 --reset --registry-fault fail-change-2"
  "settings --slot 1 --type 1 --red-left 1 --registry-fault fail-change-2"
)
# Slot 1 without a key: a failed write must not leave one.
reg64 delete "$key\\1" /f /reg:32 >/dev/null
before=$(registry_now)
for r in "${refused[@]}"; do
  # shellcheck disable=SC2086
  tool $r
  echo "$r: $(head -n 1 "$scratch/err")"
  [ "$status" -eq 2 ] || fail "$r: status $status"
  case "$r" in
    *--registry-fault*) lines=1 ;;
    *) lines=2
      [ "$(tail -n 1 "$scratch/err")" = "see 'zuvodize settings --help'" ] ||
        fail "$r: a usage error without the see-help line" ;;
  esac
  [ "$(wc -l <"$scratch/err")" -eq "$lines" ] || fail "$r: not $lines lines on stderr"
  [ ! -s "$scratch/out" ] || fail "$r: wrote to stdout"
  [ "$(registry_now)" = "$before" ] || fail "$r: changed the registry"
done
grep -q 'HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\1 (32-bit view).*administrator prompt' \
  "$scratch/err" || fail "the access-denied line names no key or no administrator prompt"
tool settings --slot 0 --type 1 --registry-fault deny-open
grep -q 'cannot write HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\0 (32-bit view).*run zuvodize from an administrator prompt' \
  "$scratch/err" || fail "the access-denied line names no key or no administrator prompt"

echo "--- check --slot and settings name the composition the driver reads from unusual values"
# Each line: slot, the values as install_values takes them (view;name;type;data), the same
# composition as REG_DWORDs (RedLeft OtherGreen AnaglyphType), what check and settings call it.
# Wine lists a key's values in name order, so "Aardvark" and the 80-character name come first.
long_name=$(printf 'A%.0s' $(seq 80))
unusual=(
  "0|32;Aardvark;REG_BINARY;$(printf 'ab%.0s' $(seq 300)),32;AnaglyphType;REG_DWORD;1|0 0 1|grey red/cyan, red from the second view"
  "1|32;$long_name;REG_DWORD;7,32;AnaglyphType;REG_DWORD;2,32;OtherGreen;REG_DWORD;1,32;RedLeft;REG_DWORD;1|1 1 2|grey red/green, red from the first view"
  "2|32;Aardvark;REG_BINARY;ffffffff,32;AnaglyphType;REG_BINARY;01,32;RedLeft;REG_BINARY;01|1 0 1|grey red/cyan, red from the first view"
  "3|32;AnaglyphType;REG_DWORD;2,32;RedLeft;REG_SZ;1|1 0 2|grey red/blue, red from the first view"
)
for u in "${unusual[@]}"; do
  IFS='|' read -r slot values dwords named <<<"$u"
  install_values "$slot" "$values"
  as_read=$(driver_reads "$slot")
  tool check --slot "$slot"
  echo "slot $slot: the driver answers $as_read; check: $(grep -m1 'as installed' "$scratch/out")"
  [ "$status" -eq 0 ] || { cat "$scratch/out"; fail "check --slot $slot: status $status"; }
  grep -qxF "slot $slot as installed: $named" "$scratch/out" ||
    { cat "$scratch/out"; fail "check --slot $slot does not name '$named'"; }
  grep -qxF "check: every case the display offers is right" "$scratch/out" ||
    fail "check --slot $slot: no verdict that every case is right"
  tool settings --slot "$slot"
  expect_row "$slot" "^ +$named\$"
  # The same composition written as plain REG_DWORDs: the driver composes the probe frame alike.
  read -r red green type <<<"$dwords"
  install_values "$slot" \
    "32;RedLeft;REG_DWORD;$red,32;OtherGreen;REG_DWORD;$green,32;AnaglyphType;REG_DWORD;$type"
  [ "$(driver_reads "$slot")" = "$as_read" ] ||
    fail "slot $slot: the driver does not compose '$named' ($as_read)"
  reg64 delete "$key\\$slot" /f /reg:32 >/dev/null
done

echo "--- a slot in the 64-bit view, which the 32-bit driver never reads: named, with the mend"
# Each line: the values written (as install_values takes them), the note that settings and
# check --slot print (none when the 64-bit view holds nothing the driver's lacks), what check
# calls the installed slot, and the composition once the note's settings command has been run.
mend="which the 32-bit driver never reads: import the .reg file with 'reg import FILE /reg:32', or run"
nothing="nothing is installed (no key), so every setting reads 0: channel mask, red from the second view"
views=(
  "64;RedLeft;REG_DWORD;1,64;AnaglyphType;REG_DWORD;1|slot 0 has no key in the 32-bit view, but the 64-bit view has one (RedLeft 1, AnaglyphType 1), $mend 'zuvodize settings --slot 0 --red-left 1 --type 1'|$nothing|grey red/cyan, red from the first view"
  "32;RedLeft;REG_DWORD;1,64;AnaglyphType;REG_DWORD;2|slot 0's key in the 32-bit view lacks values that the 64-bit view has (AnaglyphType 2), $mend 'zuvodize settings --slot 0 --type 2'|channel mask, red from the first view|grey red/blue, red from the first view"
  "||$nothing|"
)
for v in "${views[@]}"; do
  IFS='|' read -r values note words mended <<<"$v"
  install_values 0 "$values"
  tool settings --slot 0
  [ "$status" -eq 0 ] || fail "settings --slot 0 ($values): status $status"
  tool check --slot 0
  [ "$status" -eq 0 ] || { cat "$scratch/out"; fail "check --slot 0 ($values): status $status"; }
  grep -qxF "slot 0 as installed: $words" "$scratch/out" ||
    { cat "$scratch/out"; fail "check --slot 0 ($values) does not say '$words'"; }
  if [ -z "$note" ]; then
    ! grep -q "64-bit view" "$scratch/out" || fail "check --slot 0 without any key names a 64-bit one"
    tool settings --slot 0
    ! grep -q "64-bit view" "$scratch/out" || fail "settings without any key names a 64-bit one"
    grep -qxF "      $nothing" "$scratch/out" || fail "settings without any key: not '$nothing'"
    echo "no key in either view: $nothing"
    continue
  fi
  grep -qxF "$note" "$scratch/out" || { cat "$scratch/out"; fail "check --slot 0 ($values): no note '$note'"; }
  tool settings --slot 0
  grep -qxF "      $note" "$scratch/out" || { cat "$scratch/out"; fail "settings ($values): no note '$note'"; }
  echo "$values: $note"
  # The note's own command mends it.
  command=${note##* run \'zuvodize }
  # shellcheck disable=SC2086
  tool ${command%\'}
  [ "$status" -eq 0 ] || fail "the note's command '$command': status $status"
  ! grep -q "64-bit view" "$scratch/out" || { cat "$scratch/out"; fail "the note's command did not mend it"; }
  expect_row 0 "^ +$mended\$"
done

echo "--- the package"
package=$(ls "$(pwd)/$build"/ZUVODIZE_ZU-*.zip)
name=$(basename "$package" .zip)
cmake -E tar tf "$package" | tee "$scratch/listing"
expected="$name/INSTALL.txt $name/SHA256SUMS $name/ZUVODIZE_ZU.dll $name/channel-mask.reg"
expected="$expected $name/grey-red-cyan.reg $name/licences/libjpeg-turbo-README.ijg"
expected="$expected $name/licences/libjpeg-turbo.md $name/licences/libpng.txt $name/licences/zlib.txt"
expected="$expected $name/red-blue.reg $name/red-green.reg $name/zuvodize.exe"
[ "$(LC_ALL=C sort "$scratch/listing" | xargs)" = "$expected" ] || fail "the zip holds other files"
mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$package" && cd "$name" && sha256sum -c SHA256SUMS)
[ "$(wc -l <"$scratch/unpacked/$name/SHA256SUMS")" -eq 11 ] || fail "SHA256SUMS lists other files"
grep -q $'\r$' "$scratch/unpacked/$name/INSTALL.txt" || fail "INSTALL.txt has no CRLF line ends"

echo "--- imports of the DLL and the exe: system DLLs only"
for f in ZUVODIZE_ZU.dll zuvodize.exe; do
  imports=$(i686-w64-mingw32-objdump -p "$scratch/unpacked/$name/$f" | sed -n 's/^\tDLL Name: //p' | xargs)
  echo "$f: $imports"
  for i in $imports; do
    case "${i,,}" in
      kernel32.dll | advapi32.dll | msvcrt.dll | user32.dll | gdi32.dll | ddraw.dll | ole32.dll | \
        oleaut32.dll | version.dll | windowscodecs.dll | shell32.dll | winmm.dll) ;;
      *) fail "$f imports $i" ;;
    esac
  done
done
