# shellcheck shell=bash
# What tools/sample-breaks does to a scratch copy and reads from its test runs, apart so that tools/check-breaks can try
# it on small fixtures.

# apply DIR FILE LINE BEFORE AFTER: in the copy DIR, the line of FILE nearest LINE that reads as BEFORE becomes AFTER,
# indented as it was. The copy's own file is broken and later restored, never the tree's, which may have moved on
# since the copy was made: a rebase or an edit during a run changes no copy. Both lines reach awk through its
# environment, which takes them as they are: a value given with -v has its backslashes read as escapes, and a line
# holding "\n" would then be found nowhere.
apply() {
    local dir=$1 file=$2 line=$3
    cp -p -- "$dir/$file" "$dir/.unbroken"
    echo "$file" >"$dir/.broken"
    BREAK_BEFORE=$4 BREAK_AFTER=$5 awk -v at="$line" '
        function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
        BEGIN { before = ENVIRON["BREAK_BEFORE"]; after = ENVIRON["BREAK_AFTER"] }
        { text[NR] = $0; if (trim($0) == before && (!best || (NR - at) ^ 2 < (best - at) ^ 2)) best = NR }
        END {
            if (!best) exit 1
            match(text[best], /^ */)
            text[best] = substr(text[best], 1, RLENGTH) after
            for (i = 1; i <= NR; i++) print text[i]
        }' "$dir/.unbroken" >"$dir/$file.broken" || {
        rm -f -- "$dir/$file.broken" "$dir/.unbroken" "$dir/.broken"
        return 1
    }
    mv -- "$dir/$file.broken" "$dir/$file"
}

# restore DIR FILE: the copy's file as it was before the break, written anew so that the next build compiles it again.
restore() {
    [[ -f $1/.unbroken ]] || return 0
    cat -- "$1/.unbroken" >"$1/$2"
    rm -f -- "$1/.unbroken" "$1/.broken"
}

# failed_tests LOG: the names of the tests that ran and failed, from the list that ends a ctest run. Only that list is
# read: the one before it names the tests that did not run, such as those disabled, and a test whose program could not
# be started is listed among the failed as not run.
failed_tests() {
    sed -nE '/^The following tests FAILED:/,/^[^[:space:]]/ s/^[[:space:]]+[0-9]+ - (.*) \(([A-Za-z: ]+)\).*$/\2\t\1/p' \
        "$1" | awk -F '\t' '$1 != "Not Run" { print $2 }'
}
