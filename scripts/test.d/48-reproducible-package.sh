# The package twice, each from its own copy of the sources in a folder of another name and a
# clean build folder: the DLL, zuvodize.exe and the zip must be the same bytes, and neither
# program may hold a path of the machine that built it.
set -euo pipefail
cd "$ZU_ROOT"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# One date for both: the last commit's, as a build from a checkout would take it.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
export SOURCE_DATE_EPOCH

build_copy() {  # folder
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$1"
  cmake -S "$1" --preset win32 >/dev/null
  ninja -C "$1/build/win32" -j "$ZU_JOBS" package >/dev/null
}
build_copy "$scratch/first"
build_copy "$scratch/second-checkout"

cd "$scratch/first/build/win32"
for f in ZUVODIZE_ZU.dll zuvodize.exe ZUVODIZE_ZU-*.zip; do
  cmp "$f" "$scratch/second-checkout/build/win32/$f" || { echo "FAIL: $f differs between two builds" >&2; exit 1; }
  sha256sum "$f"
done
for f in ZUVODIZE_ZU.dll zuvodize.exe; do
  if strings -a "$f" | grep -F -e "$scratch" -e "$ZU_ROOT"; then
    echo "FAIL: $f holds a path of the build" >&2
    exit 1
  fi
done
