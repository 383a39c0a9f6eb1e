// Any text as a scenario that came with the assets: it compiles to orders, each order gets its handler, and the way
// from order to order that the player takes, skipping or not, always moves on and ends. Half the inputs are also played
// by the game's scenario player for two seconds, skipping or not, and then ended: no frame takes longer than it may.
#include <cstdlib>

#include "engine/scene/scene_object.h"
#include "fuzz/fuzz_support.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_base.h"

namespace {

constexpr int kPlayedFrames = 60;
constexpr int kClosingFrames = 60;

void Walk(FuzzInput& input, const ADV::ScriptInfo& script, bool skip) {
    const Handle<SceneObject> host = SceneObject::Create("Scenario");
    auto handlers = List<Handle<ADV::ScriptBase>>::Empty();
    for (const ADV::Order& order : script.vOrderList) {
        const Handle<ADV::ScriptBase> handler = ADV::RegistScript(host, order.eOrder);
        handler->SetEnabled(false);
        handler->SetParam(order.vsParam);
        handler->GetNeedAsset();
        handlers.Add(handler);
    }
    for (int at = 0; at < handlers.Count();) {
        const int next = handlers[at]->Next(script, at, skip);
        if (next <= at) FuzzStop("a scenario went back to an order before the one it left");
        at = next;
    }
    DestroyImmediate(host);
    // What is removed is freed at the end of the frame.
    input.Step();
}

void Play(FuzzInput& input, const Ref<ADV::ScriptInfo>& script, bool skip) {
    ADVManager& player = *ADVManager::Instance();
    ADVManager::SetTexEffect(false);
    player.Load(script);
    for (int frame = 0; frame < kPlayedFrames && !player.IsEnd(); ++frame) {
        if (skip && !player.IsSkip() && player.Step() == ADVManager::EStep::ePLAY) player.SetSkip(true);
        input.Step();
    }
    if (!player.IsEnd()) player.SetEnd();
    for (int frame = 0; frame < kClosingFrames && !player.IsEnd(); ++frame) input.Step();
    if (!player.IsEnd()) FuzzStop("the scenario player did not close");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::BootGame();
    FuzzInput input(data, size);
    const int choice = input.Choose(4);
    const bool skip = choice % 2 == 1, played = choice >= 2;
    const Ref<ADV::ScriptInfo> script = ADV::ScriptInfo::FromScript("Fuzz", input.Text());
    Walk(input, *script, skip);
    if (played) Play(input, ADV::ScriptInfo::FromScript("Fuzz", input.Text()), skip);
    return 0;
}
