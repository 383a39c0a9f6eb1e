// The battle character model: its weapon-holding clip, which it also takes up again when it is shown after hiding.
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "support/content_ui_fixture.h"

namespace {

class BattleModel : public ContentUiTest {};

TEST_F(BattleModel, TheWeaponsHoldingClipIsTheDefaultThatAShownModelTakesUpAgain) {
    const Handle<Game_Chara_BA_Base> chara =
        Resources::Instantiate<Game_Chara_BA_Base>(Game_Chara_BA_Base::kTemplate, m_systemUi);
    ASSERT_TRUE(chara);
    chara->MakeCharaObject(MakeCharaData::MakeDefaultData(1, ""), false, false, {}, {});
    ASSERT_TRUE(StepUntil([&] { return chara->IsLoaded(); }));
    const Handle<ClipPlayer> clips = chara->GetLegacyAnimation();
    ASSERT_TRUE(clips);
    const auto holding = MakeRef<Clip>(*Resources::Load<Clip>("Game/Chara/BattleAnim/Clip/b_stay"));
    holding->name = "equipment10";
    clips->AddClip(holding, holding->name);

    chara->SetAnime(0);
    EXPECT_EQ(clips->clip, holding) << "an unarmed model holds clip 10";
    EXPECT_TRUE(clips->IsPlaying("equipment10"));
    chara->Object()->SetActive(false);
    clips->Stop();
    chara->Object()->SetActive(true);
    EXPECT_TRUE(clips->IsPlaying("equipment10")) << "shown again, it stands as before";

    chara->SetAnime(3);
    EXPECT_FALSE(clips->clip) << "a weapon kind without its clip leaves no default behind";
    EXPECT_FALSE(clips->IsPlaying());
}

}  // namespace
