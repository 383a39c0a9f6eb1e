// A play-through script: one step a line, a name and its arguments. Quotes keep spaces together and take \", \\ and \n;
// '#' starts a comment; `include FILE` stands for the lines of that file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A step that could not be read or did not succeed.
struct PlayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptLine {
    std::string where;  // "file:line"
    std::string step;
    std::vector<std::string> arguments;

    bool Has(size_t index) const { return index < arguments.size(); }
    // Each throws PlayError when the argument is missing or of another kind.
    const std::string& Word(size_t index) const;
    int Int(size_t index) const;
    float Float(size_t index) const;
};

using Script = std::vector<ScriptLine>;

// Both throw PlayError for an unknown step or a wrong number of arguments, before anything has run.
Script ReadScript(const std::filesystem::path& file);
// Includes are looked for in tests/play.
Script ParseScript(std::string_view text);
