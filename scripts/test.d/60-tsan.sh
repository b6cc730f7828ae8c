# ThreadSanitizer: the unit test binary alone, built with -fsanitize=thread; first the
# one-thread-per-slot concurrency test, then every other test. Any report fails the stage.
set -euo pipefail
cd "$ZU_ROOT"
cmake --preset tsan >/dev/null
ninja -C build/tsan -j "$ZU_JOBS" zu_tests
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1"
build/tsan/tests/zu_tests --gtest_filter='ConcurrencyTest.*' --gtest_brief=1
build/tsan/tests/zu_tests --gtest_filter='-ConcurrencyTest.*' --gtest_brief=1
