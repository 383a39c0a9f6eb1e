// A character model assembled from its parts once its bundles are cached: the avatar's own look, on the lakeside
// where the avatar has already loaded it. Run it through bench/run.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_object.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "play/player.h"

namespace {

constexpr const char* kGoToLakeside =
    "preference MapMulti 0\ninclude steps/first_login.steps\nseconds 3\n"
    "tap フィールドへ";

void CharaModelFromCachedParts(benchmark::State& state) {
    Player player;
    player.Do(kGoToLakeside);
    player.WaitUntil(
        [] {
            const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
            return avatar && avatar->IsLoaded();
        },
        "the avatar's model");
    const Ref<MakeCharaData> look = GameStateManager::GetPartyCharaMakeData(GameUtil::kPlayerDF);
    bool built = true;
    for (auto _ : state) {
        const Handle<SceneObject> holder = SceneObject::Create("Bench");
        const Handle<Game_Chara_Base> chara = holder->Add<Game_Chara_Base>();
        chara->MakeCharaObject(look, true, false, eAnimator::EnumMax);
        built = built && chara->IsLoaded();
        DestroyImmediate(holder);
    }
    if (!built) state.SkipWithError("a part was not cached");
    state.SetLabel("(at most 50 ms)");
}
BENCHMARK(CharaModelFromCachedParts)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
