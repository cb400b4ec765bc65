#!/usr/bin/env bash
# Every Debian package the build, the tests and the tools need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config lld mold time clang libclang-rt-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libboost-dev libboost-thread-dev libboost-date-time-dev libboost-filesystem-dev
  libboost-iostreams-dev libboost-system-dev libboost-regex-dev libboost-serialization1.74-dev
  libxerces-c-dev uuid-dev libomp-dev libopenblas-dev
  libcairo2-dev libpango1.0-dev fonts-liberation libjpeg-dev poppler-utils fontconfig
  libsodium-dev libsparsehash-dev
  libgsf-1-dev libzipios++-dev unixodbc-dev libsqliteodbc libnetcdf-dev zlib1g-dev zip
  tzdata
  file python3-scipy python3-pandas python3-sklearn python3-matplotlib
  # the independent writers of the import fixtures (app/tests/reference/make_import_road_fixtures.py),
  # and xlrd, the reader that judges the workbook fixtures' dates (fileimport/tests/reference/)
  python3-openpyxl python3-xlsxwriter python3-netcdf4 gnumeric python3-xlrd
  flex byacc libffi-dev
  libxml2-dev libxml2-utils libxslt1-dev libgmime-3.0-dev python3
  libglib2.0-dev libglib2.0-bin dbus-daemon python3-gi python3-dbus python3-numpy
  libgl-dev libegl-dev libglu1-mesa-dev libosmesa6-dev libegl-mesa0 libgl1-mesa-dri libpng-dev
  libftgl-dev libtinyxml-dev libfreetype-dev
  libwxgtk3.2-dev libgtk-3-dev libx11-dev xvfb xauth xdotool imagemagick openbox x11-utils xclip libxfixes3
  # a notification-area host for the tray icon's screen test
  trayer
  libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev
  unrtf openssl python3-pil python3-olefile python3-contourpy
  xdg-utils libchm-dev fp-utils librsvg2-bin cups-client
  pngcheck libjpeg-turbo-progs python3-pil libemf-dev emf2svg
  libgl2ps-dev ghostscript libpoppler-glib-dev
  chromium gir1.2-gdkpixbuf-2.0
  desktop-file-utils shared-mime-info dpkg-dev
  tango-icon-theme
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
