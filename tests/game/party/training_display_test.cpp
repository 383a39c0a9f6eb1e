/*
 * Checks the displays of character training by giving them fixed numbers and comparing icon names,
 * label texts and clip states. Several tests reuse one display for a run of cases, since a later
 * Init or Play must replace what the former one left behind. Where movement matters, a Play, Apply
 * or OnAddStar call starts it and the steps that follow let clips and counters run, so those
 * checks depend on how much time has been stepped.
 */
#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/panel_fixture.h"
#include "game/net/schema/make_chara_data.h"
#include "game/party/limit_break_mark.h"
#include "game/party/limitbreak_window.h"
#include "game/party/training_anim_event.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/party/training_param.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using TrainingDisplayTest = PanelTest;

// The shared beginning of the star icons' names; the expected strings hold just the endings, such
// as 02 or 03.
constexpr const char* kStar = "Limit_Break_Mark_";

TEST_F(TrainingDisplayTest, StarsFollowTheGradeOrTheLevelCap) {
    const auto stars = Make<LimitBreakMark>("UI/Party/LimitBreakMark");
    // The order matters: five stars drop to two, then to none, and come back to five, so a star
    // left over from the case before, or one that fails to return, shows up in the string.
    for (const auto& [rank, shown] : {std::pair{EQuality::eMAX, "02 02 02 02 02"}, std::pair{EQuality::eC, "01 01"},
                                      std::pair{EQuality::eNONE, ""}, std::pair{EQuality::eS, "01 01 01 01 01"}}) {
        stars->Init(rank);
        EXPECT_EQ(IconsOf(stars, kStar), shown);
        // Unused stars stay as children and are merely not shown, so the count is five even for
        // eNONE.
        EXPECT_EQ(stars->Object()->ChildCount(), 5);
    }
    // The cap is part of the shared state, so it is set before the call that depends on it. Six
    // stars are expected now, where the grades above filled at most five.
    State().iLEVEL_CAP = 100;
    stars->InitChara(6);
    EXPECT_EQ(IconsOf(stars, kStar), "03 03 03 03 02 02");
}

TEST_F(TrainingDisplayTest, OnlyGainedGradeMarksAreAnimated) {
    const auto marks = Make<TrainingLimitbreakMark>("UI/Party/GradeMark");
    // Gives one character per mark: the bool picks '*' for a running clip and '-' for a still one.
    const auto playing = [&] {
        std::string flags;
        for (const Handle<ClipPlayer>& player : marks->GetAllInChildren<ClipPlayer>())
            flags += "-*"[player->IsPlaying()];
        return flags;
    };
    marks->Init(7);
    marks->Play(8);
    // There are six places, so grade 8 turns two of them to 03 and leaves four at 02. Going from 7
    // to 8 gains one grade, and one clip runs.
    EXPECT_EQ(IconsOf(marks, kStar), "03 03 02 02 02 02");
    EXPECT_EQ(playing(), "-----*");
    Step(2);
    // Playing grade 8 again gains nothing, so the clip started above must stop. Its mark has to be
    // back at full scale and not stay at the size where the clip was cut off.
    marks->Play(8);
    EXPECT_EQ(playing(), "------");
    EXPECT_EQ(marks->GetAllInChildren<ClipPlayer>().back()->Object()->LocalScale(), Vec3(1));
    marks->Init(1);
    // From 1 to 3 two grades are gained, so the second and third marks run and the first stays
    // still.
    marks->Play(3);
    EXPECT_EQ(playing(), "-**");
}

TEST_F(TrainingDisplayTest, TheCostPanelShowsWhatIsLeftOrWhatIsMissingAndOffersOKOnlyWhenEnoughIsHeld) {
    const auto window = Make<LimitbreakWindow>("UI/UI_Party/LimitbreakWindow");
    const Handle<LimitbreakConfirmWindow> confirm = window->m_sConfirm;
    // Holding exactly what is needed counts as enough and leaves 0. With 300 held for 1500 the
    // panel shows the missing 1,200 instead of a negative rest.
    for (const auto& [held, need, shortOf, result, cancel] : {std::tuple{1500, 1500, false, "0", "いいえ"},
                                                              {1500, 400, false, "1,100", "いいえ"},
                                                              {300, 1500, true, "1,200", "OK"}}) {
        confirm->Init(2, held, need);
        const LimitbreakConfirmWindow::Info& shown = shortOf ? confirm->m_sNotEnough : confirm->m_sEnough;
        EXPECT_EQ(confirm->IsShort(), shortOf) << held << " for " << need;
        EXPECT_TRUE(shown.goRoot->IsActive());
        // Exactly one of the two layouts may be active, also after the same panel has switched
        // from one to the other.
        EXPECT_NE(confirm->m_sEnough.goRoot->IsActive(), confirm->m_sNotEnough.goRoot->IsActive());
        EXPECT_EQ(confirm->m_goOKButton->IsActive(), !shortOf);
        EXPECT_EQ(shown.sResultNum->text, result) << held << " for " << need;
        EXPECT_EQ(shown.sHaveNum->text, Format::Number(held, "N0"));
        // When too little is held the OK button is hidden, and the cancel button takes over the
        // text OK as the only way on.
        EXPECT_EQ(confirm->m_sCancelText->text, cancel);
        EXPECT_EQ(confirm->m_sContent->text,
                  shortOf ? "限界キャンディが不足しています" : "限界キャンディを消費して\r\n限界突破しますか？");
    }
}

