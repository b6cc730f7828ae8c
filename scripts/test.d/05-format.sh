# Every C++ source follows the project's clang-format configuration.
set -euo pipefail
cd "$ZU_ROOT"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
