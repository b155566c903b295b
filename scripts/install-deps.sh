#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, runs and tests with.
# Idempotent: when everything is present it only checks and returns.
# --fuzz adds clang and its libFuzzer runtime, which only scripts/run-fuzzers.sh needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-5compat-dev libgl-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  qml6-module-qtqml-models qml6-module-qt-labs-qmlmodels qt6-qpa-plugins
  # Qt's own non-native file dialog (used where the desktop offers no native one) is
  # QML that imports this module: without it opening the dialog crashes the app.
  qml6-module-qt-labs-folderlistmodel
  # Qt's SVG image format: company logos may be served as SVG (the sample service's are).
  libqt6svg6
  qcoro-qt6-dev libsecret-1-dev libgumbo-dev qt6-pdf-dev qt6-shadertools-dev libicu-dev libfontconfig-dev
  fonts-inter fonts-material-design-icons-iconfont
  dbus dbus-x11 gnome-keyring
  # gio, which starts a desktop assistant the settings offer from its desktop entry.
  libglib2.0-bin
  libbenchmark-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-nice
  python3-aiortc python3-aiohttp
  # The Wayland platform plugin, and the desktop's own file dialogs through the XDG
  # desktop portal: the package depends on both.
  qt6-wayland qt6-xdgdesktopportal-platformtheme
  # The icon's PNG sizes are drawn from its SVG at build time.
  librsvg2-bin
  # The install check and the package check: the distribution's validators of the desktop
  # entry, the metainfo and the package, and xdg-mime for the pellora:// handler.
  desktop-file-utils appstream lintian xdg-utils
  # A headless Wayland compositor, on which a test renders the window natively.
  weston
  # A headless X server and a window manager, under which a test frames the windows as a
  # desktop does (tests/shell/run-under-window-manager.sh), and the X client library its
  # panel is made with.
  xvfb openbox libxcb1-dev
  # The desktop portal with its GTK backend, whose file dialogs a test opens through the app's
  # platform theme (tests/shell/run-with-file-chooser-portal.sh).
  xdg-desktop-portal xdg-desktop-portal-gtk
  # The accessibility bus and a screen reader's side of it, with the keys a person presses,
  # for the test that drives the app as a reader user does (tests/shell/run-with-reader-client.sh).
  at-spi2-core python3-pyatspi xdotool
)
if [ "${1:-}" = --fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

# One query for them all: a query per package costs seconds on every run of the scripts.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
