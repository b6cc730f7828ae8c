#!/usr/bin/env bash
# Unpacks Debian's own source of the library that an installed -dev package was built from, in
# the installed version, so that zuvodize.exe links the same library as the Linux tool: apt-get
# source (which checks the files against the archive's signed index) and dpkg-source, which
# applies Debian's patches. When the archive no longer serves that version's source, the newest
# one it serves of the same upstream release is taken, with a warning on stderr.
# Usage: fetch_debian_source.sh FOLDER DEV_PACKAGE...
# Fetches the packages' sources at the same time and prints one line per package, in the order
# given: the package and the version unpacked; each tree is FOLDER/<source package>. A second
# run for the same installed versions uses what the first unpacked.
set -euo pipefail
folder=$1
shift

# DEV_PACKAGE: prints the version unpacked. Runs in a subshell of its own, one per package.
fetch() {
  local dev_package=$1
  read -r source wanted < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$dev_package")
  tree=$folder/$source
  stamp=$folder/$source.version  # "wanted unpacked"
  if [ -d "$tree" ] && [ -f "$stamp" ] && read -r was unpacked <"$stamp" && [ "$was" = "$wanted" ]
  then
    [ "$unpacked" = "$wanted" ] || echo "building $source $unpacked, not $wanted (the version of" \
      "$dev_package installed here), whose source Debian's archive did not serve" >&2
    echo "$unpacked"
    return 0
  fi
  # The installed version first, then the others of its upstream release that the archive lists,
  # newest first.
  candidates=("$wanted")
  while read -r v; do
    [ "$v" != "$wanted" ] && [ "$(upstream "$v")" = "$(upstream "$wanted")" ] || continue
    i=${#candidates[@]}
    candidates+=("$v")
    while [ "$i" -gt 1 ] && dpkg --compare-versions "${candidates[i]}" gt "${candidates[i - 1]}"; do
      t=${candidates[i]} && candidates[i]=${candidates[i - 1]} && candidates[i - 1]=$t
      i=$((i - 1))
    done
  done < <(apt-cache showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)

  download=$folder/download/$source
  mkdir -p "$download"
  log=$folder/$source.log
  : >"$log"
  for version in "${candidates[@]}"; do
    if (cd "$download" && apt-get source -q --download-only "$source=$version") >>"$log" 2>&1; then
      [ "$version" = "$wanted" ] ||
        echo "Debian's archive serves no source of $source $wanted (the version of $dev_package" \
          "installed here): building $version, the newest of $(upstream "$wanted") it serves" >&2
      rm -rf "$tree"
      dpkg-source --no-copy -x "$download/${source}_${version#*:}.dsc" "$tree" >>"$log" 2>&1
      echo "$wanted $version" >"$stamp"
      echo "$version"
      return 0
    fi
  done
  echo "cannot fetch Debian's source of $source $wanted (see $log); scripts/install-deps, run as" \
    "root, adds the deb-src entries that apt-get source needs" >&2
  return 1
}

upstream() {
  local v=${1#*:}
  echo "${v%-*}"
}

mkdir -p "$folder"
pids=()
for dev_package in "$@"; do
  fetch "$dev_package" >"$folder/$dev_package.fetched" 2>"$folder/$dev_package.warning" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$folder/$1.warning" >&2
  echo "$1 $(cat "$folder/$1.fetched")"
  rm -f "$folder/$1.fetched" "$folder/$1.warning"
  shift
done
exit $failed
