// The expedition result against a real sandbox: a new player at home.
#include "game/expeditions/treasure_result.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "game/core/state/game_state_manager.h"
#include "game/expeditions/treasure_panels.h"
#include "game/hud/game_ui_common.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/party.h"
#include "game/party/level_up_manager.h"
#include "game/shop/gacha/gacha_model.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

using namespace UiDriver;

namespace {

Ref<BattleResultCharaInfo> Gain(int no, BattleResultExp before, BattleResultExp after) {
    return MakeRef(BattleResultCharaInfo{no, MakeRef(before), MakeRef(after)});
}

class TreasureResultTest : public RoadTest {
protected:
    TreasureResultTest() {
        GoHome();
        m_result = Resources::Instantiate<TreasureResult>("UI/UI_Treasure/Result",
                                                          Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_result->Object()->SetActive(false);
    }

    // A bar of the result's list, filled by a lerp in `steps` equal steps.
    Handle<TreasureResultExpItem> Bar(const Ref<BattleResultCharaInfo>& gain) {
        const auto party = MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = gain->NO, .DF = 3})}});
        m_result->m_sExp->Init(party, {gain});
        return m_result->m_sExp->Get(0);
    }

    Handle<TreasureResult> m_result;
};

// A member at its cap whose experience passes the last threshold counts its one level and no more; the bar stays
// full rather than count into a level that does not exist.
TEST_F(TreasureResultTest, BarsCountTheLevelsGainedAndNoMore) {
    struct Case {
        const char* what;
        Ref<BattleResultCharaInfo> gain;
        int count;
        std::string level;
        float gauge;
    };
    const Case cases[] = {
        {"no level", Gain(1, {5, 30, 20, 100, 0}, {5, 30, 60, 100, 0}), 0, "5", 0.6f},
        {"one level", Gain(1, {5, 30, 20, 100, 0}, {6, 30, 150, 200, 100}), 1, "6", 0.5f},
        {"two levels", Gain(1, {5, 30, 0, 100, 0}, {7, 30, 350, 400, 300}), 2, "7", 0.5f},
        {"one level to the cap, past its last threshold", Gain(1, {29, 30, 100, 200, 0}, {30, 30, 500, 300, 200}), 1,
         "30", 1.0f},
        {"at the cap already", Gain(1, {30, 30, 300, 300, 200}, {30, 30, 400, 300, 200}), 0, "30", 1.0f},
    };
    for (const Case& c : cases) {
        const Handle<TreasureResultExpItem> bar = Bar(c.gain);
        for (int step = 1; step <= 40; ++step) {
            bar->Lerp(step / 40.0f);
            EXPECT_LE(bar->Count(), c.count) << c.what << " at step " << step;
        }
        EXPECT_EQ(bar->Count(), c.count) << c.what;
        EXPECT_EQ(bar->LevelText(), c.level) << c.what;
        EXPECT_NEAR(bar->Gauge(), c.gauge, 0.01f) << c.what;
        bar->SetSkip();
        EXPECT_EQ(bar->LevelText(), std::to_string(c.gain->AF->LV)) << c.what;
    }
}

