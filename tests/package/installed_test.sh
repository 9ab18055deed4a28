#!/usr/bin/env bash
# installed_test.sh: installs boxhound as a user gets it, from the Debian package and with
# `cmake --install` into a prefix of its own, and searches the examples with each installed
# program as a user would: from another folder, with a home folder of its own. Each must print
# what the build-tree program prints and write the same results page, in the user's cache folder
# with its tiles beside it.
#   installed_test.sh DEB BUILD EXAMPLES
set -euo pipefail
deb=$(realpath "$1")
build=$(realpath "$2")
examples=$(realpath "$3")
built=$build/cli/boxhound

as_root=()
if [[ "$(id -u)" != 0 ]]; then
    as_root=(sudo)
fi
"${as_root[@]}" dpkg -i "$deb" >/dev/null
[[ "$(command -v boxhound)" == /usr/bin/boxhound ]]
[[ "$(boxhound --version)" == "boxhound "* ]]
# The licence: named by the program, the package's copyright file (Debian's machine-readable
# format, every file under the MIT licence, called Expat there) and its maintainer.
boxhound --version | grep -q 'released under the MIT licence'
copyright=/usr/share/doc/boxhound/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
grep -A 2 -x 'Files: \*' "$copyright" | grep -qx 'License: Expat'
grep -qx 'Upstream-Contact: The Boxhound developers <.*@.*>' "$copyright"
[[ "$(dpkg-deb -f "$deb" Maintainer)" == "The Boxhound developers <"*@*">" ]]
dpkg-deb -c "$deb" | grep -q ' ./usr/share/man/man1/boxhound.1.gz$'
if command -v man >/dev/null 2>&1 && [ -e /usr/share/man/man1/boxhound.1.gz ]; then
    man -w boxhound >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir "$work/elsewhere" "$work/built"

search=(--no-ignore-invalid -f "$examples/patterns/box_in_corridor.xsb" "$examples/collections")
"$built" --results "$work/built/output.html" "${search[@]}" >"$work/built/out.txt"
tiles=(p_wall.png p_floor.png p_goal.png p_box.png p_box_on_goal.png p_player.png
    p_player_on_goal.png)

# check NAME PROGRAM PAGE [VARIABLE=VALUE...]: runs PROGRAM from another folder with a fresh home
# and the environment given, and expects the results page at PAGE (relative to the home).
check() {
    local name=$1 program=$2 page=$3
    shift 3
    local home=$work/home-$name
    rm -rf "$home"
    mkdir "$home"
    (cd "$work/elsewhere" && env -u XDG_CACHE_HOME HOME="$home" "$@" "$program" "${search[@]}" \
        >"$work/$name.txt" 2>"$work/$name.err")
    if ! cmp -s "$work/built/out.txt" "$work/$name.txt"; then
        echo "installed_test: $name: the output differs from the build-tree program's" >&2
        diff "$work/built/out.txt" "$work/$name.txt" | head -20 >&2
        return 1
    fi
    [ ! -s "$work/$name.err" ] || { echo "installed_test: $name: $(cat "$work/$name.err")" >&2; return 1; }
    cmp "$work/built/output.html" "$home/$page"
    for tile in "${tiles[@]}"; do
        [ -s "$(dirname "$home/$page")/$tile" ] || {
            echo "installed_test: $name: $tile is missing beside the results page" >&2
            return 1
        }
    done
    [ ! -e "$(dirname "$program")/output.html" ] || {
        echo "installed_test: $name: a results page was written beside the program" >&2
        return 1
    }
}
check package /usr/bin/boxhound .cache/boxhound/output.html
check package-xdg /usr/bin/boxhound xdg/boxhound/output.html XDG_CACHE_HOME="$work/home-package-xdg/xdg"
check prefix "$work/prefix/bin/boxhound" .cache/boxhound/output.html
echo "installed_test: the package and the prefix install search the examples as the build tree does"
