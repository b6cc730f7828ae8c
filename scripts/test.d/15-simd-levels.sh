# The frame and hook tests once per CPU level that ZUVODIZE_CPU can cap to, on the native build
# (the same tree as stage 10, built here when this stage runs alone): zu_tests composes at the
# active level only, so each run covers that level's kernels in every frame test. zu_simd_tests
# already walks every level the CPU has in one run; under each cap only its level test runs,
# which checks that the cap takes hold from the moment the program is loaded.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS" zu_simd_tests zu_tests
for level in $(cmake -P cmake/cpu_levels.cmake); do
  echo "--- ZUVODIZE_CPU=$level"
  ZUVODIZE_CPU=$level build/native/tests/zu_simd_tests --gtest_brief=1 \
    --gtest_filter='CpuLevelTest.EnvironmentCapsTheLevel'
  ZUVODIZE_CPU=$level build/native/tests/zu_tests --gtest_brief=1
done
