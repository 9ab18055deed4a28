#!/usr/bin/env bash
# Runs a Windows program under Wine in Boxhound's own Wine prefix, quietly, and passes its exit
# status on. BOXHOUND_WINEPREFIX chooses the prefix (default: ~/.cache/boxhound/wine).
#
# The prefix is a 64-bit one made by the 64-bit Wine, which runs 32-bit programs too: on a kernel
# without 32-bit support only the 32-bit programs themselves then go through the emulator that
# scripts/install-deps.sh registers, not the whole of Wine's first start.
set -euo pipefail
export WINEPREFIX="${BOXHOUND_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/boxhound/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Gecko installers, and no browser for the results page.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winebrowser.exe=}"
wine64=wine64
command -v wine64 >/dev/null 2>&1 || wine64=/usr/lib/wine/wine64
(
    # One first start at a time, also when CTest runs programs side by side.
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/.boxhound-ready" ]; then
        WINEARCH=win64 "$wine64" wineboot --init >/dev/null 2>&1
        WINEARCH=win64 wineserver --wait
        touch "$WINEPREFIX/.boxhound-ready"
    fi
)
exec wine "$@"
