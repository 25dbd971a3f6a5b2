#!/usr/bin/env bash
# Checks what ships: installs the ci build into a temporary prefix and validates the
# menu entry and the AppStream metainfo; builds the Debian package and checks its
# files and dependencies. With --install (root only) it also installs the package
# with apt-get, starts the installed program as an ordinary user and as root, checks
# that it ran without a word on stderr, left nothing in /usr/bin and kept its
# settings in the user's configuration folder, and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."

install_deb=false
[[ ${1:-} == --install ]] && install_deb=true

id=io.github.quillmark.Quillmark
build=build/ci
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"

work=$(mktemp -d)
chmod 755 "$work" # the ordinary user of --install reaches its home inside
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== cmake --install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
expected=(
    bin/quillmark
    bin/quillmark-script
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/mime/packages/$id.xml
    share/icons/hicolor/scalable/apps/$id.svg
    share/doc/quillmark/Manuale.pdf
    share/doc/quillmark/copyright
)
for side in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${side}x${side}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [[ -s $prefix/$file ]] || fail "not installed: $file"
done
[[ $(head -c 5 "$prefix/share/doc/quillmark/Manuale.pdf") == %PDF- ]] || fail "Manuale.pdf is no PDF"
file -b "$prefix/share/icons/hicolor/256x256/apps/$id.png" | grep -q "256 x 256" ||
    fail "the 256-pixel icon has another size"
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -q "^Exec=xdg-open $prefix/share/doc/quillmark/Manuale.pdf$" \
    "$prefix/share/applications/$id.desktop" || fail "the menu entry's manual action points elsewhere"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The entry takes files ("Apri con", a drop on it) of the MIME types the program
# installs, and those types name SCRIPT.DAT and SCRIPT.TXT in any case.
grep -q "^Exec=quillmark %F$" "$prefix/share/applications/$id.desktop" ||
    fail "the menu entry does not pass files to the program"
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$work/mime/packages/"
# (It notes on stderr that the folder is not one the desktop searches.)
update-mime-database "$work/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; fail "the MIME types do not read"; }
for type in $(sed -n 's/^MimeType=//p' "$prefix/share/applications/$id.desktop" | tr ';' ' '); do
    [[ -f $work/mime/$type.xml ]] || fail "the menu entry names $type, which is not installed"
done
for name in SCRIPT.DAT Script.txt; do
    grep -qi "script\.${name##*.}" "$work/mime/globs2" || fail "no MIME type for $name"
done

echo "== cpack -G DEB"
rm -f "$build"/quillmark_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/quillmark_*_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "cpack made no package"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
dpkg-deb -c "$deb" >"$work/contents"
for file in "${expected[@]}"; do
    grep -q " \./usr/$file\$" "$work/contents" || fail "not in the package: /usr/$file"
done
stray=$(grep -v -E ' \./usr/((share/)?$|(bin|share/(applications|metainfo|mime|icons|doc))(/|$))' \
    "$work/contents" || true)
[[ -z $stray ]] || fail "the package holds files outside the expected folders: $stray"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 qt6-translations-l10n fonts-wine; do
    [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
        fail "Depends lacks $library: $depends"
done

if $install_deb; then
    echo "== apt-get install ./$(basename "$deb")"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "./$deb" >/dev/null
    trap 'apt-get remove -y -q quillmark >/dev/null || true; rm -rf "$work"' EXIT
    [[ -x /usr/bin/quillmark ]] || fail "the package did not install /usr/bin/quillmark"
    # The installed program, as an ordinary user (for whom /usr/bin is read-only) and
    # as root (who must not write there either): it keeps SETTINGS.DAT in the user's
    # configuration folder. The splash closes after 2 s; the main window then reads
    # or creates the settings file and stays open until it is stopped.
    run_installed() { # user home
        local user=$1 home=$2 status=0
        mkdir -m 700 "$home"
        chown "$user" "$home"
        setpriv --reuid="$user" --regid="$(id -gn "$user")" --clear-groups \
            env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
            timeout 6 /usr/bin/quillmark >"$work/out" 2>"$work/err" || status=$?
        [[ $status -eq 124 ]] ||
            fail "the installed program ended by itself as $user with status $status: $(cat "$work/err")"
        [[ ! -s $work/err ]] || fail "the installed program wrote to stderr as $user: $(cat "$work/err")"
        ls /usr/bin | grep -qi -E '^(settings\.dat|scriptdata\.tmp)$' &&
            fail "the installed program left a file in /usr/bin as $user"
        [[ $(stat -c %s "$home/.config/Quillmark/settings.dat" 2>/dev/null) == 37 ]] ||
            fail "the installed program kept no settings file in $user's configuration folder"
        echo "the installed program ran cleanly as $user and kept its settings in $home/.config"
    }
    run_installed nobody "$work/home"
    run_installed root "$work/roothome"
fi
echo "check-package: all good"
