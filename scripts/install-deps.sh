#!/usr/bin/env bash
# Installs what building, running and testing Tavimo needs on Debian 12, skipping what is
# already there, and generates the comma-decimal locale that the locale tests run under.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales
  # the program: Qt 6 Widgets and Qt's Japanese texts, the Japanese proportional gothic, the
  # system beep
  qt6-base-dev libgl-dev qt6-translations-l10n fonts-ipafont-gothic libcanberra-dev
  sound-theme-freedesktop
  # looking at the real window and driving it with real input; what it opens while beeping
  xvfb xauth xdotool imagemagick strace
  # the start-up benchmark (bench/startup/run.sh): X events, instruction counts, the table
  libxcb1-dev valgrind python3
  # a real accessibility client for the screen-reader check
  dbus at-spi2-core python3-pyatspi
  # fuzzing and the sanitizer build
  clang libclang-rt-14-dev
  # the desktop files, the .deb and its checks
  desktop-file-utils appstream dpkg-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen
  as_root locale-gen
fi
