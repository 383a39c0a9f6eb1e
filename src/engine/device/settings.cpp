/*
 * Keeps the named text values the program runs with, in one table that fills itself from the
 * default file on first use. Reads and changes both look a name up through Slot, so a name the
 * defaults lack is refused. Override feeds another file's entries through Set and its checks; the
 * defaults are loaded without them.
 */
#include "engine/device/settings.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "engine/base/yaml.h"
#include "engine/http/url.h"

namespace Settings {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

Yaml ReadFile(const Files::Path& file) {
    const auto text = Files::Read(file);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return Yaml::Parse(*text, file.string());
}

Table ReadDefaults() {
    const Yaml file = ReadFile(Files::ContentFolder() / "settings.yaml");
    Table table;
    for (const Yaml& entry : file.Entries()) table[entry.Key()] = entry.Scalar();
    return table;
}

Table& TheTable() {
    // If reading the defaults throws, the table stays unmade and the next call tries again.
    static Table table = ReadDefaults();
    return table;
}

std::string& Slot(std::string_view name) {
    Table& table = TheTable();
    const auto found = table.find(name);
    // Looked up with find, since operator[] would add the unknown name.
    if (found == table.end()) throw std::runtime_error(fmt::format("there is no setting '{}'", name));
    return found->second;
}

// What the value should have been; null when it is acceptable.
const char* Objection(std::string_view name, std::string_view value) {
    if (name.ends_with("_url") && !Url::IsWeb(value)) return "an http or https address";
    if (name.ends_with("_file") && !value.empty() && !(Files::IsFile(value) && Files::Read(value)))
        return "a readable file";
    if (name.ends_with("_number") && !Parse::Int(value)) return "an integer";
    return nullptr;
}

}  // namespace

const std::string& Get(std::string_view name) {
    return Slot(name);
}

int GetInt(std::string_view name) {
    // Parsed at each call, and for names without the "_number" ending too.
    const auto value = Parse::Int(Get(name));
    if (!value) throw std::runtime_error(fmt::format("the setting '{}' is not an integer", name));
    return *value;
}

void Set(std::string_view name, std::string_view value) {
    std::string& slot = Slot(name);
    // Checked before the assignment, so a refused value leaves the old one standing.
    if (const char* wanted = Objection(name, value)) {
        throw std::runtime_error(fmt::format("the setting '{}' needs {}, not '{}'", name, wanted, value));
    }
    slot = value;
}

void Reset() {
    // References that Get returned earlier must not be used after this.
    TheTable() = ReadDefaults();
}

void Override(const std::filesystem::path& path) {
    const Yaml file = ReadFile(path);
    if (file.IsNull()) return;
    for (const Yaml& entry : file.Entries()) {
        std::string value = entry.Scalar();
        // Joined before Set checks the file. An absolute value replaces the folder.
        if (entry.Key().ends_with("_file") && !value.empty()) value = path.parent_path() / value;
        try {
            Set(entry.Key(), value);
        } catch (const std::runtime_error& error) {
            // Entries before the refused one stay set.
            entry.Fail(error.what());
        }
    }
}

}  // namespace Settings
