// MessageReader: takes typed values off the front of a bridge message, which must outlive it. A record is read by its
// field list, and a Ref is made from the index of a native object. Throws BridgeError for what is malformed.
#pragma once

#include "engine/base/ref.h"
#include "game/platform/bridge/native_plugin_util.h"

class MessageReader {
public:
    explicit MessageReader(std::string_view message) : m_rest(message) {}

    bool AtEnd() const { return m_rest.empty(); }

    template <class T>
    T Read() {
        T value{};
        Into(value);
        return value;
    }

    void Into(int& value) { value = NativePluginUtil::StringBuilder::GetIntValue(m_rest); }
    void Into(int64_t& value) { value = NativePluginUtil::StringBuilder::GetLongValue(m_rest); }
    void Into(bool& value) { value = NativePluginUtil::StringBuilder::GetBoolValue(m_rest); }
    void Into(Text& value) { value = NativePluginUtil::StringBuilder::GetStringValue(m_rest); }

    template <class T>
    void Into(Ref<T>& object) {
        object = MakeRef<T>(Read<int>());
    }

    template <class T>
    void Into(List<T>& list) {
        list.Clear();
        for (int left = ReadCount(); left > 0; --left) list.Add(Read<T>());
    }

    template <class K, class V>
    void Into(OrderedMap<K, V>& map) {
        map.Clear();
        for (int left = ReadCount(); left > 0; --left) {
            const K key = Read<std::conditional_t<std::is_same_v<K, std::string>, Text, K>>();
            if (!map.Add(key, Read<V>())) throw BridgeError("a dictionary repeats a key");
        }
    }

    template <class T>
    void Into(T& value) {
        if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(Read<int>());
        } else {
            auto readFields = [this](std::string_view, auto&... fields) { (this->Into(fields), ...); };
            value.VisitFields(readFields);
        }
    }

private:
    int ReadCount() { return NativePluginUtil::StringBuilder::GetCount(m_rest); }

    std::string_view m_rest;
};
