# The kernel and frame tests once per CPU level that ZUVODIZE_CPU can cap to, on the native
# build (the same tree as stage 10, built here when this stage runs alone): each run uses only
# the kernels of that level and below.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS" zu_simd_tests zu_tests
for level in c sse2 ssse3 avx2 avx512; do
  echo "--- ZUVODIZE_CPU=$level"
  ZUVODIZE_CPU=$level build/native/tests/zu_simd_tests --gtest_brief=1
  ZUVODIZE_CPU=$level build/native/tests/zu_tests --gtest_brief=1
done
