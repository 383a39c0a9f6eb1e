/*
 * Turns the option text of a spawn row into fields, numbers and slot windows and back, and tells
 * the row parser whether the text fits the row's kind.
 */
#include "game/field/population/spawner_option.h"

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "game/field/population/spawner_data.h"

namespace SpawnerOption {

namespace {

constexpr int kAnimalKinds = 7;

}  // namespace

std::vector<std::string> Split(std::string_view optionData) {
    // The four added slashes give at least five fields, so indexes 0 to 4 exist even for an empty
    // text.
    return Strings::Split(std::string(optionData) + "////", '/');
}

std::optional<int> Int(std::string_view field) {
    return Parse::Int(field);
}

// With size 5, the digits 0120 give closed, open, open, closed, closed.
List<bool> ReadWindow(std::string_view digits, int size) {
    List<bool> window = List<bool>::Filled(size, false);
    for (int i = 0; i < size && i < static_cast<int>(digits.size()); ++i) {
        const char c = digits[i];
        if (c == '0') window[i] = false;
        if (c > '0' && c <= '9') window[i] = true;
    }
    return window;
}

// Slots that the window lacks are written as 0, and an open slot as 1 whatever digit opened it, so
// 03 comes back as 01.
std::string WriteWindow(const List<bool>& window, int size) {
    std::string digits;
    for (int i = 0; i < size; ++i) digits += i < window.Count() && window[i] ? '1' : '0';
    return digits;
}

const char* Flag(bool value) {
    return value ? "1" : "0";
}

std::string Problem(int kind, std::string_view optionData) {
    switch (static_cast<eSpawnerKind>(kind)) {
        case eSpawnerKind::Animal: {
            const std::optional<int> animal = Int(optionData);
            if (!animal) return "the creature kind is no number";
            if (*animal < 0 || *animal >= kAnimalKinds) return "the creature kind is not one of 0 to 6";
            return "";
        }
        default: return "";
    }
}

}  // namespace SpawnerOption
