// Any text as a scenario that came with the assets: it compiles to orders, each order gets its handler, and the way
// from order to order that the player takes, skipping or not, always moves on and ends.
#include <cstdlib>

#include "engine/scene/scene_object.h"
#include "fuzz/fuzz_support.h"
#include "game/scripts/scenario/adv_script_base.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    FuzzInput input(data, size);
    const bool skip = input.Choose(2) == 1;
    const Ref<ADV::ScriptInfo> script = ADV::ScriptInfo::FromScript("Fuzz", input.Text());
    const Handle<SceneObject> host = SceneObject::Create("Scenario");
    auto handlers = List<Handle<ADV::ScriptBase>>::Empty();
    for (const ADV::Order& order : script->vOrderList) {
        const Handle<ADV::ScriptBase> handler = ADV::RegistScript(host, order.eOrder);
        handler->SetEnabled(false);
        handler->SetParam(order.vsParam);
        handler->GetNeedAsset();
        handlers.Add(handler);
    }
    for (int at = 0; at < handlers.Count();) {
        const int next = handlers[at]->Next(*script, at, skip);
        if (next <= at) std::abort();  // a scenario that goes back would play for ever
        at = next;
    }
    DestroyImmediate(host);
    return 0;
}
