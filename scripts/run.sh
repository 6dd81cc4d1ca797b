#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarnix. When no serial
# device is attached the simulated KV4D answers instead ("/dm"). Any
# arguments are passed on to tarnix.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
BUILD_DIR="${TARNIX_BUILD_DIR:-build}"
args=("$@")
if ((${#args[@]} == 0)) && ! compgen -G "/dev/ttyUSB*" >/dev/null && ! compgen -G "/dev/ttyACM*" >/dev/null; then
  args=(/dm0)
fi
exec "$BUILD_DIR/bin/tarnix" "${args[@]}"
