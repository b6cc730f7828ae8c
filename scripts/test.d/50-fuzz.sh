# libFuzzer targets (clang, ASan, UBSan): each runs for a bounded time on a copy of its seed
# corpus, all at once. Any crash, leak, sanitizer report or broken invariant fails the stage.
set -euo pipefail
cd "$ZU_ROOT"
seconds=${ZU_FUZZ_SECONDS:-60}
targets=(frame_fuzzer reg_fuzzer image_fuzzer)

cmake --preset fuzz >/dev/null
ninja -C build/fuzz -j "$ZU_JOBS" "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus"
  cp fuzz/corpus/"$t"/* "$work/$t/corpus/"
  # The image fuzzer also starts from each kind of picture that the tool tests decode.
  [ "$t" != image_fuzzer ] || cp tests/tool/pictures/*.png tests/tool/pictures/*.jpg "$work/$t/corpus/"
  # Picture headers may ask for 300 MB of pixels before the data proves broken: room for that.
  (cd "$work/$t" && exec "$ZU_ROOT/build/fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/$t/" corpus >log 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t/log")
    echo "$t: $runs executions in ${seconds}s, no crash"
  else
    failed=1
    echo "$t: FAILED; the end of its log, with the input in base64:"
    tail -n 60 "$work/$t/log"
  fi
done
exit $failed
