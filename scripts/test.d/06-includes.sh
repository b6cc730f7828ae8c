# Every #include of every folder as the folder table of docs/ARCHITECTURE.md allows
# (scripts/check-includes names each file and line that it does not).
set -euo pipefail
cd "$ZU_ROOT"
python3 scripts/check-includes
