#!/usr/bin/env bash
# Installs what building, running and testing Tavimo needs on Debian 12 or Debian 13, skipping
# what is already there, and generates the comma-decimal locale that the locale tests run under.
# Run as root, or as a user with sudo; anyone else is told what to run as root.
set -euo pipefail
# apt-get, dpkg and locale-gen need the system folders, which a bare environment may leave out.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"

# Every name below exists in both releases; a release Tavimo has not been tried on is refused
# rather than met with an apt error about some package halfway through.
os_id=$(. /etc/os-release 2>/dev/null && echo "${ID:-}")
os_version=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-}")
os_name=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-unknown}")
case "$os_id $os_version" in
  "debian 12" | "debian 13") ;;
  *)
    {
      echo "install-deps.sh installs Tavimo's dependencies on Debian 12 and Debian 13 only;"
      echo "this system is $os_name. Install the packages in the README's Dependencies table"
      echo "under your system's names, then run cmake --workflow --preset default."
    } >&2
    exit 1
    ;;
esac

packages=(
  # build
  cmake g++ make pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales
  # reading a printed document's pages back (pdftotext) in the print test
  poppler-utils
  # the program: Qt 6 Widgets (print support included) and Qt's Japanese texts, the Japanese
  # proportional gothic, the system beep
  qt6-base-dev libgl-dev qt6-translations-l10n fonts-ipafont-gothic libcanberra-dev
  sound-theme-freedesktop
  # the desktop the window checks run on: an X server, a window manager, a session bus, real
  # input, window properties and screenshots; what the program opens while beeping
  xvfb openbox dbus xdotool x11-utils python3-xlib imagemagick strace
  # a real accessibility client for the checks that read the program as a screen reader does
  at-spi2-core python3-pyatspi
  # the desktop checks' other sessions: mutter as the X11 window manager and headless on
  # Wayland, Qt's Wayland plugin, a Wayland clipboard client; a real sound server with its
  # client tools, and libcanberra's way to it
  mutter qt6-wayland wl-clipboard pulseaudio pulseaudio-utils libcanberra-pulse
  # the start-up benchmark (bench/startup/run.sh): X events, instruction counts, the table
  libxcb1-dev valgrind python3
  # fuzzing and the sanitizer build: the release's default Clang, its runtimes, and the
  # symbolizer that names functions in sanitizer reports (as tests/lsan.supp needs)
  clang libclang-rt-dev llvm
  # the desktop files, the .deb and its checks
  desktop-file-utils appstream dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
need_locale=0
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || need_locale=1

if [ ${#missing[@]} -eq 0 ] && [ "$need_locale" -eq 0 ]; then
  echo "$os_name: all of Tavimo's dependencies are installed."
  exit 0
fi

install_line="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
locale_line="echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen && locale-gen"

if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  {
    echo "Tavimo needs packages or a locale that are not installed, and installing them needs"
    echo "root (there is no sudo here). Run this as root, then run this script again:"
    echo
    [ ${#missing[@]} -gt 0 ] && echo "    $install_line"
    [ "$need_locale" -eq 1 ] && echo "    $locale_line"
    echo
  } >&2
  exit 1
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "$os_name: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
fi

if [ "$need_locale" -eq 1 ]; then
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen
  as_root locale-gen
fi
