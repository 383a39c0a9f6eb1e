// The level panel's prediction, against the real item table; the experience table is the test's.
#include "game/party/training_level.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/core/state/game_state_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/net/schema/chara.h"
#include "support/road_fixture.h"

namespace {

constexpr int kChara = 3;
constexpr int kPotion = 10390001;

class TrainingLevelTest : public RoadTest {
protected:
    TrainingLevelTest() {
        GoHome();
        // Level n begins at 100 n (n - 1) / 2 ... written out: 0, 100, 300, 600, 1000, and level 6 ends at 2100.
        List<Ref<EXPTable>> table;
        const int64_t starts[] = {0, 100, 300, 600, 1000, 1500, 2100};
        for (int lv = 1; lv <= 6; ++lv) table.Add(MakeRef(EXPTable{lv, starts[lv - 1], starts[lv]}));
        GameStateManager::Instance()->sCharaEXPTable[kChara] = table;
        m_panel = Resources::Instantiate<TrainingLevel>("UI/Party/TrainingLevel",
                                                        Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_experience = TrainingLevel::GetEXP(*Potion());
    }

    static Ref<InventoryInfo> Potion(int hld = 0, int qty = 1) {
        static int64_t id = 0;
        return MakeRef(InventoryInfo{.ID = ++id, .DF = kPotion, .CATEG = 50, .QTY = qty, .HLD = hld});
    }
    static InventoryList::Items Potions(int count) {
        InventoryList::Items potions;
        for (int i = 0; i < count; ++i) potions.Add(Potion());
        return potions;
    }
    void Init(int lv, int exp, int cap) {
        m_panel->Init(kChara, MakeRef(CharaStatus{.LV = lv, .EXP = exp, .LVCAP = cap}));
    }
    std::string Rest() const { return m_panel->m_sNextEXP->text; }
    std::string Next() const { return m_panel->m_sNext->text; }
    float NowBar() const { return m_panel->m_sNowValue->Value(); }
    float NextBar() const { return m_panel->m_sNextValue->Value(); }

    Handle<TrainingLevel> m_panel;
    int m_experience = 0;
};

TEST_F(TrainingLevelTest, APredictionShowsTheLevelReachedItsBarsAndWhatIsLeft) {
    ASSERT_EQ(m_experience, 100) << "the cases below count on potions of 100";
    // Exactly the start of level 2: that level, with an empty bar.
    Init(1, 0, 6);
    m_panel->Prediction(Potions(1));
    EXPECT_EQ(m_panel->NextLv(), 2);
    EXPECT_EQ(Next(), "[04FFC0FF]2");
    EXPECT_FLOAT_EQ(NextBar(), 0);
    EXPECT_FLOAT_EQ(NowBar(), 0);
    EXPECT_EQ(Rest(), "200");

    // Within the same level: no colour, both bars.
    Init(3, 300, 6);
    m_panel->Prediction(Potions(1));
    EXPECT_EQ(m_panel->NextLv(), 3);
    EXPECT_EQ(Next(), "3");
    EXPECT_NEAR(NextBar(), 100.0f / 300, 1e-4);
    EXPECT_EQ(Rest(), "200");

    // Past the cap: the cap, with "---".
    Init(1, 0, 2);
    m_panel->Prediction(Potions(5));
    EXPECT_EQ(m_panel->NextLv(), 2);
    EXPECT_EQ(Next(), "[04FFC0FF]2");
    EXPECT_EQ(Rest(), "---");
    EXPECT_FLOAT_EQ(NowBar(), 1);
    EXPECT_FLOAT_EQ(NextBar(), 0);

    // Reaching the cap level itself is reaching the cap, though the level is not full.
    Init(1, 0, 2);
    m_panel->Prediction(Potions(1));
    EXPECT_EQ(m_panel->NextLv(), 2);
    EXPECT_EQ(Rest(), "---");
    EXPECT_FLOAT_EQ(NowBar(), 1);
    EXPECT_FLOAT_EQ(NextBar(), 0);

    // Beyond the table: shown against the current level, and nothing is left to gain there.
    Init(6, 1500, 9);
    m_panel->Prediction(Potions(7));
    EXPECT_EQ(m_panel->NextLv(), 6);
    EXPECT_EQ(Rest(), "---");
    m_panel->Prediction(Potions(6));
    EXPECT_EQ(Rest(), "---") << "the table's very end, with nothing left";

    // At the cap nothing counts.
    Init(4, 650, 4);
    EXPECT_EQ(Rest(), "---");
    EXPECT_FLOAT_EQ(NowBar(), 1);
    m_panel->Prediction(Potions(5));
    EXPECT_EQ(m_panel->NextLv(), 4);
    EXPECT_EQ(Next(), "4") << "no level is gained, so the cap shows without the colour of a rise";
    EXPECT_FALSE(m_panel->m_goNextArrow->IsActive()) << "the potions count for nothing";
    EXPECT_EQ(Rest(), "---");
    EXPECT_TRUE(m_panel->GetRecommend(Potions(3)).empty());
}

TEST_F(TrainingLevelTest, TheRecommendationStopsAtTheCapNeverTakesAFavouriteAndNeverMoreThanTwenty) {
    Init(1, 0, 6);
    InventoryList::Items potions = Potions(30);
    potions[0]->HLD = 1;
    // The strongest potion, which would be taken first, is a favourite.
    potions.Add(Potion(1, 60));
    const InventoryList::Items chosen = m_panel->GetRecommend(potions);
    // Level 6 begins at 1500: fifteen potions.
    EXPECT_EQ(chosen.Count(), 15);
    EXPECT_FALSE(chosen.Exists([](const auto& potion) { return potion->HLD > 0; }));

    GameStateManager::Instance()->sCharaEXPTable[kChara].Add(MakeRef(EXPTable{7, 2100, 900000}));
    Init(1, 0, 7);
    EXPECT_EQ(m_panel->GetRecommend(potions).Count(), 20);
}

TEST_F(TrainingLevelTest, TheArrowAndThePredictedLevelShowOnlyWhileLevelsAreGained) {
    const auto shown = [&] {
        return std::string(m_panel->m_goNextArrow->IsActive() ? "arrow " : "") +
               (m_panel->m_sNext->Object()->IsActive() ? "level " : "") +
               (m_panel->m_sNextLevelCap->Object()->IsActive() ? "cap " : "") +
               (m_panel->m_sNextValue->Object()->IsActive() ? "bar" : "");
    };
    Init(2, 150, 6);
    EXPECT_EQ(shown(), "") << "no prediction after Init";
    for (const auto& [potions, expected] :
         {std::pair{0, "bar"}, {1, "bar"}, {2, "arrow level cap bar"}, {14, "arrow level cap bar"}, {1, "bar"}}) {
        m_panel->Prediction(Potions(potions));
        EXPECT_EQ(shown(), expected) << potions << " potions";
    }
}

// The two bars lie on one track, the current one in front on a clear track of its own, so that what has been gained
// shows beside what the potions would add.
TEST_F(TrainingLevelTest, TheCurrentBarShowsInFrontOfThePredictedOne) {
    Init(2, 150, 6);
    m_panel->Prediction(Potions(1));
    const Handle<ProgressBar> now = m_panel->m_sNowValue, next = m_panel->m_sNextValue;
    EXPECT_FLOAT_EQ(now->Value(), 0.25f);
    EXPECT_FLOAT_EQ(next->Value(), 0.75f);
    ASSERT_EQ(now->Object()->Parent(), next->Object()->Parent());
    EXPECT_GT(now->Object()->SiblingIndex(), next->Object()->SiblingIndex());
    EXPECT_TRUE(now->foreground->IsVisible());
    EXPECT_TRUE(next->foreground->IsVisible());
}

TEST_F(TrainingLevelTest, TheRecommendationTakesTheStrongestPotionsFirst) {
    Init(1, 0, 3);
    const InventoryList::Items potions{Potion(0, 1), Potion(0, 1), Potion(0, 60), Potion(0, 1), Potion(0, 60)};
    ASSERT_EQ(TrainingLevel::GetEXP(*potions[2]), 1000);
    // Level 3 begins at 300: one of 1,000, where the list's own order would take three of 100.
    const InventoryList::Items chosen = m_panel->GetRecommend(potions);
    EXPECT_EQ(chosen.Map([](const auto& potion) { return potion->QTY; }), (List<int>{60}));
}

}  // namespace