// Each column shows the next grade: its marks, a level cap ten higher and the stats at that cap.
TEST_F(TrainingDisplayTest, TheLimitBreakWindowShowsEachFurtherGradeTenLevelsHigher) {
    const auto window = Make<LimitbreakWindow>("UI/UI_Party/LimitbreakWindow");
    const auto reference = Make<TrainingLimitbreakMark>("UI/Party/GradeMark");
    const Ref<MasterChara> row = MasterData::Chara->Load(2);
    ASSERT_TRUE(row);
    window->Init(Record<CharaDetail>("{DF: 2, STT: {LV: 30, LVCAP: 30, GRD: 1, FDM: 2}}"));
    ASSERT_GE(window->m_asParam.Count(), 2);
    std::string before;
    for (int i = 0; i < window->m_asParam.Count(); ++i) {
        const LimitbreakWindow::Param& column = window->m_asParam[i];
        // Column 0 is the present state, cap 30 at grade 1; column 1 stands for cap 40 at grade 2.
        const int cap = 30 + 10 * i;
        EXPECT_EQ(column.sNowLV->text, "Lv" + std::to_string(cap));
        reference->Init(1 + i);
        const std::string marks = IconsOf(column.sLimitbreak, kStar);
        EXPECT_EQ(marks, IconsOf(reference, kStar)) << "column " << i;
        // Matching the reference would not show that two grades look different, so neighbouring
        // columns are compared too. The first is held against an empty string and so must show
        // some mark.
        EXPECT_NE(marks, before) << "column " << i;
        before = marks;
        EXPECT_THAT(RowsOf<EquipmentParam>(column.sParam),
                    testing::Contains("HP " + std::to_string(row->GetParam(cap, 2)->HP)))
            << "column " << i;
    }
}

TEST_F(TrainingDisplayTest, TheSeventhGradeAddsTheFirstStarOfTheSecondRowAndTheAvatarIsNamedAfterItsPlayer) {
    const auto presentation = Make<LimitbreakDirectionManager>("UI/UI_Party/LimitbreakDirection");
    presentation->Init();
    GameStateManager::Instance()->SetUserName("ミナ");
    // Character 1 is the avatar, so the name comes from the user name set just before. The last
    // two numbers are the grades before and after.
    presentation->Play(1, 60, 70, 6, 7);
    EXPECT_EQ(presentation->m_sName->text, "ミナ");
    EXPECT_FALSE(presentation->m_sOKButton->Object()->IsActive());
    const auto playing = [](const Handle<LimitbreakDirectionStar>& row) {
        std::string flags;
        // Inactive stars are included and written as '.', which keeps a star that is off apart
        // from one that is shown but still.
        for (const Handle<ClipPlayer>& star : row->m_sGrid->Object()->GetAllInChildren<ClipPlayer>(Inactive::Include))
            flags += star->Object()->IsActive() ? "-*"[star->IsPlaying()] : '.';
        return flags;
    };
    EXPECT_EQ(playing(presentation->m_sStar), "------");
    // Play shows the state before the gain: six full stars and an empty second row. The seventh
    // appears only with OnAddStar.
    EXPECT_EQ(playing(presentation->m_sStar_over7), "......");
    presentation->OnAddStar();
    Step(2);
    EXPECT_EQ(playing(presentation->m_sStar), "------") << "the first row stays full and does not replay";
    EXPECT_EQ(playing(presentation->m_sStar_over7), "*.....");
    StepSeconds(2);
    EXPECT_TRUE(presentation->m_sOKButton->Object()->IsActive()) << "once the way in has ended";

    // Closing takes time too, and the object is inactive only afterwards. The same presentation is
    // then played again, so the star in its second row must be cleared.
    presentation->OnClose();
    StepSeconds(2);
    EXPECT_FALSE(presentation->Object()->IsActive());
    const Ref<MasterChara> second = MasterData::Chara->Load(2);
    ASSERT_TRUE(second);
    presentation->Play(2, 20, 30, 0, 1);
    EXPECT_EQ(presentation->m_sName->text, std::string(second->NAME));
    EXPECT_EQ(presentation->m_sStar->Shown(), 0);
    EXPECT_EQ(presentation->m_sStar_over7->Shown(), 0) << "the second row is empty below the seventh grade";
    presentation->OnAddStar();
    Step(2);
    EXPECT_EQ(playing(presentation->m_sStar), "*.....");
}

TEST_F(TrainingDisplayTest, StatsCountUpUntilTheNextInit) {
    const auto before = Record<CharaSpec>("{HP: 100, SPD: 10}"),
               after = Record<CharaSpec>("{HP: 400, SATK: 9, SPD: 8}");
    const auto panel = Make<TrainingParam>("UI/Party/TrainingParam");
    panel->Init(before, after);
    const Strings compared = RowsOf<EquipmentParam>(panel);
    // A row holds the new value and the size of the change without its sign: speed falling from 10
    // to 8 reads 8 2. SATK, absent from the first set, gets no row.
    EXPECT_THAT(compared, ElementsAre("HP 400 300", "すばやさ 8 2"));

    panel->Apply();
    StepSeconds(0.5f);
    // Half a second in, HP is about halfway from 100 to 400, which is 250; the margin of 25 allows
    // for uneven steps. After 1.1 seconds the count has ended.
    EXPECT_NEAR(std::stoi(Named<Label>("Value")->text), 250, 25);
    StepSeconds(0.6f);
    EXPECT_EQ(RowsOf<EquipmentParam>(panel), compared);

    panel->Apply();
    // Init arrives while the count is running and must end it, or the next steps would write
    // counted values over the 100.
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
    // One setup serves both plays. Stepping 0.6 seconds passes the event at 0.2 and the clip's end
    // at 0.4, so a play adds exactly one call.
    for (const int expected : {1, 2}) {
        effect->Get<ClipPlayer>()->Play();
        StepSeconds(0.6f);
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace
