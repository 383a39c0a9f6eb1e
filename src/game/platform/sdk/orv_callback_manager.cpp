#include "game/platform/sdk/orv_callback_manager.h"

#include "engine/scene/component_type.h"
#include "game/platform/bridge/native_half.h"
#include "game/platform/sdk/native_orv_core.h"
#include "game/platform/sdk/orv_events.h"

COMPONENT(ORVCallbackManager, Component, METHODS(Receive))

void ORVCallbackManager::Receive(std::string event, std::string message) {
    for (const std::span<const OrvEvent> table :
         {OrvEvents::Account(), OrvEvents::Services(), OrvEvents::Broadcasts()}) {
        const auto row = std::ranges::find(table, event, &OrvEvent::name);
        if (row == table.end()) continue;
        try {
            OrvDelivery delivery{*this, *row, MessageReader(message)};
            row->handler(delivery);
        } catch (const BridgeError& error) {
            ORVLog::Error(error.what(), "ORVCallbackManager", event);
        }
        return;
    }
}

Routine ORVCallbackManager::CheckLoginState(ORVResult result, int handle) {
    if (NativeOrvCore::State() != ORVState::ORV_STATE_ONLINE) co_await NextFrame{};

    constexpr std::string_view kClass = "CallbackManager";
    NativeObject{kClass, NativeHalf::Call(kClass, "getInstance").ToInt().value_or(0)}.Call("callWaitingCallbacks");

    if (const auto* callback = ORVCallbackHandler::GetCallback<ORVCore::ResultDelegate>(handle)) {
        (*callback)(result);
        ORVCallbackHandler::UnregisterCallback(handle);
    }
}
