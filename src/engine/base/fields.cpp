#include "engine/base/fields.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::string_view TrimSpaces(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string_view> SplitNameList(std::string_view names) {
    std::vector<std::string_view> pieces;
    while (!names.empty()) {
        const std::size_t comma = std::min(names.find(','), names.size());
        if (const auto piece = TrimSpaces(names.substr(0, comma)); !piece.empty()) pieces.push_back(piece);
        names.remove_prefix(std::min(comma + 1, names.size()));
    }
    return pieces;
}

EnumNames::EnumNames(std::string_view declaration) {
    int next = 0;
    for (const std::string_view piece : SplitNameList(declaration)) {
        const std::size_t equals = piece.find('=');
        if (equals != std::string_view::npos) {
            const std::string value(TrimSpaces(piece.substr(equals + 1)));
            next = Parse(value).value_or(static_cast<int>(std::strtol(value.c_str(), nullptr, 0)));
        }
        m_entries.push_back({TrimSpaces(piece.substr(0, equals)), next++});
    }
}

std::string EnumNames::Name(int value) const {
    const auto found = std::ranges::find(m_entries, value, &Entry::value);
    return found == m_entries.end() ? std::to_string(value) : std::string(found->name);
}

std::optional<int> EnumNames::Parse(std::string_view name) const {
    const auto found = std::ranges::find(m_entries, name, &Entry::name);
    return found == m_entries.end() ? std::nullopt : std::optional(found->value);
}
