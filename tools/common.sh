# shellcheck shell=bash
# What ./run and ./test share: installing packages and building. Expects $root, the top of the source tree.

fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# install_missing_packages [EXTRA]...
install_missing_packages() {
    command -v dpkg-query >/dev/null || return 0  # Not Debian: the libraries are the user's business.
    local wanted missing
    mapfile -t wanted < <(grep -Ev '^(#|$)' "$root/tools/packages.txt")
    wanted+=("$@")
    mapfile -t missing < <(comm -23 <(printf '%s\n' "${wanted[@]}" | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null |
            sed -n 's/^installed //p' | sort -u))
    ((${#missing[@]})) || return 0

    local as_root=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || fail "install these packages as root first: ${missing[*]}"
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq || echo "The package lists could not all be refreshed; trying with what is there." >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        fail "the packages could not be installed"
}

# configure PRESET: only the first time, or when LDFLAGS is given. After that the build notices changes by itself.
configure() {
    local log
    [[ -f $root/build/$1/build.ninja && ! -v LDFLAGS ]] && return 0
    echo "Configuring the $1 build"
    log=$(cd "$root" && cmake --preset "$1" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS-}" 2>&1) || fail "$log"
}

# Keeps diagnostics and one progress line in fifty, for logs.
condense_build_output() {
    local line steps=0
    while IFS= read -r line; do
        case $line in
            \[[0-9]*/[0-9]*\]\ *) ((++steps % 50)) || echo "${line%% *}" ;;
            "FAILED: "*) echo "$line"; read -r line ;;  # The next line is the whole command.
            "" | "-- "* | "ninja: Entering"* | "ninja: no work"*) ;;
            *) printf '%s\n' "$line" ;;
        esac
    done
}

# build PRESET TARGET...: goes on after an error, so that one run shows them all.
build() {
    local command=(ninja -C "$root/build/$1" -j "$jobs" -k 0 "${@:2}")
    if [[ -t 1 ]]; then
        "${command[@]}"
    else
        "${command[@]}" 2>&1 | condense_build_output
    fi || fail "the build failed"
}

jobs=${JOBS:-$(nproc)}
