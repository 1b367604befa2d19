#!/usr/bin/env bash
# Fails when a C++ file differs from what .clang-format makes of it; with --fix,
# formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run --Werror "${files[@]}"
  echo "Formatting: ${#files[@]} files as .clang-format wants them."
fi
