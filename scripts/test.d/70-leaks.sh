# Leaks and invalid memory use: the unit test binary under valgrind memcheck. A leak of any
# kind, or any memcheck error, fails the stage.
set -euo pipefail
cd "$ZU_ROOT"
# The native tree of stage 10 (the same configuration): no second build of the same objects.
cmake --preset native >/dev/null
ninja -C build/native -j "$ZU_JOBS" zu_tests
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
  --suppressions=scripts/valgrind.supp --error-exitcode=1 --quiet \
  build/native/tests/zu_tests --gtest_brief=1
echo "valgrind memcheck: no leak, no error"
