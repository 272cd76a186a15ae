#!/usr/bin/env bash
# Cross-compiles boxtally for 64-bit Windows with MinGW-w64 into build-windows/,
# installing the cross compiler and GoogleTest's sources first when they are missing,
# checks that the programs import only Windows system DLLs, and packs the zip a Windows
# user downloads: build-windows/boxtally-VERSION-windows-x64.zip with boxtally.exe,
# boxtally-sample.exe, README.txt (the Windows users' page, doc/windows.md) and the
# 1992 season. Wine, for the tests, comes with tools/test-windows.sh.
#
#   tools/build-windows.sh [CMAKE_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
# googletest: its sources, built for Windows with the tests.
bash tools/install-deps.sh g++-mingw-w64-x86-64-posix googletest zip
jobs=${BOXTALLY_JOBS:-2}

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBOXTALLY_BENCH=OFF "$@" >/dev/null
cmake --build build-windows -j"$jobs"
# The programs built, not the Wine prefixes' own.
mapfile -t programs < <(find build-windows -path 'build-windows/wine-prefix*' -prune -o -name '*.exe' \
    -not -path '*/CMakeFiles/*' -print | sort)
bash tools/check-windows-imports.sh "${programs[@]}"

# The zip: the two programs, the Windows users' page as README.txt (CR LF line ends,
# for Notepad) and the season.
version=$(sed -n 's/^project(boxtally VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=build-windows/boxtally-$version-windows-x64
rm -rf "$package" "$package.zip"
mkdir -p "$package/samples/season1992"
cp build-windows/boxtally.exe build-windows/boxtally-sample.exe "$package/"
sed 's/$/\r/' doc/windows.md >"$package/README.txt"
cp samples/season1992/* "$package/samples/season1992/"
(cd build-windows && zip -qr "$(basename "$package").zip" "$(basename "$package")")
rm -rf "$package"
echo "Windows programs: build-windows/boxtally.exe, build-windows/boxtally-sample.exe"
echo "Zip for Windows users: $package.zip"
