#!/usr/bin/env bash
# Installs the Debian 12 packages that Boxhound's build and tests need, when they are missing.
#   --native  only what the command-line program and its tests need (compiler, CMake, GoogleTest,
#             Google Benchmark, libmd and nlohmann-json for the duplicate finder, Python for
#             the filter check)
#   (none)    also Chromium for the results-page test, jq for the README's examples,
#             dpkg-dev and lintian for the Debian package, the MinGW-w64 cross compilers for
#             64-bit Windows (the tested build) and 32-bit Windows (the shipped one), 64-bit
#             and 32-bit Wine and Xvfb for the Windows program
# Runs apt only when something is missing; apt needs root (sudo is used when it is there).
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

native=0
case "${1:-}" in
--native) native=1 ;;
"") ;;
*)
    echo "usage: $0 [--native]" >&2
    exit 2
    ;;
esac

# "package command": the command proves the package is there; "-" checks the package itself.
checks=(
    "cmake cmake"
    "clang-format clang-format"
    "clang clang"
    "libclang-rt-14-dev -"
    "g++ g++"
    "make make"
    "googletest -"
    "libgtest-dev -"
    "libbenchmark-dev -"
    "libmd-dev -"
    "nlohmann-json3-dev -"
    "python3 python3"
)
if ((!native)); then
    checks+=(
        "chromium chromium"
        "jq jq"
        "dpkg-dev dpkg-shlibdeps"
        "lintian lintian"
        "g++-mingw-w64-x86-64 x86_64-w64-mingw32-g++"
        "binutils-mingw-w64-x86-64 x86_64-w64-mingw32-windres"
        "g++-mingw-w64-i686 i686-w64-mingw32-g++"
        "binutils-mingw-w64-i686 i686-w64-mingw32-windres"
        "wine wine"
        "wine64 -"
        "wine32:i386 -"
        "xvfb Xvfb"
        "xauth xauth"
        "file file"
    )
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for entry in "${checks[@]}"; do
    read -r pkg cmd <<<"$entry"
    if [[ "$cmd" == "-" ]]; then
        installed "$pkg" && continue
    else
        command -v "$cmd" >/dev/null 2>&1 && continue
    fi
    missing+=("$pkg")
done

# Wine's 32-bit half needs a kernel that runs 32-bit programs; where it does not (ia32 emulation
# switched off), qemu's user-mode emulator is registered to run them.
runs_32bit() {
    [[ ! -x /usr/lib/wine/wine ]] || /usr/lib/wine/wine --version >/dev/null 2>&1
}
binfmt=/proc/sys/fs/binfmt_misc
# Whether 32-bit programs run can only be told once Wine is there: asked again after the install.
need_emulator=0
if ((!native)) && ! runs_32bit && [[ ! -e $binfmt/qemu-i386 ]]; then
    need_emulator=1
fi

if ((${#missing[@]} == 0 && !need_emulator)); then
    exit 0
fi

as_root=()
if [[ "$(id -u)" != 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "install-deps: missing ${missing[*]}; run this script as root to install them" >&2
        exit 1
    fi
fi

if [[ " ${missing[*]} " == *":i386 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi

if ((${#missing[@]} > 0)); then
    echo "install-deps: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ((!native)) && ! runs_32bit && [[ ! -e $binfmt/qemu-i386 ]]; then
    need_emulator=1
    if ! command -v qemu-i386-static >/dev/null 2>&1; then
        "${as_root[@]}" apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
    fi
fi
if ((need_emulator)) && ! runs_32bit; then
    echo "install-deps: this kernel runs no 32-bit programs; registering qemu-i386 for them"
    [[ -e $binfmt/register ]] || "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" |
        "${as_root[@]}" tee "$binfmt/register" >/dev/null
    runs_32bit || {
        echo "install-deps: 32-bit programs still do not run" >&2
        exit 1
    }
fi
