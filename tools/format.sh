#!/usr/bin/env bash
# Formats every C++ source the repository tracks with .clang-format (what CI checks).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
