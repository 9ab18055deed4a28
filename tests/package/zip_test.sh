#!/usr/bin/env bash
# zip_test.sh: checks the Windows zip: one folder holding boxhound.exe (a 32-bit Windows
# program), the seven tiles of the results page and README.txt with CR LF line ends, and
# nothing else. (The program itself is tested under Wine by the window tests.)
#   zip_test.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
folder=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=$(printf '%s\n' boxhound.exe README.txt p_wall.png p_floor.png p_goal.png p_box.png \
    p_box_on_goal.png p_player.png p_player_on_goal.png | sed "s|^|$folder/|" | sort)
listed=$(cmake -E tar tf "$zip" | grep -v /$ | sort)
if [[ "$listed" != "$expected" ]]; then
    echo "zip_test: $zip holds" >&2
    echo "$listed" >&2
    exit 1
fi
(cd "$work" && cmake -E tar xf "$zip")
file "$work/$folder/boxhound.exe" | grep -q 'PE32 executable.*Intel 80386'
readme=$work/$folder/README.txt
# Every line ends in CR LF: no LF without its CR, and no line left open at the end.
if grep -q $'[^\r]$' "$readme" || grep -q '^$' "$readme" || [[ "$(tail -c 2 "$readme" | od -An -c)" != *'\r  \n' ]]; then
    echo "zip_test: README.txt has a line that does not end in CR LF" >&2
    exit 1
fi
echo "zip_test: $(basename "$zip") holds boxhound.exe, the tiles and README.txt (CR LF)"
