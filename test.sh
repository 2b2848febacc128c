#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite of the
# project under a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_web_packages
configure_and_build

# Tests that show windows or pages get their own X server; none needs a real
# display or audio device.
xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
