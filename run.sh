#!/usr/bin/env bash
# Installs what is missing, builds Tessiva and starts the standalone application.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
ensure_web_packages
configure_and_build --target Tessiva_Standalone

app="$BUILD_DIR/plugin/Tessiva_artefacts/RelWithDebInfo/Standalone/Tessiva"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show Tessiva's window on: run ./run.sh from a desktop session."
    exit 1
fi
if ! ls /dev/snd/pcm* >/dev/null 2>&1; then
    echo "No audio device was found: Tessiva opens, but no audio passes through it until one is connected."
fi
exec "$app" "$@"
