#!/usr/bin/env bash
# Cross-compiles boxtally for 64-bit Windows with MinGW-w64 into build-windows/,
# installing the cross compiler and GoogleTest's sources first when they are missing,
# checks that the programs import only Windows system DLLs, and packs the zip a Windows
# user downloads: build-windows/boxtally-VERSION-windows-x64.zip with boxtally.exe,
# boxtally-sample.exe, README.txt (the Windows users' page, doc/windows.md) and the
# 1992 season. It builds the two programs only; tools/test-windows.sh builds the Windows
# tests in the same folder and runs them under Wine.
#
#   tools/build-windows.sh [CMAKE_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
# googletest: its sources, which the configuration of the Windows tests needs (the
# folder is the tests' too).
bash tools/install-deps.sh g++-mingw-w64-x86-64-posix googletest zip
jobs=${BOXTALLY_JOBS:-2}

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBOXTALLY_BENCH=OFF "$@" >/dev/null
# The zip's two programs alone: the Windows tests took most of the time.
cmake --build build-windows -j"$jobs" --target boxtally boxtally-sample
bash tools/check-windows-imports.sh build-windows/boxtally.exe build-windows/boxtally-sample.exe

# The zip: the two programs, the Windows users' page as README.txt (CR LF line ends,
# for Notepad), the licence and the season.
version=$(sed -n 's/^project(boxtally VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=build-windows/boxtally-$version-windows-x64
rm -rf "$package" "$package.zip"
mkdir -p "$package/samples/season1992"
cp build-windows/boxtally.exe build-windows/boxtally-sample.exe "$package/"
sed 's/$/\r/' doc/windows.md >"$package/README.txt"
sed 's/$/\r/' LICENSE >"$package/LICENSE.txt"
cp samples/season1992/* "$package/samples/season1992/"
(cd build-windows && zip -qr "$(basename "$package").zip" "$(basename "$package")")
rm -rf "$package"
echo "Windows programs: build-windows/boxtally.exe, build-windows/boxtally-sample.exe"
echo "Zip for Windows users: $package.zip"
