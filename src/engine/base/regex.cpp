/*
 * Compiles each pattern for two matchers and lets the length of the text choose between them on
 * every call. Copies of a Regex share the compiled pair, which is not changed afterwards.
 */
#include "engine/base/regex.h"

#include <regex>

struct Regex::Compiled {
    // The library's usual matcher recurses for every byte, so a long text would overflow the stack. Its other one does
    // not.
    static constexpr size_t kLongText = 1000;

    explicit Compiled(std::string_view pattern)
        : backtracking(pattern.begin(), pattern.end()),
          breadthFirst(pattern.begin(), pattern.end(), std::regex::ECMAScript | std::regex_constants::__polynomial) {}

    // Counts bytes: 999 still go to the backtracking matcher, 1000 to the other.
    const std::regex& For(std::string_view text) const { return text.size() < kLongText ? backtracking : breadthFirst; }

    std::regex backtracking;
    // The library refuses back references for this matcher, so such a pattern throws on
    // construction, however short the texts.
    std::regex breadthFirst;
};

Regex::Regex(std::string_view pattern) : m_compiled(std::make_shared<Compiled>(pattern)) {}

bool Regex::IsMatch(std::string_view text) const {
    return std::regex_search(text.begin(), text.end(), m_compiled->For(text));
}

std::vector<std::string> Regex::Match(std::string_view text) const {
    std::cmatch match;
    // The result can be ignored: a failed search leaves `match` empty, and so the list.
    std::regex_search(text.begin(), text.end(), match, m_compiled->For(text));
    return {match.begin(), match.end()};
}

std::vector<std::string> Regex::Matches(std::string_view text) const {
    return {std::cregex_token_iterator(text.begin(), text.end(), m_compiled->For(text)), std::cregex_token_iterator()};
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    std::string result;
    // Text between matches is copied through unchanged.
    std::regex_replace(std::back_inserter(result), text.begin(), text.end(), m_compiled->For(text),
                       std::string(replacement));
    return result;
}
