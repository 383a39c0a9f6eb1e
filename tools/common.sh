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

# lock_build PRESET: waits while another command of this checkout configures or builds it, which would clash with
# this one's. Held until unlock_build, or the end of the shell.
lock_build() {
    mkdir -p -- "$root/build/$1"
    exec {build_lock}>>"$root/build/$1/.in-use"
    flock -n "$build_lock" && return 0
    echo "Waiting for another command of this checkout to finish building"
    flock "$build_lock"
}

unlock_build() {
    exec {build_lock}>&-
}

# configure PRESET: only the first time, or when LDFLAGS is given. After that the build notices changes by itself.
configure() {
    local log
    lock_build "$1"
    if [[ ! -f $root/build/$1/build.ninja || -v LDFLAGS ]]; then
        echo "Configuring the $1 build"
        log=$(cd "$root" && cmake --preset "$1" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS-}" 2>&1) || fail "$log"
    fi
    unlock_build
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
    lock_build "$1"
    if [[ -t 1 ]]; then
        "${command[@]}"
    else
        "${command[@]}" 2>&1 | condense_build_output
    fi || fail "the build failed"
    unlock_build
}

jobs=${JOBS:-$(nproc)}
build_lock=''
