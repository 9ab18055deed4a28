#!/usr/bin/env bash
# Fails when a file includes a header from a folder that is not on a floor below its own (its
# own folder is allowed). The build enforces the same rule for the core; this check covers every
# folder and names the offending line.
set -euo pipefail
cd "$(dirname "$0")/.."

core="base grid collection report match pattern search"
declare -A below=(
    [base]=""
    [grid]="base"
    [collection]="grid base"
    [report]="grid base"
    [match]="grid base"
    [pattern]="match report grid base"
    [search]="pattern collection match report grid base"
    [dupes]="collection match report grid base"
    [solutions]="dupes pattern collection match report grid base"
    [cli]="solutions dupes $core"
    [shell]="$core"
    [os]="base"
    [testing]="$core"
)

status=0
for folder in "${!below[@]}"; do
    [ -d "$folder" ] || continue
    allowed=" $folder ${below[$folder]} "
    while IFS=: read -r file line text; do
        target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$text")
        if [[ "$allowed" != *" $target "* ]]; then
            echo "$file:$line: $folder/ may not include $target/: $text" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done
exit $status
