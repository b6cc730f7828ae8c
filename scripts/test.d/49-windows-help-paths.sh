# Every file and folder that zuvodize.exe's help texts and INSTALL.txt name is in the package
# (a user who reads them finds what they name), run from the unpacked package under Wine.
set -euo pipefail
cd "$ZU_ROOT"
build=build/win32
cmake --preset win32 >/dev/null
ninja -C "$build" -j "$ZU_JOBS" package >/dev/null
package=$(ls "$PWD/$build"/ZUVODIZE_ZU-*.zip)
source scripts/wine-prefix.sh win32
wineboot -i >/dev/null 2>&1
fail() {
  echo "49-windows-help-paths: $*" >&2
  exit 1
}

mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$package")
top=$(echo "$scratch"/unpacked/*)
texts=$scratch/texts
mkdir "$texts"
cp "$top/INSTALL.txt" "$texts/INSTALL.txt"
for command in "" demo compose check show settings; do
  # shellcheck disable=SC2086
  wine "$top/zuvodize.exe" $command --help | tr -d '\r' >"$texts/${command:-zuvodize} --help"
  [ -s "$texts/${command:-zuvodize} --help" ] || fail "zuvodize $command --help printed nothing"
done

# What the texts must name, each a file of the package.
named=(
  "INSTALL.txt|ZUVODIZE_ZU.dll" "INSTALL.txt|zuvodize.exe" "INSTALL.txt|INSTALL.txt"
  "INSTALL.txt|SHA256SUMS" "INSTALL.txt|*.reg" "compose --help|channel-mask.reg"
  "compose --help|grey-red-cyan.reg" "compose --help|red-blue.reg" "compose --help|red-green.reg"
  "check --help|ZUVODIZE_ZU.dll"
)
for entry in "${named[@]}"; do
  grep -qF -- "${entry#*|}" "$texts/${entry%%|*}" || fail "${entry%%|*} does not name ${entry#*|}"
done
# Names that are not the package's: Windows' own programs, and the reader's own file.
elsewhere=" reg.exe regedit.exe FILE.reg "
checked=0
for text in "$texts"/*; do
  # Files by their kind, and folders: a name that ends in / or \ before a space or the line's end.
  while read -r name; do
    name=${name#[ (\"\']}
    [[ "$elsewhere" == *" $name "* ]] && continue
    # shellcheck disable=SC2086
    compgen -G "$top/${name//\\//}" >/dev/null ||
      fail "$(basename "$text") names $name, which the package does not hold"
    echo "$(basename "$text"): $name"
    checked=$((checked + 1))
  done < <(grep -oP '(^|[\s("'"'"'])[A-Za-z0-9_.*-]+[/\\](?=[\s)"'"'"',;]|$)|[A-Za-z0-9_.*-]+\.(reg|dll|exe|txt)\b' "$text" |
    sed 's/^[[:space:]]*//' | sort -u)
done
[ "$checked" -ge 6 ] || fail "only $checked names found: the search is broken"
echo "every name the help and INSTALL.txt give is in the package"
