// The object that shows a field enemy of the room: what its owner lets be drawn, and its radar marker beside a model
// of another size.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/population/game_enemy_field_base.h"
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/content_ui_fixture.h"

namespace {

constexpr int kJellyKing = 4;  // drawn three times the size of its subjects

class EnemyAvatarTest : public ContentUiTest {
protected:
    // The field's light says which hours and weathers an enemy shows in.
    EnemyAvatarTest() { Spawn("{name: Light, Game_Sunlight_FilterManager: {}}"); }
    ~EnemyAvatarTest() override { SyncData_MultiPlay::Clear(); }

    Handle<Game_Enemy_MA_MultiPlay> Avatar(int df) {
        const Handle<Game_Enemy_MA_MultiPlay> avatar =
            Spawn("{use: Game/Enemy/Enemy_MA_MultiPlay}")->Get<Game_Enemy_MA_MultiPlay>();
        avatar->SetData_F(1, df, 0xfff, MultiPlay_EnemyData::kAllWeathers, eFEnemyAIType::None, eFakeEnemy::EnumMax,
                          false, 1, eEnemyAuraSize::None, nullptr);
        return avatar;
    }

    static Handle<SceneObject> MarkerOf(const Handle<Game_Enemy_MA_MultiPlay>& avatar) {
        const Handle<Game_RaderMap_Marker> marker =
            avatar->Object()->GetInChildren<Game_RaderMap_Marker>(Inactive::Include);
        return marker ? marker->Object() : nullptr;
    }

    MultiPlay_EnemyData m_data{ValueMap{{"ID", int64_t{1}}, {"DF", kJellyKing}, {"IDR", true}}};
};

// The room's frame hands the fader what the owner drew, and the owner draws what its behaviour and its window allow:
// a behaviour that hid the enemy for a while shows it again.
TEST_F(EnemyAvatarTest, AnEnemyThatItsBehaviourHidForAWhileIsDrawnAgain) {
    const Handle<Game_Enemy_MA_MultiPlay> avatar = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(avatar->GetOverHeadObj()); })) << "the model is made";
    const auto frame = [&] {
        avatar->SetDrawEnable(m_data.IsDraw());
        avatar->UpdateFromAI(m_data);
    };
    frame();
    EXPECT_TRUE(m_data.IsDraw());
    avatar->SetDrawEnable_AI(false);
    frame();
    frame();
    EXPECT_FALSE(m_data.IsDraw());
    avatar->SetDrawEnable_AI(true);
    frame();
    EXPECT_TRUE(m_data.IsDraw()) << "drawn false once, never again";
}

// The marker is made with the avatar's first update, which may come before the model; the model's scale then goes to
// the whole object, and the marker keeps its own size and height.
TEST_F(EnemyAvatarTest, ARadarMarkerMadeBeforeALargeModelKeepsItsSize) {
    const Handle<Game_Enemy_MA_MultiPlay> early = Avatar(kJellyKing);
    early->UpdateInfo(m_data);
    const Handle<SceneObject> marker = MarkerOf(early);
    ASSERT_TRUE(marker);
    const float height = marker->Position().y - early->Object()->Position().y;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(early->GetOverHeadObj()); }));
    ASSERT_NEAR(early->Object()->LocalScale().x, 3, 0.01f) << "the king's model scale";
    EXPECT_NEAR(marker->WorldScale().x, 1, 0.01f);
    EXPECT_NEAR(marker->Position().y - early->Object()->Position().y, height, 0.01f);

    const Handle<Game_Enemy_MA_MultiPlay> late = Avatar(kJellyKing);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(late->GetOverHeadObj()); }));
    late->UpdateInfo(m_data);
    const Handle<SceneObject> lateMarker = MarkerOf(late);
    ASSERT_TRUE(lateMarker);
    EXPECT_NEAR(lateMarker->WorldScale().x, 1, 0.01f) << "made after the model";
}

}  // namespace
