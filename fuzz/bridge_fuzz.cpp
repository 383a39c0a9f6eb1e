// Any message from the platform SDK's native half, the first byte choosing which of its events: the receiver reads it
// or refuses it as malformed, and the game goes on.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/platform/orv_manager.h"
#include "game/platform/sdk/orv_callback_manager.h"
#include "game/platform/sdk/orv_engine_plugin.h"
#include "game/platform/sdk/orv_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    FuzzInput input(data, size);
    static const std::vector<std::string> events = [] {
        std::vector<std::string> all;
        ORVManager::GetInstance();
        for (const std::span<const OrvEvent> table :
             {OrvEvents::Account(), OrvEvents::Services(), OrvEvents::Broadcasts()})
            for (const OrvEvent& event : table) all.emplace_back(event.name);
        return all;
    }();
    const std::string& event = events[input.Choose(static_cast<int>(events.size()))];
    if (const Handle<ORVCallbackManager> receiver = ORVEnginePluginController::GetHostComponent<ORVCallbackManager>())
        receiver->Receive(event, std::string(input.Text()));
    input.Step(2);
    return 0;
}
