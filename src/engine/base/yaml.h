// Yaml: a parsed content file that remembers where each value stands, and the reader that fills fields from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/type_info.h"

// Its message begins with "file:line: ".
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Yaml {
public:
    enum class Kind { Null, Scalar, Sequence, Map };

    // The parser reads about three to four megabytes a second, so a longer text, which would hold a frame for more than
    // 100 ms, is refused unread. The longest content file is a tenth of it.
    static constexpr std::size_t kMostBytes = std::size_t{256} << 10;

    // Throws ContentError for bad syntax, a duplicate key, an empty value or a text over kMostBytes. Null is written
    // `null` or `~`.
    static Yaml Parse(std::string_view text, std::string fileName);

    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsScalar() const { return m_kind == Kind::Scalar; }
    bool IsSequence() const { return m_kind == Kind::Sequence; }
    bool IsMap() const { return m_kind == Kind::Map; }

    // Each of these fails when the node is of another kind.
    const std::string& Scalar() const;
    const std::vector<Yaml>& Items() const;
    // The values of a map, in order; each knows its Key().
    const std::vector<Yaml>& Entries() const;
    // Null when the map has no such key.
    const Yaml* Find(std::string_view key) const;

    const std::string& Key() const { return m_key; }
    int Line() const { return m_line; }
    // "file:line", as a failure names the node.
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view message) const;

    // A scalar that stands where this node stands.
    Yaml WithScalar(std::string text) const;

    // Reads what only a template or a content source can resolve: handles, handlers, and Refs given by path.
    using Linker = std::function<void(const Yaml& node, const TypeInfo& type, void* value)>;

    // Sets `value` by its type. Fields that the node does not name keep their values; an unknown one fails.
    void Read(const TypeInfo& type, void* value, const Linker& link = {}) const;
    template <class T>
    T As() const {
        T value{};
        Read(TypeOf<T>(), &value);
        return value;
    }

private:
    class Builder;

    Kind m_kind = Kind::Null;
    int m_line = 0;
    std::shared_ptr<const std::string> m_file;
    std::string m_key;
    std::string m_scalar;
    std::vector<Yaml> m_children;
    // A long map's entries by key: positions in m_children, sorted by their keys. Copies share it.
    std::shared_ptr<const std::vector<std::uint32_t>> m_byKey;
};