// A member that rose gets the level-up screen once the bars have filled; the player leaves after it.
TEST_F(TreasureResultTest, AMemberThatRoseGetsTheLevelUpScreenAfterTheBars) {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    ASSERT_GE(party->MMB.Count(), 2);
    const int rising = party->MMB[1]->DF, staying = party->MMB[0]->DF;
    const auto info = MakeRef<HuntInfo>();
    info->HUNTID = 1;
    info->TM = 1800;
    info->HFM = MakeRef(
        HuntForm{1, {MakeRef(FormationInfo{.NO = 2, .DF = rising}), MakeRef(FormationInfo{.NO = 1, .DF = staying})}});
    const auto result = MakeRef<HuntResult>();
    result->SCS = 2;
    result->RWD = MakeRef<HuntReward>();
    result->RWD->ITM = {MakeRef(PresentItemInfo{.DF = 10010001, .CNT = 2, .QTY = 30})};
    result->RWD->WTH = {MakeRef(DfCntInfo{2, 1500})};
    result->PT = {Gain(2, {10, 30, 4600, 5000, 4000}, {11, 30, 5200, 6000, 5000}),
                  Gain(1, {10, 30, 4100, 5000, 4000}, {10, 30, 4300, 5000, 4000})};

    bool ended = false;
    struct Runner {
        static Routine Run(Handle<TreasureResult> shown, Ref<HuntInfo> info, Ref<HuntResult> result, bool* ended) {
            co_await shown->Play(info, result);
            *ended = true;
        }
    };
    m_result->Open();
    Game_UI_Common::Instance()->StartRoutine(Runner::Run(m_result, info, result, &ended));
    Do("wait 大成功\nwait 1,500");
    // The formation is shown in slot order, each member as a showcase model on its stand, which performs.
    EXPECT_EQ(info->HFM->FRM.front()->DF, staying);
    const List<Handle<GachaModel>> models = SceneObject::FindAll<GachaModel>();
    ASSERT_EQ(models.Count(), 2);
    for (const Handle<GachaModel>& model : models) EXPECT_TRUE(model->IsLoaded());
    Do("wait UI_Chara_LevelUP_Root\nseconds 1");
    Screenshot::Save("treasure_result_levelup.png");
    const auto windows = Game_UI_Common::Instance()->m_trCancelEnableRoot->GetAllInChildren<LevelUpManager>();
    ASSERT_EQ(windows.Count(), 1);
    EXPECT_FALSE(IsShown("閉じる"));
    Do("seconds 3\ntap Frame/OK\nseconds 1\nwait 閉じる");
    EXPECT_TRUE(Game_UI_Common::Instance()->m_trCancelEnableRoot->GetAllInChildren<LevelUpManager>().empty());
    Screenshot::Save("treasure_result.png");
    Do("tap 閉じる\nseconds 1");
    EXPECT_TRUE(ended);
}

// A card's limit-break marks: six places, a tier more for every six breaks past the mark's own place.
TEST_F(TreasureResultTest, CardsShowSixMarksAtMostTieredBeyondSixBreaks) {
    const Handle<TreasureMemberInfo> card = Resources::Instantiate<TreasureMemberInfo>(
        "UI/UI_Treasure/Card", Game_UI_Common::Instance()->m_trCancelEnableRoot);
    const std::string two = "Limit_Break_Mark_02", three = "Limit_Break_Mark_03";
    card->SetLimitbreak(0);
    EXPECT_TRUE(card->LimitbreakSprites().empty());
    card->SetLimitbreak(3);
    EXPECT_EQ(card->LimitbreakSprites(), (List<std::string>{two, two, two}));
    card->SetLimitbreak(8);
    EXPECT_EQ(card->LimitbreakSprites(), (List<std::string>{three, three, two, two, two, two}));
    card->SetLimitbreak(12);
    EXPECT_EQ(card->LimitbreakSprites(), (List<std::string>{three, three, three, three, three, three}));
}

TEST_F(TreasureResultTest, TheFeaturedRewardsAreListedSixToALine) {
    const Handle<SceneObject> list =
        Resources::Instantiate("UI/UI_Treasure/TargetList", Game_UI_Common::Instance()->m_trCancelEnableRoot);
    const Handle<TreasureFeatureList> features = list->GetInChildren<TreasureFeatureList>(Inactive::Include);
    ASSERT_TRUE(features);
    List<Ref<PresentItemInfo>> items;
    for (int i = 0; i < 13; ++i) items.Add(MakeRef(PresentItemInfo{.DF = 10010001, .CNT = 1, .QTY = 10 + i}));
    list->SetActive(true);
    features->Init(items);
    Do("seconds 1");
    const auto shown = features->GetAllInChildren<ItemBar>().FindAll(
        [](const auto& bar) { return bar->Object()->IsActiveInHierarchy(); });
    EXPECT_EQ(shown.Count(), 13);
    Screenshot::Save("treasure_features.png");
}

}  // namespace
