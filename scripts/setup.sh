#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is
# missing. Safe to run again: it does nothing when all are present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev
  xvfb xauth socat fonts-vlgothic
  lhasa python3
  # Qt's own translations (standard buttons, file dialogs) for Japanese
  qt6-translations-l10n
  # the Excel report: LibreOffice Calc without a GUI to run it, the SDK
  # (cppumaker, UNO headers and libraries) to build its plugin
  libreoffice-calc-nogui libreoffice-dev libreoffice-dev-common
  # locale sources: the conversion tests compile a ","-decimal locale from them
  locales
  # Data's benchmark: jlha packs its archives, bsdtar is the yardstick
  jlha-utils libarchive-tools
  # scripts/make-screenshots.sh makes the README's pictures small with it
  imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
fi
