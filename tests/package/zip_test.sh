#!/usr/bin/env bash
# zip_test.sh: checks the Windows zip: one folder holding boxhound.exe (a 32-bit Windows
# program), the seven tiles of the results page, and README.txt and LICENSE.txt (the MIT
# licence) with CR LF line ends, and nothing else. (The program itself is tested under Wine by the window tests.)
#   zip_test.sh ZIP
set -euo pipefail
zip=$(realpath "$1")
folder=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected=$(printf '%s\n' boxhound.exe README.txt LICENSE.txt p_wall.png p_floor.png p_goal.png p_box.png \
    p_box_on_goal.png p_player.png p_player_on_goal.png | sed "s|^|$folder/|" | sort)
listed=$(cmake -E tar tf "$zip" | grep -v /$ | sort)
if [[ "$listed" != "$expected" ]]; then
    echo "zip_test: $zip holds" >&2
    echo "$listed" >&2
    exit 1
fi
(cd "$work" && cmake -E tar xf "$zip")
file "$work/$folder/boxhound.exe" | grep -q 'PE32 executable.*Intel 80386'
# Every line ends in CR LF: no LF without its CR, and no line left open at the end.
crlf_only() {
    ! grep -q $'[^\r]$' "$1" && ! grep -q '^$' "$1" &&
        [[ "$(tail -c 2 "$1" | od -An -c)" == *'\r  \n' ]]
}
for text in README.txt LICENSE.txt; do
    if ! crlf_only "$work/$folder/$text"; then
        echo "zip_test: $text has a line that does not end in CR LF" >&2
        exit 1
    fi
done
licence=$work/$folder/LICENSE.txt
if ! grep -q '^MIT License' "$licence" ||
    ! grep -q '^Copyright (c) 2026 The Boxhound developers' "$licence"; then
    echo "zip_test: LICENSE.txt is not the MIT licence of the Boxhound developers" >&2
    exit 1
fi
echo "zip_test: $(basename "$zip") holds boxhound.exe, the tiles, README.txt and LICENSE.txt (CR LF)"
