#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of its own, quietly and without a
# display: wine-run.sh PREFIX PROGRAM.exe ARGUMENTS...
# Without a program it only prepares the prefix. Wine hands a program every variable of
# the environment but those whose names start with QT_. QUILLMARK_WINE_DLL_PATH names the
# folders (Unix paths, separated by ':') where the program finds its DLLs, such as Qt's
# and the MinGW runtime's.
# The first run creates the prefix (once, under a lock, so parallel tests wait for it).
set -euo pipefail
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [[ -n ${QUILLMARK_WINE_DLL_PATH:-} ]]; then
    IFS=: read -ra folders <<<"$QUILLMARK_WINE_DLL_PATH"
    for folder in "${folders[@]}"; do
        WINEPATH+="${WINEPATH:+;}Z:${folder//\//\\}"
    done
    export WINEPATH
fi
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/system.reg" ]; then
            "$wine" wineboot -i >/dev/null 2>&1
            "$(dirname "$wine")/wineserver" -w 2>/dev/null || true
            # Windows has Tahoma, the font the windows are laid out for. Debian's Wine
            # does not find its own copy (fonts-wine), so the prefix gets it where
            # Windows keeps its fonts.
            cp /usr/share/wine/fonts/tahoma*.ttf "$prefix/drive_c/windows/Fonts/"
        fi
    ) 9>"$prefix.lock"
fi
(($#)) || exit 0
exec "$wine" "$@"
