/*
 * Passes function keys and encoded messages to named methods of the native half. Requests carry a
 * callback handle and return nothing, while getters return a text that ConvertValue parses into
 * the type asked for.
 */
#include "game/platform/bridge/orv_native_bridge.h"

#include "engine/base/format.h"
#include "game/platform/bridge/native_half.h"

namespace OrvNativeBridge {
namespace {

template <class T>
T Convert(const Text& text, std::optional<T> (*parse)(std::string_view)) {
    // Tested before parsing, so null is kept apart from a malformed text, which throws.
    if (text.IsNull()) return T();
    const std::optional<T> value = parse(text);
    if (!value) throw BridgeError("a getter's text is malformed");
    return *value;
}

}  // namespace

template <>
bool ConvertValue(const Text& text) {
    return Convert(text, Parse::Bool);
}

template <>
int ConvertValue(const Text& text) {
    return Convert(text, Parse::Int);
}

template <>
int64_t ConvertValue(const Text& text) {
    return Convert(text, Parse::Int64);
}

template <>
double ConvertValue(const Text& text) {
    return Convert(text, Parse::Double);
}

template <>
Text ConvertValue(const Text& text) {
    return text;
}

void Method::Invoke(int funcKey, int handle, const std::string& message) const {
    // The handle is what ties a later answer to this request; it is -1 when no callback was given.
    NativeHalf::Call(className, name, {funcKey, handle, message});
}

Text Method::Invoke(int funcKey, const Text& message) const {
    return NativeHalf::Call(className, name, {funcKey, message}).AsText();
}

void ReleaseObject(int index) {
    NativeHalf::Call("ObjectManager", "removeObject", {index});
}

}  // namespace OrvNativeBridge
