#include "engine/animation/clip_player.h"
#include "game/equipment/panel_fixture.h"
#include "game/net/schema/make_chara_data.h"
#include "game/party/limit_break_mark.h"
#include "game/party/training_anim_event.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/party/training_param.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using TrainingDisplayTest = PanelTest;

constexpr const char* kStar = "Limit_Break_Mark_";

TEST_F(TrainingDisplayTest, StarsFollowTheGradeOrTheLevelCap) {
    const auto stars = Make<LimitBreakMark>("UI/Party/LimitBreakMark");
    for (const auto& [rank, shown] : {std::pair{EQuality::eMAX, "02 02 02 02 02"}, std::pair{EQuality::eC, "01 01"},
                                      std::pair{EQuality::eNONE, ""}, std::pair{EQuality::eS, "01 01 01 01 01"}}) {
        stars->Init(rank);
        EXPECT_EQ(IconsOf(stars, kStar), shown);
        EXPECT_EQ(stars->Object()->ChildCount(), 5);
    }
    State().iLEVEL_CAP = 100;
    stars->InitChara(6);
    EXPECT_EQ(IconsOf(stars, kStar), "03 03 03 03 02 02");
}

TEST_F(TrainingDisplayTest, OnlyGainedGradeMarksAreAnimated) {
    const auto marks = Make<TrainingLimitbreakMark>("UI/Party/GradeMark");
    const auto playing = [&] {
        std::string flags;
        for (const Handle<ClipPlayer>& player : marks->GetAllInChildren<ClipPlayer>())
            flags += "-*"[player->IsPlaying()];
        return flags;
    };
    marks->Init(7);
    marks->Play(8);
    EXPECT_EQ(IconsOf(marks, kStar), "03 03 02 02 02 02");
    EXPECT_EQ(playing(), "-----*");
    Step(2);
    marks->Play(8);
    EXPECT_EQ(playing(), "------");
    EXPECT_EQ(marks->GetAllInChildren<ClipPlayer>().back()->Object()->LocalScale(), Vec3(1));
    marks->Init(1);
    marks->Play(3);
    EXPECT_EQ(playing(), "-**");
}

TEST_F(TrainingDisplayTest, StatsCountUpUntilTheNextInit) {
    const auto before = Record<CharaSpec>("{HP: 100, SPD: 10}"),
               after = Record<CharaSpec>("{HP: 400, SATK: 9, SPD: 8}");
    const auto panel = Make<TrainingParam>("UI/Party/TrainingParam");
    panel->Init(before, after);
    const Strings compared = RowsOf<EquipmentParam>(panel);
    EXPECT_THAT(compared, ElementsAre("HP 400 300", "すばやさ 8 2"));

    panel->Apply();
    StepSeconds(0.5f);
    EXPECT_NEAR(std::stoi(Named<Label>("Value")->text), 250, 25);
    StepSeconds(0.6f);
    EXPECT_EQ(RowsOf<EquipmentParam>(panel), compared);

    panel->Apply();
    panel->Init(before);
    StepSeconds(0.5f);
    EXPECT_THAT(RowsOf<EquipmentParam>(panel), ElementsAre("HP 100", "すばやさ 10"));
}

TEST_F(TrainingDisplayTest, TheFirstEventOfTheClipRunsTheCallbackAtEveryPlay) {
    const Handle<SceneObject> effect = Spawn(R"(
        TrainingAnimEvent: {}
        ClipPlayer: {autoPlay: false, clip: {name: Burst, length: 0.4, events: [{time: 0.2, method: Peak}]}})");
    int calls = 0;
    effect->Get<TrainingAnimEvent>()->Init();
    effect->Get<TrainingAnimEvent>()->SetEvent(Unowned([&] { ++calls; }));
    for (const int expected : {1, 2}) {
        effect->Get<ClipPlayer>()->Play();
        StepSeconds(0.6f);
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace
