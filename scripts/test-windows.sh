#!/usr/bin/env bash
# Cross-builds the command line and its tests for Windows with MinGW-w64, runs the
# tests under Wine, checks that the .exe needs only Windows' own DLLs and builds the
# zip (build/windows/quillmark-script-VERSION-windows-x86_64.zip).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"

# Wine's first start builds its prefix (build/windows/wine-prefix); done once here,
# before the tests run in parallel.
cmake/wine-run.sh build/windows/wine-prefix
ctest --preset windows -j "$(nproc)"
# Each test program is one test under Wine: GoogleTest's own skips are shown here.
if grep -h "^\[  SKIPPED \]" build/windows/Testing/Temporary/LastTest.log; then
    echo "(the tests above were skipped under Wine)"
fi

exe=build/windows/src/cli/quillmark-script.exe
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "quillmark-script.exe imports: $(echo $dlls)"
if echo "$dlls" | grep -viE '^(kernel32|msvcrt|ucrt|api-ms-win-.*|advapi32|user32|shell32|ws2_32|bcrypt|ntdll)\.dll$'; then
    echo "quillmark-script.exe needs DLLs that Windows does not have" >&2
    exit 1
fi

(cd build/windows && rm -f quillmark-script-*.zip && cpack)
zip=$(ls build/windows/quillmark-script-*-windows-x86_64.zip)
listing=$(unzip -Z1 "$zip")
echo "$listing"
for file in quillmark-script.exe LEGGIMI-README.txt LICENSE.txt; do
    echo "$listing" | grep -qx "[^/]*/$file" || { echo "$zip lacks $file" >&2; exit 1; }
done
[ "$(echo "$listing" | wc -l)" -eq 3 ] || { echo "$zip holds more than it should" >&2; exit 1; }
