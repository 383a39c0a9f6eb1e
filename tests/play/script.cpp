/*
 * Turns script text into a flat list of checked steps. ReadScript and ParseScript both start at
 * depth 0; Append cuts each line into words, checks them against the step table, and either adds
 * the line or hands an `include` to AppendFile, whose steps then land where that line stood. A
 * PlayError from any line ends the reading, so a caller gets the whole script or none of it.
 * ScriptLine converts an argument only when a step asks for it, so a malformed number shows up
 * only then.
 */
#include "play/script.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "play/steps.h"

namespace {

// The script itself is depth 0, so eight nested includes pass and the ninth throws; this count is
// all that stops a file that includes itself.
constexpr int kMaxIncludeDepth = 8;
constexpr std::string_view kBlanks = " \t";

// Takes the quoted word at the front of `rest`.
std::string TakeQuoted(std::string_view& rest) {
    std::string word;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == '"') {
            rest.remove_prefix(i + 1);
            return word;
        }
        // A backslash at the very end of the line has nothing to escape and is kept.
        const bool escaped = rest[i] == '\\' && i + 1 < rest.size();
        if (escaped) ++i;
        word += escaped && rest[i] == 'n' ? '\n' : rest[i];
    }
    throw PlayError("a quote is not closed");
}

std::vector<std::string> Words(std::string_view rest) {
    std::vector<std::string> words;
    // A '#' or a quote counts only where a word starts: `tap a#b` keeps a#b, and `"a"b` gives the
    // two words a and b.
    for (size_t start; (start = rest.find_first_not_of(kBlanks)) != rest.npos && rest[start] != '#';) {
        rest.remove_prefix(start);
        if (rest[0] == '"') {
            words.push_back(TakeQuoted(rest));
        } else {
            words.emplace_back(rest.substr(0, rest.find_first_of(kBlanks)));
            rest.remove_prefix(words.back().size());
        }
    }
    return words;
}

void CheckArguments(const ScriptLine& line) {
    const PlayStep* step = FindStep(line.step);
    if (!step) throw PlayError(fmt::format("there is no step '{}'", line.step));
    // Drop gives a step without arguments 0 names. For `TARGET DX DY [SECONDS]` three are required
    // and four allowed; this relies on optional ones standing last.
    const std::vector<std::string> names = Strings::Split(step->arguments, ' ', Strings::EmptyPieces::Drop);
    const size_t required =
        std::ranges::find_if(names, [](const std::string& name) { return name[0] == '['; }) - names.begin();
    if (line.arguments.size() < required || line.arguments.size() > names.size()) {
        throw PlayError(Strings::TrimEnd(fmt::format("write it as: {} {}", step->name, step->arguments)));
    }
}

void AppendFile(Script& script, const Files::Path& file, int depth);

void Append(Script& script, std::string_view text, const std::string& name, const Files::Path& folder, int depth) {
    int number = 0;
    for (const std::string& source : Strings::Lines(Unicode::WithoutByteOrderMark(text))) {
        // Blank and comment lines are counted too, so the number matches the file.
        const std::string where = fmt::format("{}:{}", name, ++number);
        try {
            const std::vector<std::string> words = Words(source);
            if (words.empty()) continue;
            const ScriptLine line{where, words[0], {words.begin() + 1, words.end()}};
            CheckArguments(line);
            if (line.step == "include") {
                AppendFile(script, folder / line.Word(0), depth + 1);
            } else {
                script.push_back(line);
            }
        } catch (const PlayError& error) {
            // Each include level puts its own place in front, as in `a:3: b:7: there is no step
            // 'x'`.
            throw PlayError(where + ": " + error.what());
        }
    }
}

void AppendFile(Script& script, const Files::Path& file, int depth) {
    if (depth > kMaxIncludeDepth) throw PlayError("the includes go round in a circle");
    const auto text = Files::Read(file);
    if (!text) throw PlayError("cannot read " + file.string());
    Append(script, *text, file.string(), file.parent_path(), depth);
}

}  // namespace

const std::string& ScriptLine::Word(size_t index) const {
    if (!Has(index)) throw PlayError(fmt::format("argument {} is missing", index + 1));
    return arguments[index];
}

int ScriptLine::Int(size_t index) const {
    const auto value = Parse::Int(Word(index));
    if (!value) throw PlayError(fmt::format("'{}' is not an integer", Word(index)));
    return *value;
}

float ScriptLine::Float(size_t index) const {
    const auto value = Parse::Float(Word(index));
    if (!value) throw PlayError(fmt::format("'{}' is not a number", Word(index)));
    return *value;
}

Script ReadScript(const std::filesystem::path& file) {
    Script script;
    AppendFile(script, file, 0);
    return script;
}

Script ParseScript(std::string_view text) {
    Script script;
    // The text has no file, so its errors name script:1, script:2 and so on.
    Append(script, text, "script", Files::ContentFolder().parent_path() / "tests/play", 0);
    return script;
}
