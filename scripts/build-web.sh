#!/usr/bin/env bash
# Builds VOLT_KIT for web browsers into build-web/site/ (index.html, its scripts and styles,
# voltkit-web.js and voltkit-web.wasm, the manifest, icons and service worker: serve the folder
# from any static web server), the whole page in one file, build-web/voltkit.html (open it from
# a disk), and the scripted driver for Node, build-web/voltkit-script.js.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web-build
jobs=${VOLTKIT_JOBS:-$(nproc)}

# Emscripten's optimiser runs under Node and needs Debian's acorn module.
acorn=$(dpkg -L node-acorn | awk '/\/acorn$/ && !found { print; found = 1 }')
export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
echo "== build-web/host: the font source, and voltkit-script for the icons' picture"
cmake -S . -B build-web/host -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF >/dev/null
cmake --build build-web/host -j"$jobs" --target voltkit_font_source voltkit-script >/dev/null

font="$PWD/build-web/host/console/font8x8_glyphs.cpp"
echo "== build-web/wasm: emscripten, the page"
emcmake cmake -S . -B build-web/wasm -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF \
  -DVOLTKIT_FONT_SOURCE="$font" >/dev/null
cmake --build build-web/wasm -j"$jobs" --target voltkit-web voltkit-web-page
# The page's waits need exceptions done in JavaScript; Node's voltkit-script takes WebAssembly's
# own, which leave the calls that may throw inside the module.
echo "== build-web/node: emscripten, voltkit-script for Node"
emcmake cmake -S . -B build-web/node -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF \
  -DVOLTKIT_WASM_EXCEPTIONS=ON -DVOLTKIT_FONT_SOURCE="$font" >/dev/null
cmake --build build-web/node -j"$jobs" --target voltkit-script

rm -rf build-web/site
cp -r build-web/wasm/site build-web/site
cp build-web/node/voltkit-script.js build-web/node/voltkit-script.wasm build-web/
# The icons show the menu as the program draws it.
build-web/host/voltkit-script --png build-web/host/icon-screen </dev/null >/dev/null
node scripts/web-site.js build-web/site build-web/host/icon-screen-end.png build-web/voltkit.html
echo "build-web/site is ready: scripts/serve-web.sh serves it"
