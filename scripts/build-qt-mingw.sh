#!/usr/bin/env bash
# Builds the Qt the Windows editor links: Debian's own qt6-base source package (the
# same version as the installed host Qt, whose moc, rcc and uic it uses), cross-compiled
# with MinGW-w64 into a prefix outside the clone, keyed by that version:
#     /opt/quillmark-qt-mingw-6.4.2            (root)
#     ~/.cache/quillmark/qt-mingw-6.4.2         (anyone else)
# or QUILLMARK_QT_MINGW_PREFIX. Nothing but Debian's archive is downloaded.
# A prefix is complete when its stamp file, written last, names this very recipe
# (Debian's version, the patches, the configure options, the toolchain file): then the
# script does nothing, so only a machine's first run pays for the build (30-50 minutes
# on two cores). It prints the prefix on its last line.
#
# The build runs at the lowest priority (nice 19), QUILLMARK_QT_MINGW_JOBS jobs at once
# (2 unless set).
set -euo pipefail
shopt -s nullglob
repo=$(cd "$(dirname "$0")/.." && pwd)
recipe=$repo/cmake/qt-mingw

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# The host Qt and its tools, the source package's tools, the cross compilers, CMake and
# Ninja, Qt's translations.
"$repo/scripts/setup.sh" windows

# The source must be the host Qt's own version: the cross build runs its tools.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${debian_version%%+*}
qt_version=${qt_version%%-*}
if [[ -n ${QUILLMARK_QT_MINGW_PREFIX:-} ]]; then
    prefix=$QUILLMARK_QT_MINGW_PREFIX
elif [[ $(id -u) -eq 0 ]]; then
    prefix=/opt/quillmark-qt-mingw-$qt_version
else
    prefix=${XDG_CACHE_HOME:-$HOME/.cache}/quillmark/qt-mingw-$qt_version
fi

# Debian's own patches (debian/patches/series) are applied, all but these:
#   cross.patch  keeps the host's pkg-config for Debian's Linux-to-Linux cross builds
#                and turns on androiddeployqt when cross-compiling; for Windows the
#                host's pkg-config would only find Linux libraries.
# The others are security fixes (the text layout's in QtGui matters here; the ones in
# the network, DNS and ODBC code touch modules this build leaves out), processor
# detection for other architectures, documentation and reproducibility changes: harmless
# for Windows, applied so the source is Debian's.
debian_patches_left_out=(cross.patch)

# Bundled third-party code only (no library of the build machine may leak in), and only
# the modules the editor needs: Core, Gui, Widgets, Test and the Windows platform plugin.
configure_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_pkg_config=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_textmarkdownreader=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    # No OpenGL at all, as configure's -no-opengl says it (FEATURE_opengl=OFF alone
    # leaves the dynamic-OpenGL parts of the Windows plugin on).
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    # Debian's tarball drops the Wintab headers that tablet input needs.
    -DFEATURE_tabletevent=OFF
    # DirectWrite 3's font database is compiled only together with Direct2D (off
    # above) but used whenever directwrite3 is on; GDI's font database serves instead.
    -DFEATURE_directwrite3=OFF
)

recipe_id=$( {
    echo "qt6-base $debian_version"
    echo "left out: ${debian_patches_left_out[*]}"
    printf '%s\n' "${configure_options[@]}"
    cat "$recipe/toolchain.cmake" "$recipe"/patches/*.patch
} | sha256sum | cut -d' ' -f1)
stamp=$prefix/quillmark-qt-recipe

# Qt's own Italian texts (the standard dialogs' buttons and captions), from Debian's
# qt6-translations-l10n, where Qt looks for them; kept up to date with that package.
copy_translation() {
    mkdir -p "$prefix/translations"
    cp -u /usr/share/qt6/translations/qtbase_it.qm "$prefix/translations/"
}

if [[ -f $stamp && $(cat "$stamp") == "$recipe_id" ]]; then
    copy_translation
    echo "Qt $qt_version for MinGW-w64 is complete in:"
    echo "$prefix"
    exit 0
fi

work=${QUILLMARK_QT_MINGW_WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark/qt-mingw-build-$qt_version}
echo "Building Qt $qt_version for MinGW-w64 into $prefix (work folder $work)"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# Source packages come from the deb-src lines of bookworm; add them when missing.
if ! apt-get source --print-uris "qt6-base=$debian_version" >/dev/null 2>&1; then
    echo "Enabling Debian's source packages (deb-src) for bookworm"
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/quillmark-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo_cmd[@]}" apt-get update -q
fi
apt-get source --download-only "qt6-base=$debian_version"
dpkg-source --skip-patches -x qt6-base_*.dsc source >/dev/null

cd source
grep -v '^\s*\(#\|$\)' debian/patches/series | while read -r name _; do
    if [[ " ${debian_patches_left_out[*]} " == *" $name "* ]]; then
        echo "Debian patch left out: $name"
    else
        echo "Debian patch: $name"
        patch -p1 --quiet --forward < "debian/patches/$name"
    fi
done
for file in "$recipe"/patches/*.patch; do
    echo "Our patch: $(basename "$file")"
    patch -p1 --quiet --forward < "$file"
done
cd ..

rm -rf "$prefix"
"${sudo_cmd[@]}" mkdir -p "$prefix"
[[ -w $prefix ]] || "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$prefix"

start=$(date +%s)
nice -n 19 cmake -G Ninja -S source -B build \
    -DCMAKE_TOOLCHAIN_FILE="$recipe/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${configure_options[@]}" >configure.log
nice -n 19 cmake --build build -j "${QUILLMARK_QT_MINGW_JOBS:-2}"
nice -n 19 cmake --install build >/dev/null
# Debian's source tree names where Qt's source comes from and its licences; they ship
# with the program.
mkdir -p "$prefix/share/quillmark"
cp source/debian/copyright "$prefix/share/quillmark/qt6-base-copyright"
cp source/LICENSES/LGPL-3.0-only.txt source/LICENSES/GPL-3.0-only.txt "$prefix/share/quillmark/"
echo "$debian_version" >"$prefix/share/quillmark/qt6-base-version"
echo "Qt built in $(( ($(date +%s) - start) / 60 )) minutes"
copy_translation

cd /
rm -rf "$work"
echo "$recipe_id" >"$stamp"
echo "Qt $qt_version for MinGW-w64 is complete in:"
echo "$prefix"
