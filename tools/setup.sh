#!/usr/bin/env bash
# Installs what the build, the game and the tests need (Debian 12, as root). Quick when present.
set -euo pipefail
pkgs=(build-essential cmake pkg-config clang-14 libclang-rt-14-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev
      libsdl2-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
      libvorbis-dev libfreetype-dev libfontconfig-dev libpng-dev
      fonts-ipafont-gothic fonts-ipafont-mincho xvfb xauth ffmpeg imagemagick xdotool python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # No recommends: a recommended X font package makes message boxes block under Xvfb.
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
