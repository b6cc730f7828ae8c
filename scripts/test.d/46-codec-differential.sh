# The two tools' codec against each other: zuvodize.exe under Wine and the Linux tool compose
# every picture of a fixed corpus (the image fuzzer's seeds, tests/tool/pictures/ and the damaged
# pictures of tests/tool/damaged/) with itself, and then each MPO file as a pair and each picture
# split side by side: the same exit status, the same message and the same output bytes, the
# damaged JPEGs' pixels included.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset win32 >/dev/null
ninja -C build/win32 -j "$ZU_JOBS" zuvodize
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS" zuvodize
exe=$PWD/build/win32/zuvodize.exe
linux=$PWD/build/native/tool/zuvodize
source "$ZU_ROOT/scripts/wine-prefix.sh" win32
# libjpeg-turbo's run-time choice of its i386 SIMD code, which reads these variables, is in it.
grep -qaF JSIMD_FORCESSE2 "$exe" || fail "zuvodize.exe holds no libjpeg-turbo SIMD code"
wineboot -i >/dev/null 2>&1

corpus=(fuzz/corpus/image_fuzzer/* tests/tool/pictures/*.png tests/tool/pictures/*.jpg
        tests/tool/damaged/*.png tests/tool/damaged/*.jpg)
cases=()
for file in "${corpus[@]}"; do
  name=$(basename "$file")
  cp "$file" "$scratch/$name"
  cases+=("$name $name" "$name --sbs")
  [[ "$name" != *.mpo ]] || cases+=("$name")
done
cd "$scratch"

# CASE: the compose arguments before -o. Counts it as decoded or refused when both tools agree.
compare() {
  local linux_status=0 windows_status=0
  # shellcheck disable=SC2086
  "$linux" compose $1 -o linux.png >/dev/null 2>linux.err || linux_status=$?
  # shellcheck disable=SC2086
  wine "$exe" compose $1 -o windows.png >/dev/null 2>windows.err || windows_status=$?
  sed -i 's/\r$//' windows.err
  [ "$linux_status" -eq "$windows_status" ] ||
    fail "compose $1: exit status $windows_status on Windows, $linux_status on Linux"
  cmp -s linux.err windows.err || { diff linux.err windows.err >&2; fail "compose $1: other messages"; }
  if [ -e linux.png ] || [ -e windows.png ]; then
    cmp -s linux.png windows.png || fail "compose $1: other output bytes"
    decoded=$((decoded + 1))
  else
    refused=$((refused + 1))
  fi
  rm -f linux.png windows.png
}

decoded=0
refused=0
for c in "${cases[@]}"; do
  compare "$c"
done
echo "${#corpus[@]} pictures, ${#cases[@]} compositions: $decoded give the same bytes on both" \
  "systems, $refused the same refusal"
