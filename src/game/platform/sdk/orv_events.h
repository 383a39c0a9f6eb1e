// The receiver's tables: one line for each event of the native half, and the handler that most lines share.
#pragma once

#include <span>
#include <tuple>

#include "engine/base/format.h"
#include "game/platform/bridge/message_reader.h"
#include "game/platform/bridge/orv_callback_handler.h"
#include "game/platform/sdk/orv_result.h"

class ORVCallbackManager;
struct OrvDelivery;

struct OrvEvent {
    // Debug lines. A success fills {N} with the callback's argument N: a number, or the count of a list.
    struct LogTexts {
        const char* success = nullptr;
        const char* failure = nullptr;
        const char* detail = nullptr;
    };

    std::string_view name;
    void (*handler)(OrvDelivery&);
    LogTexts log;
};

// One message being handled.
struct OrvDelivery {
    ORVCallbackManager& receiver;
    const OrvEvent& event;
    MessageReader message;

    ORVResult ExtractORVResult() { return message.Read<ORVResult>(); }
    void LogOutcome(const ORVResult& result, std::initializer_list<Format::Argument> values = {}) const;
};

namespace OrvEvents {

std::span<const OrvEvent> Account();
std::span<const OrvEvent> Services();
std::span<const OrvEvent> Broadcasts();

enum class Afterwards { Remove, Keep };

// Runs `serve` with the callback of the message's handle, if that is of this kind.
template <class Kind, class Serve>
void WithCallback(OrvDelivery& in, Serve serve, Afterwards afterwards = Afterwards::Remove) {
    const int handle = in.message.Read<int>();
    const Kind* callback = ORVCallbackHandler::GetCallback<Kind>(handle);
    if (!callback) return;
    serve(*callback);
    if (afterwards == Afterwards::Remove) ORVCallbackHandler::UnregisterCallback(handle);
}

// Texts are left out: they may be credentials.
template <class T>
auto ForLog(const T& value) {
    if constexpr (requires { NamesOf(value); })
        return EnumName(value);
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return value;
    else if constexpr (requires { value.Count(); })
        return value.Count();
    else
        return "";
}

// The message holds the callback's arguments in their order, except that the result, if there is one, comes last.
template <class... Arguments>
void ReadAndCall(OrvDelivery& in, const Callback<Arguments...>& callback) {
    std::tuple<Arguments...> values;
    const auto readPayload = [&]<class T>(T& value) {
        if constexpr (!std::is_same_v<T, ORVResult>) in.message.Into(value);
    };
    std::apply([&](auto&... value) { (readPayload(value), ...); }, values);
    ORVResult result;
    if constexpr ((std::is_same_v<Arguments, ORVResult> || ...))
        result = std::get<ORVResult>(values) = in.ExtractORVResult();

    std::apply([&](const auto&... value) { in.LogOutcome(result, {Format::Argument(ForLog(value))...}); }, values);
    std::apply(callback, values);
}

template <class Kind, Afterwards afterwards = Afterwards::Remove>
void Answer(OrvDelivery& in) {
    WithCallback<Kind>(in, [&](const Kind& callback) { ReadAndCall(in, callback); }, afterwards);
}

}  // namespace OrvEvents
