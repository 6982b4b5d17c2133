#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says how to.
# Fast when everything is present: one dpkg-query call, no apt.
#   tools/deps.sh          build and test dependencies
#   tools/deps.sh --xvfb   also the virtual display used by the windowed test
#   tools/deps.sh --ci     also what CI's guards use (the format check, the asset generators)
#   tools/deps.sh --fuzz   also clang 14 and its fuzzer and sanitizer runtimes (make fuzz)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make lld
  libsdl2-dev libepoxy-dev libgl-dev libegl-dev libglm-dev libbullet-dev
  nlohmann-json3-dev libcurl4-openssl-dev libstb-dev fonts-dejavu-core
  libfmt-dev libcli11-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
)
for option in "$@"; do
  case "$option" in
    --xvfb) packages+=(xvfb xauth libgl1-mesa-dri) ;;
    --ci) packages+=(xvfb xauth libgl1-mesa-dri clang-format python3 git) ;;
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    *) echo "tools/deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
while read -r name status; do
  [[ "$status" == "installed" ]] || missing+=("$name")
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
# dpkg-query prints nothing for packages it has never heard of.
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$p" >/dev/null 2>&1 || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
if [[ $(id -u) -eq 0 ]]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "missing Debian packages; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
