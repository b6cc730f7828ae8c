# The 32-bit ZUVODIZE_ZU.dll, cross-built with mingw-w64, tested under Wine on real DirectDraw
# surfaces and the real (Wine) registry, headless, in a throw-away prefix; then its package.
set -euo pipefail
cd "$ZU_ROOT"
build=build/win32
cmake --preset win32 >/dev/null
ninja -C "$build" -j "$ZU_JOBS"

echo "--- exports and imports of ZUVODIZE_ZU.dll"
i686-w64-mingw32-objdump -p "$build/ZUVODIZE_ZU.dll" |
  sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p; /DLL Name:/p'

# No display is needed at all.
source "$ZU_ROOT/scripts/wine-prefix.sh" win32
wineboot -i >/dev/null 2>&1
# Surfaces in system memory need no 3D renderer; without one Wine needs no OpenGL either.
wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /t REG_SZ /d no3d /f >/dev/null
ctest --test-dir "$build" -V --timeout 300

ninja -C "$build" package >/dev/null
package=$(ls "$build"/ZUVODIZE_ZU-*.zip)
echo "--- $package"
cmake -E tar tvf "$package"
