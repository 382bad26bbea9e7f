#!/usr/bin/env bash
# The install step as `make install PREFIX=...` takes it, into a prefix of the tests' own.
#
#   install_tree.sh lay <build dir> <source dir> <test dir> <app id>
#       installs the build into <test dir>/prefix, checks that exactly the expected files are
#       there, makes the prefix read-only and notes every entry's mode and checksum;
#   install_tree.sh check <test dir>
#       after the installed program has run: nothing under the prefix changed. The read-only
#       modes alone prove nothing on CI, where the tests run as root and root writes anyway.
set -euo pipefail

# Every entry under the prefix with its type, mode and, for files, checksum.
manifest() {
    (cd "$1" && find . -printf '%y %m %p\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

case $1 in
lay)
    build=$2 source=$3 dir=$4 id=$5
    prefix=$dir/prefix
    if [ -e "$dir" ]; then
        chmod -R u+w "$dir"
        rm -rf "$dir"
    fi
    mkdir -p "$dir"
    cmake --install "$build" --prefix "$prefix" >"$dir/install.log" || {
        cat "$dir/install.log"
        exit 1
    }

    expected=$(
        {
            echo bin/splicora
            echo lib/splicora/asapi.dll
            echo share/splicora/Preferences.ini
            echo share/splicora/Splicora.html
            echo share/splicora/Splicora_de.html
            for translation in "$source"/translations/splicora_*.ts; do
                name=${translation##*/}
                echo "share/splicora/translations/${name%.ts}.qm"
            done
            for profile in "$source"/resources/Profiles/*.bpf; do
                echo "share/splicora/Profiles/${profile##*/}"
            done
            echo "share/applications/$id.desktop"
            echo "share/icons/hicolor/scalable/apps/$id.svg"
            echo "share/metainfo/$id.metainfo.xml"
            echo share/man/man1/splicora.1
        } | LC_ALL=C sort
    )
    actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
    if [ "$actual" != "$expected" ]; then
        echo "the installed files differ from the expected ones (< expected, > installed):"
        diff <(echo "$expected") <(echo "$actual") || true
        exit 1
    fi
    for program in bin/splicora lib/splicora/asapi.dll; do
        [ -x "$prefix/$program" ] || { echo "$program is not executable"; exit 1; }
    done
    # The shipped files as they are in the source, byte for byte.
    while read -r installed original; do
        cmp "$prefix/$installed" "$source/$original"
    done <<LIST
share/splicora/Preferences.ini resources/Preferences.ini
share/splicora/Splicora.html resources/Splicora.html
share/splicora/Splicora_de.html resources/Splicora_de.html
share/applications/$id.desktop resources/desktop/$id.desktop
share/metainfo/$id.metainfo.xml resources/desktop/$id.metainfo.xml
share/icons/hicolor/scalable/apps/$id.svg resources/pictures/app-icon.svg
LIST
    # The translations as the build made them for the application folder.
    for translation in "$build"/app/translations/*.qm; do
        cmp "$prefix/share/splicora/translations/${translation##*/}" "$translation"
    done

    chmod -R a-w "$prefix"
    manifest "$prefix" >"$dir/manifest"
    echo "installed $(echo "$actual" | wc -l) files into $prefix, now read-only"
    ;;
check)
    dir=$2
    prefix=$dir/prefix
    status=0
    if ! diff "$dir/manifest" <(manifest "$prefix"); then
        echo "the prefix changed while the installed program ran (< before, > after)"
        status=1
    fi
    # Writable again, so that the build folder can be removed by anybody.
    chmod -R u+w "$prefix"
    [ $status = 0 ] && echo "nothing under $prefix changed"
    exit $status
    ;;
*)
    echo "usage: install_tree.sh lay <build> <source> <test dir> <app id> | check <test dir>" >&2
    exit 2
    ;;
esac
