// A regular expression in ECMAScript syntax, without back references. It works on bytes: write other characters than
// ASCII as literals, never inside [...]. Compiling is slow, so keep one in a static.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Regex {
public:
    // Throws std::runtime_error for a malformed pattern.
    explicit Regex(std::string_view pattern);

    // Anywhere in the text, unless the pattern is anchored.
    bool IsMatch(std::string_view text) const;
    // The first match followed by its groups; empty when there is none.
    std::vector<std::string> Match(std::string_view text) const;
    // The text of every match.
    std::vector<std::string> Matches(std::string_view text) const;
    // Every match; "$1" stands for a group.
    std::string Replace(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> m_compiled;
};
