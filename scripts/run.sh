#!/usr/bin/env bash
# Sets everything up, builds the release preset and runs the app's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/hosts/headless/addon_headless --scene 90 tests/flows/smoke.flow
