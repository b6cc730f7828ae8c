# Sourced by the test stages that run Windows programs: a throw-away Wine prefix of the
# architecture given as the argument (win32 or win64) in $scratch, headless, without Mono or Gecko
# installer prompts, removed on exit. A stage that starts more (Xvfb) points zu_on_exit at a
# function that stops it. `fail TEXT` ends the stage with one line naming it.
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine" WINEARCH=$1 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
zu_on_exit=:
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  "$zu_on_exit"
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($(basename "$0" .sh)): $*" >&2
  exit 1
}
