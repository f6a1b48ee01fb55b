#!/usr/bin/env bash
# Builds the Debian package of VOLT_KIT in build-package/ (a Release build with Debian's hardening
# flags, then cpack -G DEB) and checks it: its files, its control fields, lintian, and the
# programs run from the unpacked package.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v dpkg >/dev/null 2>&1; then
  echo "skipped: the Debian package needs a Debian system (dpkg is not installed)"
  exit 77
fi
scripts/install-deps.sh test

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The dates in the changelog and man pages are those of the last commit, so that building the
# same commit again makes the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && epoch=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DVOLTKIT_TESTS=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/voltkit_*.deb)

echo "== checking $deb"
bash tests/scripts/package_deb.sh build-package
echo
echo "Install it with: sudo apt install ./$deb"
