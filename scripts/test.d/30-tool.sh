# The README's main-job command on the native build; what its pictures hold, read back from the
# PNG files (every anaglyph against its two views, scripts/test.d/demo_pictures.py); and the
# committed contact sheet against a fresh one (the driver's output is bit-exact, so any difference
# means docs/ is out of date).
set -euo pipefail
cd "$ZU_ROOT"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
scripts/demo --out "$out" | tee "$out/log"
python3 scripts/test.d/demo_pictures.py "$out"
if ! cmp -s "$out/contact-sheet.png" docs/contact-sheet.png; then
  echo "docs/contact-sheet.png differs from the one zuvodize demo makes now;" >&2
  echo "refresh it: scripts/demo && cp out/demo/contact-sheet.png docs/" >&2
  exit 1
fi
