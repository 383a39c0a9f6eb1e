# Lists every break that tools/sample-breaks can make in the C++ sources it is given, one a line:
#   FILE <tab> LINE <tab> KIND <tab> THE LINE BEFORE <tab> THE LINE AFTER     (both without their indentation)
# Lines are read as clang-format leaves them: binary operators between spaces, one statement a line. Strings, character
# literals and comments are masked first, so nothing inside them is broken. A break that the file `unseen` lists
# (FILE <tab> BEFORE <tab> AFTER <tab> WHY) is left out.

BEGIN {
    FS = "\t"
    while (unseen != "" && (getline row < unseen) > 0)
        if (row !~ /^#/ && split(row, field, "\t") >= 3) judged[field[1] "\t" field[2] "\t" field[3]] = 1
}

function trim(s) {
    sub(/^ +/, "", s)
    sub(/ +$/, "", s)
    return s
}

# The line with the contents of strings, characters and the comment blanked, so that positions stay those of the line.
function mask(s,    out, i, c, n, quote) {
    out = ""
    n = length(s)
    quote = ""
    for (i = 1; i <= n; i++) {
        c = substr(s, i, 1)
        if (quote != "") {
            if (c == "\\") { out = out "  "; i++; continue }
            if (c == quote) quote = ""
            out = out (quote == "" ? c : " ")
            continue
        }
        if (c == "/" && substr(s, i + 1, 1) == "/") { while (i++ <= n) out = out " "; break }
        # A digit separator, as in 1'000, opens no character literal.
        if (c == "'" && substr(s, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(s, i + 1, 1) ~ /[0-9A-Fa-f]/) { out = out c; continue }
        if (c == "\"" || c == "'") quote = c
        out = out c
    }
    return out
}

function emit(kind, broken,    before, after) {
    before = trim(line)
    after = trim(broken)
    if (broken != line && !((FILENAME "\t" before "\t" after) in judged))
        printf "%s\t%d\t%s\t%s\t%s\n", FILENAME, FNR, kind, before, after
}

function replace_at(at, len, with) {
    return substr(line, 1, at - 1) with substr(line, at + len)
}

# Calls f for every place where `token` stands in the masked line.
function each(token, kind, with,    from, at) {
    from = 1
    while ((at = index(substr(m, from), token)) > 0) {
        at += from - 1
        emit(kind, replace_at(at, length(token), with))
        from = at + length(token)
    }
}

# Where the parenthesis that opens at `open` closes on this line, or 0.
function closing(open,    depth, i, c) {
    depth = 0
    for (i = open; i <= length(m); i++) {
        c = substr(m, i, 1)
        if (c == "(") depth++
        else if (c == ")" && --depth == 0) return i
    }
    return 0
}

function identifier_char(c) { return c ~ /[A-Za-z0-9_]/ }

# `if (c)` and `while (c)` become `if (!(c))`; a condition that declares something or has an init statement is left.
function negations(    from, at, open, shut, cond, kw) {
    for (kw = 1; kw <= 2; kw++) {
        from = 1
        while ((at = index(substr(m, from), kw == 1 ? "if (" : "while (")) > 0) {
            at += from - 1
            from = at + 1
            if (at > 1 && identifier_char(substr(m, at - 1, 1))) continue
            open = index(substr(m, at), "(") + at - 1
            shut = closing(open)
            if (!shut) continue
            cond = substr(m, open + 1, shut - open - 1)
            if (cond ~ /;/ || cond ~ /[^=!<>]=[^=]/) continue
            emit("invert", substr(line, 1, open) "!(" substr(line, open + 1, shut - open - 1) ")" substr(line, shut))
        }
    }
}

# A `!` that negates is dropped.
function unnegations(    i) {
    for (i = 1; i < length(m); i++)
        if (substr(m, i, 1) == "!" && substr(m, i + 1, 1) !~ /[= ]/ && substr(m, i - 1, 1) ~ /[( ]/)
            emit("invert", replace_at(i, 1, ""))
}

# `a - b` and `a / b` become `b - a` and `b / a` where both are plain operands that stand alone.
function swaps(    op, from, at, left, right, a, b, before, after) {
    for (op = 1; op <= 2; op++) {
        from = 1
        while ((at = index(substr(m, from), op == 1 ? " - " : " / ")) > 0) {
            at += from - 1
            from = at + 3
            left = at - 1
            while (left > 0 && substr(m, left, 1) ~ /[A-Za-z0-9_.]/) left--
            a = substr(m, left + 1, at - left - 1)
            right = at + 3
            while (right <= length(m) && substr(m, right, 1) ~ /[A-Za-z0-9_.]/) right++
            b = substr(m, at + 3, right - at - 3)
            before = substr(m, left, 1)
            after = substr(m, right, 1)
            if (a == "" || b == "" || a == b || a ~ /^[0-9.]/ && b ~ /^[0-9.]/) continue
            if (left > 0 && before !~ /[(\[, ]/) continue
            if (left > 1 && before == " " && substr(m, left - 1, 1) ~ /[*\/%+-]/) continue
            if (after != "" && after !~ /[)\];, ]/) continue
            if (after == " " && substr(m, right + 1, 1) ~ /[*\/%]/) continue
            emit("swap", substr(line, 1, left) b substr(line, at, 3) a substr(line, right))
        }
    }
    each("std::min(", "swap", "std::max(")
    each("std::max(", "swap", "std::min(")
}

# Numbers: an integer N becomes N + 1, a fraction F becomes F + 1; and `true` and `false` change places.
function constants(    i, j, c, number) {
    for (i = 1; i <= length(m); i++) {
        c = substr(m, i, 1)
        if (c !~ /[0-9]/ || identifier_char(substr(m, i - 1, 1)) || substr(m, i - 1, 1) == ".") continue
        for (j = i; substr(m, j, 1) ~ /[0-9.'eExXA-Fa-fuUlL]/; j++) {
            if (substr(m, j, 1) ~ /[eE]/ && substr(m, j + 1, 1) ~ /[+-]/) j++
        }
        number = substr(line, i, j - i)
        if (number ~ /^[0-9]+[uUlL]*$/) emit("constant", replace_at(i, j - i, (number + 1) substr(number, match(number, /[uUlL]*$/))))
        else if (number ~ /^[0-9]*\.[0-9]*(e[+-]?[0-9]+)?f?$/) emit("constant", replace_at(i, j - i, "(" number " + 1)"))
        i = j
    }
    words("true", "false")
    words("false", "true")
}

function words(word, with,    from, at, end) {
    from = 1
    while ((at = index(substr(m, from), word)) > 0) {
        at += from - 1
        end = at + length(word)
        from = end
        if (identifier_char(substr(m, at - 1, 1)) || identifier_char(substr(m, end, 1))) continue
        emit("constant", replace_at(at, length(word), with))
    }
}

# A whole statement on a line of its own, that is not a declaration.
function statement(t) {
    if (t !~ /;$/ || t ~ /[{}]/ || !balanced(t)) return 0
    if (t ~ /^(return|co_return)( |;)/) return previous ~ /^(} else )?(if|else|for|while)( |\(|$)/ || t == "return;"
    if (t ~ /^(break|continue);$/) return 1
    if (t ~ /^(\+\+|--|\*)/) return 1
    return t ~ /^[A-Za-z_][A-Za-z0-9_:]*(\.|->|\(|\[| = | [-+*\/|&^]= |\+\+|--)/ && t !~ /^(const|auto|static|constexpr|using|typedef|case|default|delete|new|throw) /
}

function balanced(t,    i, c, depth) {
    depth = 0
    for (i = 1; i <= length(t); i++) {
        c = substr(t, i, 1)
        if (c == "(") depth++
        else if (c == ")" && --depth < 0) return 0
    }
    return depth == 0
}

# A statement left out becomes `{}`, which keeps an `if` without braces whole; so does the statement of such an `if`
# on one line, which drops an early return.
function drops(t, indent,    open, shut, rest) {
    if (statement(t) && (previous ~ /[;{}:]$/ || previous ~ /^(} else )?(if|else|for|while)( |\(|$)/))
        emit("drop", indent "{}")
    if (t ~ /^(} else )?if \(/) {
        open = index(m, "(")
        shut = closing(open)
        rest = substr(m, shut + 2)
        if (shut && statement(rest)) emit("drop", substr(line, 1, shut) " {}")
    }
}

# A `return;` before a statement of a function that returns nothing: the rest of it is skipped.
function early_returns(t, indent) {
    if (in_void && indent == "    " && statement(t) && previous ~ /;$/) emit("return", indent "return; " substr(line, 5))
}

FNR == 1 { in_void = 0; previous = "" }
{
    line = $0
    m = mask(line)
    t = m
    sub(/^ +/, "", t)
    sub(/ +$/, "", t)
    indent = substr(line, 1, match(line, /[^ ]/) - 1)
    if (m ~ /^void .*\(/ || m ~ /^static void .*\(/) in_void = 1
    else if (m ~ /^[A-Za-z]/ && m !~ /^(void|static void) /) in_void = 0
    if (t == "" || t ~ /^(#|\/\/|\*|\/\*)/ || t ~ /(static_assert|NOT_BUILT|COMPONENT|FIELDS|METHODS|NAMED_ENUM|ENUM_NAMES|CINEMA_HANDLER|ORV_CALLBACK|DELEGATE|STATE_BEHAVIOUR|RPC|STAT)\(/) {
        if (t != "") previous = t
        next
    }
    each(" == ", "invert", " != ")
    each(" != ", "invert", " == ")
    each(" < ", "invert", " >= ")
    each(" >= ", "invert", " < ")
    each(" > ", "invert", " <= ")
    each(" <= ", "invert", " > ")
    each(" < ", "boundary", " <= ")
    each(" <= ", "boundary", " < ")
    each(" > ", "boundary", " >= ")
    each(" >= ", "boundary", " > ")
    each(" && ", "loosen", " || ")
    each(" || ", "tighten", " && ")
    negations()
    unnegations()
    swaps()
    constants()
    drops(t, indent)
    early_returns(t, indent)
    previous = t
}
