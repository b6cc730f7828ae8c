# Leaks and invalid memory use: the unit test binary under valgrind memcheck. A leak of any
# kind, or any memcheck error, fails the stage.
set -euo pipefail
cd "$ZU_ROOT"
cmake -S . -B build/d-leaks -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZU_BUILD_TESTS=ON >/dev/null
ninja -C build/d-leaks -j "$ZU_JOBS" zu_tests
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
  --suppressions=scripts/valgrind.supp --error-exitcode=1 --quiet \
  build/d-leaks/tests/zu_tests --gtest_brief=1
echo "valgrind memcheck: no leak, no error"
