# The README's main-job command on the native build; what its pictures hold, read back from the
# PNG files (every anaglyph against its two views, scripts/test.d/demo_pictures.py); the
# committed contact sheet against a fresh one (the driver's output is bit-exact, so any difference
# means docs/ is out of date); the demo's standard output its pictures' lines and its summary; the
# tool installed as the README says, with its manual page and the project's version.
set -euo pipefail
cd "$ZU_ROOT"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
scripts/demo --out "$out" | tee "$out/log"
while read -r line; do
  [[ ("$line" == "$out/"*.png && -f "$line") || "$line" == "zuvodize: "*" anaglyphs, "* ]] ||
    { echo "the demo's standard output holds '$line', which is no picture it made" >&2; exit 1; }
done <"$out/log"
python3 scripts/test.d/demo_pictures.py "$out"
if ! cmp -s "$out/contact-sheet.png" docs/contact-sheet.png; then
  echo "docs/contact-sheet.png differs from the one zuvodize demo makes now;" >&2
  echo "refresh it: scripts/demo && cp out/demo/contact-sheet.png docs/" >&2
  exit 1
fi

echo "--- cmake --install build/native --prefix PREFIX"
cmake --install build/native --prefix "$out/prefix" >/dev/null
version=$(sed -n 's/^project(ZUVODIZE_ZU VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$("$out/prefix/bin/zuvodize" --version)" = "zuvodize $version" ] ||
  { echo "the installed zuvodize --version does not say $version" >&2; exit 1; }
page="$out/prefix/share/man/man1/zuvodize.1"
[ -f "$page" ] || { echo "no manual page at $page" >&2; exit 1; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$out/page.txt")
[ -z "$warnings" ] || { echo "man -l $page warns: $warnings" >&2; exit 1; }
for heading in SYNOPSIS OPTIONS "EXIT STATUS" FILES EXAMPLES; do
  grep -q "^$heading" "$out/page.txt" || { echo "the manual page lacks $heading" >&2; exit 1; }
done
echo "installed: bin/zuvodize ($version) and share/man/man1/zuvodize.1"
