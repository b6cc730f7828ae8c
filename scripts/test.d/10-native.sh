# Native build, warnings as errors, and every unit test.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS"
ctest --test-dir build/native --output-on-failure -j "$ZU_JOBS"
