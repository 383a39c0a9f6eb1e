// The serialisers of the message records. Any record with a field list has one; nothing is registered.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/base/message_pack.h"

template <class T>
class Formatter {
public:
    // Appends the record, or nil for an empty Ref, and returns the number of bytes written.
    std::size_t Serialize(Bytes& bytes, const Ref<T>& value) const {
        const std::size_t before = bytes.size();
        MessagePack::Write(m_type, &value, bytes);
        return bytes.size() - before;
    }

    // Empty for nil. Throws MessagePack::DecodeError.
    Ref<T> Deserialize(std::string_view bytes, std::size_t* readSize = nullptr) const {
        Ref<T> value;
        const std::size_t size = MessagePack::Read(m_type, &value, bytes);
        if (readSize) *readSize = size;
        return value;
    }

private:
    const TypeInfo& m_type = TypeOf<Ref<T>>();
};

namespace GeneratedResolver {

template <class T>
const Formatter<T>& GetFormatter() {
    static const Formatter<T> formatter;
    return formatter;
}

}  // namespace GeneratedResolver
