#!/usr/bin/env bash
# Installs the dependencies, checks the layering of the core's includes and the format of every
# source file, builds everything and runs every test: a build without Qt (the core
# and the command line must stand alone), each fuzz target briefly on its seed corpus, then the
# full build with every unit, end-to-end and window test (the windows under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The layers include only downwards, and every file keeps the committed format.
scripts/check-layers.sh
find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
cmake -S . -B build-nogui -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKARO_GUI=OFF -DVELKARO_TESTS=OFF
cmake --build build-nogui -j"$(nproc)"
if ls tests/fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  scripts/fuzz.sh 20
fi
scripts/build.sh
cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
