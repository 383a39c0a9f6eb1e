// The field list. A record names its fields once, and that list drives MessagePack, JSON, YAML and cloning:
//
//   struct Session {
//       int ID = 0;
//       Text NA;
//       FIELDS(ID, NA)
//   };
//   struct LongSession : Session {
//       List<Ref<Session>> OLD;
//       DERIVED_FIELDS(Session, OLD)
//   };
//
// The order is the order on the wire. A record needs a default constructor. Declaring the list costs nothing: the
// table (type_info.h) is built only where a record is encoded, decoded or loaded. Two optional members:
//   static constexpr bool kKeyedByName = true;    travels as a map of names, not as an array
//   void AfterRead();                             runs once a reader has set the fields
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TypeInfo;
// The table of a type. Defined in type_info.h.
template <class T>
const TypeInfo& TypeOf();

#define FIELDS(...)                                     \
    template <class Visitor>                            \
    void VisitFields(Visitor& visit) {                  \
        visit(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__); \
    }

#define DERIVED_FIELDS(Base, ...)                       \
    template <class Visitor>                            \
    void VisitFields(Visitor& visit) {                  \
        Base::VisitFields(visit);                       \
        visit(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__); \
    }

// Enumerations are open 32-bit integers. One whose names are used as text (in content, paths or logs) is declared,
// at namespace scope, with plain numbers as values:
//
//   NAMED_ENUM(EButtonKind, eNORMAL, eDECIDE, eCANCEL = 5)
#define NAMED_ENUM(Enum, ...)                       \
    enum class Enum { __VA_ARGS__ };                \
    inline const EnumNames& NamesOf(Enum) {         \
        static const EnumNames names(#__VA_ARGS__); \
        return names;                               \
    }

// Names an enumeration that is declared elsewhere, such as inside a class. Also at namespace scope.
#define ENUM_NAMES(Enum, ...)                                                                 \
    inline const EnumNames& NamesOf(Enum) {                                                   \
        using enum Enum;                                                                      \
        static const EnumNames names(#__VA_ARGS__, std::initializer_list<Enum>{__VA_ARGS__}); \
        return names;                                                                         \
    }

class EnumNames {
public:
    struct Entry {
        std::string_view name;
        int value;
    };

    explicit EnumNames(std::string_view declaration);
    template <class Enum>
    EnumNames(std::string_view names, std::initializer_list<Enum> values) : EnumNames(names) {
        auto entry = m_entries.begin();
        for (const Enum value : values) (entry++)->value = static_cast<int>(value);
    }

    // The number in decimal when the value has no name.
    std::string Name(int value) const;
    std::optional<int> Parse(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

template <class Enum>
std::string EnumName(Enum value) {
    return NamesOf(value).Name(static_cast<int>(value));
}

template <class Enum>
std::optional<Enum> ParseEnum(std::string_view name) {
    const std::optional<int> value = NamesOf(Enum{}).Parse(name);
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

// The pieces of a stringified macro argument list, trimmed.
std::vector<std::string_view> SplitNameList(std::string_view names);
