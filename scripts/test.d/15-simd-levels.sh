# The kernel and frame tests once per CPU level that ZUVODIZE_CPU can cap to, on the native
# build of stage 10: each run uses only the kernels of that level and below.
set -euo pipefail
cd "$ZU_ROOT"
for level in c sse2 ssse3 avx2; do
  echo "--- ZUVODIZE_CPU=$level"
  ZUVODIZE_CPU=$level build/native/tests/zu_simd_tests --gtest_brief=1
  ZUVODIZE_CPU=$level build/native/tests/zu_tests --gtest_brief=1
done
