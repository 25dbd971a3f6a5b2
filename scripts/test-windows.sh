#!/usr/bin/env bash
# Cross-builds the editor and the command line for Windows with MinGW-w64, against the
# Qt that scripts/build-qt-mingw.sh builds from Debian's source (once per machine), runs
# the tests under Wine, checks which DLLs the programs import, builds the zip
# (build/windows/quillmark-VERSION-windows-x86_64.zip) and checks what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows
qt=$(scripts/build-qt-mingw.sh | tail -n 1)
cmake --preset windows -DQUILLMARK_QT_MINGW_PREFIX="$qt"
cmake --build --preset windows -j "$(nproc)"

# Wine's first start builds its prefix (build/windows/wine-prefix); done once here,
# before the tests run in parallel.
cmake/wine-run.sh build/windows/wine-prefix
ctest --preset windows -j "$(nproc)"
# Each test program is one test under Wine: GoogleTest's own skips are shown here.
if grep -h "^\[  SKIPPED \]" build/windows/Testing/Temporary/LastTest.log; then
    echo "(the tests above were skipped under Wine)"
fi

imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'
}
check_imports() { # program, pattern of the DLLs it may import
    local dlls
    dlls=$(imports "$1")
    echo "$(basename "$1") imports: $(echo $dlls)"
    if echo "$dlls" | grep -viE "^($2)\.dll$"; then
        echo "$(basename "$1") needs the DLLs above, which neither Windows nor the zip has" >&2
        exit 1
    fi
}
# The command line needs only the C runtime and the kernel every Windows has.
check_imports build/windows/src/cli/quillmark-script.exe 'kernel32|msvcrt'
# Qt and the editor need more of Windows' own DLLs (those of Windows 10, which Qt 6
# needs anyway).
windows_dlls='kernel32|msvcrt|api-ms-win-core-[a-z0-9-]+|advapi32|authz|comdlg32|d3d9|d3d11'
windows_dlls+='|dwmapi|dxgi|gdi32|imm32|mpr|netapi32|ole32|oleaut32|shcore|shell32|shlwapi'
windows_dlls+='|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32'

# Both programs carry their version resource (Explorer's "Dettagli": the build's version,
# the product's name, the licence) and the program's icon.
version=$(sed -n 's/^project(Quillmark VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for program in build/windows/src/app/quillmark.exe build/windows/src/cli/quillmark-script.exe; do
    texts=$(strings -el "$program")
    for text in "$version" Quillmark "GNU General Public License, version 3 or later" \
        "$(basename "$program")"; do
        echo "$texts" | grep -qxF "$text" || {
            echo "$(basename "$program") has no version resource with \"$text\"" >&2
            exit 1
        }
    done
    # The icon group and its images: the resource section holds the PNGs of every side.
    [[ $(LC_ALL=C grep -ao $'\x89PNG' "$program" | wc -l) -ge 7 ]] || {
        echo "$(basename "$program") carries no icon" >&2
        exit 1
    }
done

(cd build/windows && rm -f quillmark-*.zip && cpack)
zip=$(ls build/windows/quillmark-*-windows-x86_64.zip)
listing=$(unzip -Z1 "$zip" | grep -v '/$')
echo "$listing"
expected=(
    quillmark.exe quillmark-script.exe Manuale.pdf LEGGIMI.txt LICENSE.txt
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll translations/qtbase_it.qm
    licenze/Qt-LGPL-3.0.txt licenze/Qt-GPL-3.0.txt licenze/Qt-SORGENTE.txt
    licenze/Qt-copyright.txt licenze/MinGW-GCC-copyright.txt licenze/MinGW-w64-copyright.txt
)
for file in "${expected[@]}"; do
    echo "$listing" | grep -qxF "$(basename "$zip" .zip)/$file" || {
        echo "$zip lacks $file" >&2
        exit 1
    }
done
[ "$(echo "$listing" | wc -l)" -eq "${#expected[@]}" ] || {
    echo "$zip holds more than it should" >&2
    exit 1
}

# Every DLL that a program or plugin of the zip imports is in the zip or in Windows.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
root=$unpacked/$(basename "$zip" .zip)
shipped=$(cd "$root" && ls ./*.dll | sed 's|^\./||; s/\.dll$//' | paste -sd'|' | sed 's/+/\\+/g')
for binary in "$root"/*.exe "$root"/*.dll "$root"/platforms/*.dll; do
    check_imports "$binary" "$windows_dlls|$shipped"
done

# quillmark.exe from the zip starts on a clean Wine prefix with nothing but the zip
# (no Qt, no MinGW runtime on the path): its main window opens after the splash.
exec 3>"$unpacked/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$unpacked"' EXIT
for _ in $(seq 50); do [ -s "$unpacked/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$unpacked/display") WINEPREFIX=$unpacked/wine-prefix WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
"$wine" wineboot -i >/dev/null 2>&1
(cd "$root" && exec "$wine" quillmark.exe >/dev/null 2>&1) &
disown
# The splash has the same caption; the main window is the one of 884 x 711 pixels.
main_window_open() {
    local id
    for id in $(xdotool search --name '^Quillmark$' 2>/dev/null); do
        xdotool getwindowgeometry "$id" | grep -q 'Geometry: 884x711' && return 0
    done
    return 1
}
status=1
for _ in $(seq 120); do
    if main_window_open; then
        status=0
        break
    fi
    sleep 1
done
if ((status == 0)); then
    echo "quillmark.exe from the zip opened its main window under Wine"
else
    echo "quillmark.exe from the zip did not open its main window under Wine" >&2
fi
"$(dirname "$wine")/wineserver" -k 2>/dev/null || true
exit $status
