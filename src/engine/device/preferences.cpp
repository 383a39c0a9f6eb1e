/*
 * Keeps typed values in a map in memory and mirrors them in one text file. The getters, setters
 * and deletions reach the map through Loaded, which reads the file on first use; changes stay in
 * memory until Save writes the whole map. Load accepts a file only if all of it decodes, and
 * otherwise moves it aside and starts empty.
 */
#include "engine/device/preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <optional>
#include <variant>

#include "engine/base/encoding.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/device/device.h"

// The file is a header line, a line "TYPE KEY VALUE" for each entry with key and value URL-escaped, and an end line
// that shows it was not cut short.
namespace Preferences {
namespace {

constexpr std::string_view kHeader = "quillmere preferences 1";
constexpr std::string_view kEnd = "end";

using Entry = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Entry, std::less<>>;
// In the order of Entry's alternatives, because the variant's index picks the name.
constexpr std::string_view kTypeNames[] = {"int", "float", "text"};

Entries s_entries;
bool s_loaded = false;
bool s_changed = false;

Files::Path File() {
    return Device::DataFolder() / "preferences";
}

Entries& Loaded() {
    if (!s_loaded) Load();
    return s_entries;
}

std::string Encode(const Entries& entries) {
    std::string text = fmt::format("{}\n", kHeader);
    for (const auto& [key, entry] : entries) {
        // An int 7 under "volume" becomes the line "int volume 7". fmt writes a float in the
        // shortest form that reads back as the same value.
        const std::string value = std::visit([](const auto& held) { return fmt::to_string(held); }, entry);
        text +=
            fmt::format("{} {} {}\n", kTypeNames[entry.index()], Encoding::EscapeUrl(key), Encoding::EscapeUrl(value));
    }
    return text + fmt::format("{}\n", kEnd);
}

// Unlike Parse::Float, this takes back everything that Encode writes, infinities too.
template <class T>
std::optional<Entry> DecodeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    // The number has to fill the whole text: "7x" parses as 7 but is refused for what is left
    // over.
    if (error != std::errc() || end != text.end()) return std::nullopt;
    return value;
}

std::optional<Entry> DecodeEntry(std::string_view type, const std::string& value) {
    if (type == kTypeNames[0]) return DecodeNumber<int>(value);
    if (type == kTypeNames[1]) return DecodeNumber<float>(value);
    if (type == kTypeNames[2]) return value;
    return std::nullopt;
}

std::optional<Entries> Decode(std::string_view text) {
    const std::vector<std::string> lines = Strings::Lines(text);
    // The header alone is not enough: its last line would then not be the end line.
    if (lines.empty() || lines.front() != kHeader || lines.back() != kEnd) return std::nullopt;
    Entries entries;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> words = Strings::Split(lines[i], ' ');
        const auto entry = words.size() == 3 ? DecodeEntry(words[0], Encoding::UnescapeUrl(words[2])) : std::nullopt;
        // One bad line refuses the whole file, so a later Save cannot quietly write back only the
        // entries that could be read.
        if (!entry) return std::nullopt;
        // If a key occurs twice, the later line wins.
        entries[Encoding::UnescapeUrl(words[1])] = *entry;
    }
    return entries;
}

// It may hold the only copy of an account's credentials, so it never replaces one that was set aside earlier.
void SetAside(const Files::Path& file) {
    std::error_code error;
    std::string aside = file.string() + ".damaged";
    // Tries ".damaged", then ".damaged2", ".damaged3" and so on until a name is free.
    for (int number = 2; std::filesystem::exists(aside, error); ++number) {
        aside = fmt::format("{}.damaged{}", file.string(), number);
    }
    std::filesystem::rename(file, aside, error);
    Log::Problem(error ? fmt::format("The preferences in {} are damaged and could not be set aside: {}", file.string(),
                                     error.message())
                       : fmt::format("The preferences were damaged and have been set aside as {}", aside));
}

template <class T>
T Get(std::string_view key, T fallback) {
    const Entries& entries = Loaded();
    const auto found = entries.find(key);
    // Types are not converted: GetFloat on a key stored as an int gives the fallback.
    const T* value = found == entries.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

void Set(std::string_view key, const Entry& value) {
    // A new slot starts as the int 0, so `added` is needed to notice a new key that is set to just
    // that. Values of different types compare as unequal, so a change of type counts as well.
    const auto [slot, added] = Loaded().try_emplace(std::string(key));
    s_changed |= added || slot->second != value;
    slot->second = value;
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
    return Get(key, fallback);
}

float GetFloat(std::string_view key, float fallback) {
    return Get(key, fallback);
}

std::string GetString(std::string_view key, std::string_view fallback) {
    return Get(key, std::string(fallback));
}

void SetInt(std::string_view key, int value) {
    Set(key, value);
}

void SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool HasKey(std::string_view key) {
    return Loaded().contains(key);
}

void DeleteKey(std::string_view key) {
    if (Loaded().erase(std::string(key)) > 0) s_changed = true;
}

void DeleteAll() {
    // Loading clears s_changed, so it has to happen before the flag is set.
    Loaded().clear();
    s_changed = true;
}

bool Save() {
    // Changes only come about through Loaded, so a Save before any use stops here and leaves the
    // file as it is.
    if (!s_changed) return true;
    if (const auto error = Files::Write(File(), Encode(s_entries), Files::Access::OwnerOnly)) {
        Log::Problem(fmt::format("The preferences could not be saved to {}: {}", File().string(), error.message()));
        return false;
    }
    // After a failure the flag stays set, and the next Save tries again.
    s_changed = false;
    return true;
}

void Load() {
    s_entries.clear();
    // Set before the file is read, so a missing or damaged one is not tried again at each lookup.
    s_loaded = true;
    s_changed = false;

    std::error_code ignored;
    if (!std::filesystem::exists(File(), ignored)) return;
    // A file that cannot be read is treated like a damaged one.
    if (auto entries = Decode(Files::Read(File()).value_or(""))) {
        s_entries = std::move(*entries);
    } else {
        SetAside(File());
    }
}

}  // namespace Preferences
