#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
#   scripts/deps.sh build   compilers, libraries and test tools for ./test
#   scripts/deps.sh play    what the desktop window needs on top of that
#   scripts/deps.sh web     the browser build and its end-to-end test
#   scripts/deps.sh measure the window's sound measurement (scripts/measure-mix.sh)
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  zlib1g-dev libstb-dev libvorbis-dev libogg-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsdl2-mixer-dev fonts-roboto-unhinted python3 clang libclang-rt-dev)
play_pkgs=(xvfb xauth)
measure_pkgs=(xvfb xauth xdotool)
web_pkgs=(emscripten chromium nodejs npm python3-fonttools brotli)

want=()
for group in "$@"; do
  case "$group" in
    build) want+=("${build_pkgs[@]}") ;;
    play) want+=("${build_pkgs[@]}" "${play_pkgs[@]}") ;;
    web) want+=("${build_pkgs[@]}" "${web_pkgs[@]}") ;;
    measure) want+=("${build_pkgs[@]}" "${measure_pkgs[@]}") ;;
    *) echo "deps.sh: unknown group '$group' (build, play, web or measure)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  # A nodejs package from another Debian source may carry npm itself, and then conflicts with it.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "deps.sh: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null ||
  { "${sudo_cmd[@]}" apt-get update </dev/null && "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null; }
