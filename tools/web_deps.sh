#!/usr/bin/env bash
# The web build's toolchain and libraries, on a fresh Debian 12:
#   - Debian's emscripten (and, with --test, chromium and the npm packages of web/);
#   - SDL2 and Bullet built from Debian's source packages with emscripten, as static libraries
#     under build-web/deps/ (fetched once with apt-get source through a sources list of our own
#     in that folder; the machine's apt configuration is left alone);
#   - the header-only libraries (fmt, JSON, glm, CLI11, stb) copied from Debian's -dev packages.
# A second run finds everything in place and fetches nothing.
#   tools/web_deps.sh [--test]
set -euo pipefail
shopt -s inherit_errexit

root=$(cd "$(dirname "$0")/.." && pwd)
deps=$root/build-web/deps
jobs=${JOBS:-4}

packages=(emscripten dpkg-dev cmake ninja-build libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core python3)
want_test=0
for option in "$@"; do
  case "$option" in
    --test) want_test=1; packages+=(chromium npm) ;;
    *) echo "tools/web_deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null) == installed ]] || missing+=("$p")
done
# npm comes with some builds of Node.js rather than as Debian's package.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
  readarray -t missing < <(printf '%s\n' "${missing[@]}" | grep . || true)
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing Debian packages; install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emcc's optimizer needs acorn, which Debian puts where this Node.js does not look.
export NODE_PATH=/usr/share/nodejs
# emcc runs the first python3 on PATH; Debian's has what it needs.
export PATH=/usr/bin:$PATH

mkdir -p "$deps"

# The header-only libraries, away from the rest of /usr/include (whose C library headers would
# shadow emscripten's).
include=$deps/include
if [[ ! -f $include/.done ]]; then
  rm -rf "$include" && mkdir -p "$include"
  cp -r /usr/include/fmt /usr/include/nlohmann /usr/include/glm /usr/include/CLI "$include/"
  mkdir -p "$include/stb" && cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h "$include/stb/"
  touch "$include/.done"
fi

# The mirror the machine's own apt configuration names for bookworm's packages (deb822 or
# one-line format), for the source packages of the same release.
debian_mirror() {
  local found
  found=$(awk '/^URIs:/ {uri = $2} /^Suites:/ && / bookworm( |$)/ && uri {print uri; exit}' \
            /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [[ -n $found ]] || found=$(awk '$1 == "deb" {for (i = 2; i <= NF; ++i) if ($i !~ /^\[/ && $i !~ /\]$/) {print $i; exit}}' \
            /etc/apt/sources.list 2>/dev/null || true)
  [[ -n $found ]] || { echo "tools/web_deps.sh: no Debian mirror in the apt configuration" >&2; exit 1; }
  echo "$found"
}

# Source packages through a sources list of our own.
fetch_source() {  # fetch_source PACKAGE -> prints the unpacked folder
  local package=$1 apt=$deps/apt
  local found
  mkdir -p "$deps/src"
  found=$(find "$deps/src" -maxdepth 1 -type d -name "$package-*" | head -1)
  if [[ -z $found ]]; then
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$deps/src"
    cat > "$apt/sources.list.d/web-src.sources" <<SOURCES
Types: deb-src
URIs: $(debian_mirror)
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    local opts=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt/sources.list.d"
                -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
    [[ -f $apt/lists/.updated ]] || { apt-get "${opts[@]}" update -qq >&2 && touch "$apt/lists/.updated"; }
    (cd "$deps/src" && apt-get "${opts[@]}" source -qq "$package" >&2)
    found=$(find "$deps/src" -maxdepth 1 -type d -name "$package-*" | head -1)
  fi
  echo "$found"
}

build_static() {  # build_static NAME SOURCE CMAKE-OPTIONS...
  local name=$1 source=$2
  shift 2
  [[ -f $deps/$name/.done ]] && return 0
  echo "web: building $name with emscripten"
  emcmake cmake -S "$source" -B "$deps/$name-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/$name" "$@" >/dev/null
  cmake --build "$deps/$name-build" -j "$jobs" >/dev/null
  cmake --install "$deps/$name-build" >/dev/null
  touch "$deps/$name/.done"
}

[[ -f $deps/sdl2/.done ]] || sdl2_source=$(fetch_source libsdl2)
[[ -f $deps/bullet/.done ]] || bullet_source=$(fetch_source bullet)
build_static sdl2 "${sdl2_source:-}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_static bullet "${bullet_source:-}" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF

if [[ $want_test -eq 1 && ! -d $root/build-web/node_modules/puppeteer-core ]]; then
  mkdir -p "$root/build-web"
  cp "$root/web/test/package.json" "$root/build-web/package.json"
  [[ -f $root/web/test/package-lock.json ]] && cp "$root/web/test/package-lock.json" "$root/build-web/"
  (cd "$root/build-web" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
