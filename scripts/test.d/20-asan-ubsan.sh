# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset asan >/dev/null
ninja -C build/asan -j "$ZU_JOBS"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j "$ZU_JOBS"
