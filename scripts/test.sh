#!/usr/bin/env bash
# Sets everything up, builds the debug preset (AddressSanitizer + UBSan) and runs the whole test suite,
# then the web build and its tests in the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
# The app in the browser: its WebAssembly build and its tests in Debian's chromium. The first
# run builds the web libraries into ~/.cache/addon-web (scripts/setup-web.sh); later runs reuse them.
./scripts/test-web.sh
