#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the repository's
# .clang-format (run `clang-format -i` on the files it names).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "formatting: every C++ file follows .clang-format"
