#!/usr/bin/env bash
# Builds the app for the browser (preset web) and runs its tests in Debian's chromium through
# playwright-core. The packaged assets and the headless host (for the screenshots the canvas is
# compared with) come from a native build: build/debug, as scripts/test.sh leaves it, or the one
# ADDON_WEB_NATIVE names.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-web.sh
native=$(pwd)/${ADDON_WEB_NATIVE:-build/debug}
if [ ! -d "$native/package/assets" ] || [ ! -x "$native/hosts/headless/addon_headless" ]; then
  echo "test-web: $native has no packaged assets or addon_headless; build a native preset first" >&2
  exit 1
fi
cmake --preset web -DADDON_NATIVE_PACKAGE_DIR="$native/package" >/dev/null
cmake --build --preset web -j "$(nproc)"
# playwright-core as the lock file pins it; the browser is Debian's.
(cd tests/web && npm ci --no-audit --no-fund --silent)
ADDON_WEB_SITE=$(pwd)/build/web/site ADDON_PACKAGE_DIR="$native/package" \
  ADDON_HEADLESS="$native/hosts/headless/addon_headless" \
  node --test tests/web/web_test.mjs
