// The enhancement menu, its dialog and its panels, against a real sandbox: a new player at home.
#include <set>
#include <tuple>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/composite_equip_lv_up.h"
#include "game/alchemy/composite_execute_dialog.h"
#include "game/alchemy/composite_info.h"
#include "game/alchemy/composite_manager.h"
#include "game/alchemy/overwrite_skill_window.h"
#include "game/alchemy/skill_search_window.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_marks.h"
#include "game/hud/game_ui_common.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/row/item_bar.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_define.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_tween_reset.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"
#include "support/sounds_heard.h"
#include "support/wealth.h"

using namespace UiDriver;

namespace {

using Feeds = List<Ref<CompositeMaterial>>;

constexpr int kPebble = 10010001;
constexpr int kMace = 20090001;

Ref<Formula> Linear() {
    return MakeRef(Formula{.G = 1, .M = 10000, .R = 100, .B = 0});  // quality q begins at 100 q
}

Ref<CompositeMaterial> Feed(int df, int quality, int qualityExperience, int experience = 0) {
    static int64_t id = 1000;
    return MakeRef(CompositeMaterial{.DF = df,
                                     .ID = ++id,
                                     .QTY = quality,
                                     .EXP = experience,
                                     .STT = MakeRef(InventoryStatus{.LV = 1}),
                                     .QTEXP = qualityExperience});
}

class CompositeScreenTest : public RoadTest {
protected:
    CompositeScreenTest() { GoHome(); }

    static Handle<CompositeManager> Menu() { return Game_UI_Common::Composite(); }
    static Handle<CompositeExecuteDialog> Dialog() { return Menu()->m_sExecuteDialog; }

    template <class T>
    static Handle<T> Panel() {
        return SceneObject::Create("Panel")->Add<T>();
    }
};

// A material whose limit is 80 gains nothing past it: the flags turn off at 80, and the automatic choice stops there
// rather than spend feeds on the way to 100.
TEST_F(CompositeScreenTest, AMaterialsPreviewAndChoiceStopAtItsOwnLimit) {
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kPebble;
    target->QTY = 70;
    target->QTEXP = 7000;
    target->EXP_COEF = Linear();
    target->LV_LIMIT = MakeRef(LevelLimit{0, 80});
    const Handle<CompositeMaterialInfo> panel = Panel<CompositeMaterialInfo>();
    panel->Init(target);
    EXPECT_TRUE(panel->IsEnableAddEXP());

    Feeds feeds;
    for (int i = 0; i < 5; ++i) feeds.Add(Feed(kPebble, 1, 600));
    EXPECT_EQ(panel->SetFeed({feeds[0]}), 1000);
    EXPECT_TRUE(panel->IsEnableAddLimitbreak());
    panel->SetFeed({feeds[0], feeds[1]});
    EXPECT_FALSE(panel->IsEnableAddEXP());
    EXPECT_FALSE(panel->IsEnableAddLimitbreak());
    EXPECT_EQ(panel->GetRecommend(feeds).Count(), 2);
    // Each feed costs 1,000 ether for its quality of 1: the ether the player holds pays for as many as it meets.
    for (const auto& [ether, taken] : {std::pair{2000, 2}, {1999, 1}, {999, 0}}) {
        HoldWealth(EWealthKind::eETHER, ether);
        EXPECT_EQ(panel->GetRecommend(feeds).Count(), taken) << ether;
    }
    // A favourite is never chosen.
    HoldWealth(EWealthKind::eETHER, 100000);
    feeds[0]->HLD = 1;
    EXPECT_EQ(panel->GetRecommend({feeds[0], feeds[1]}), Feeds{feeds[1]});
    feeds[0]->HLD = 0;

    // A limit beyond the table is its end, and one below the item's quality is the quality itself.
    target->LV_LIMIT->MAX_LV = 120;
    panel->Init(target);
    EXPECT_EQ(panel->QualityLimit(), 100);
    target->LV_LIMIT->MAX_LV = 40;
    panel->Init(target);
    EXPECT_EQ(panel->QualityLimit(), 70);
    EXPECT_TRUE(panel->GetRecommend(feeds).empty());
    panel->SetFeed({feeds[0]});
    EXPECT_FALSE(panel->IsEnableAddLimitbreak());
}

TEST_F(CompositeScreenTest, AForgedItemsQualityStopsAtItsForgeLimitAndItsLevelAtItsCap) {
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kMace;
    target->QTY = 60;
    target->QTEXP = 6000;
    target->STT = MakeRef(InventoryStatus{.LV = 1, .LVCAP = 10, .EXP = 0});
    target->EXP_COEF = MakeRef(Formula{.G = 2, .M = 500000, .R = 100, .B = 0});
    target->EXP_COEF_FORGE_QTY = Linear();
    target->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 65});
    const Handle<CompositeEquipInfo> panel = Panel<CompositeEquipInfo>();
    panel->Init(target);

    const Ref<CompositeMaterial> copy = Feed(kMace, 40, 1000, 100);
    const Ref<CompositeMaterial> other = Feed(kPebble, 40, 1000, 100);
    EXPECT_EQ(panel->SetFeed({other}), 100);
    EXPECT_TRUE(panel->IsEnableAddLimitbreak());
    EXPECT_EQ(panel->SetFeed({copy, other}), 200);
    EXPECT_FALSE(panel->IsEnableAddLimitbreak());
    EXPECT_TRUE(panel->IsEnableAddEXP());
    EXPECT_EQ(panel->m_sQuality.SetEXP(target->QTEXP, 1000, target->QTY, panel->QualityLimit()).LV, 65);

    // Enough experience for level 20 stops at the cap of 10; a cap past the table is read as its end.
    EXPECT_EQ(panel->m_sLevel.SetEXP(0, 1000000, 1, 10).LV, 10);
    EXPECT_EQ(panel->m_sLevel.SetEXP(0, 100000000, 1, 150).LV, 100);
    target->LV_LIMIT_FORGE_QTY->MAX_LV = 30;
    panel->Init(target);
    EXPECT_EQ(panel->QualityLimit(), 60);
}

// The automatic choice, worked by hand: a level table of 10,000 a level (cap 10 begins at 100,000), feeds of level 1
// costing 100 ether each. Feeds of other kinds go first, most experience first, favourites left out; then every copy
// of the target's kind, favourites too, in the order listed; at most 20 are walked.
TEST_F(CompositeScreenTest, TheForgesAutomaticChoiceTakesOtherKindsFirstUpToTwentyAsTheEtherAllows) {
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kMace;
    target->QTY = 30;
    target->STT = MakeRef(InventoryStatus{.LV = 1, .LVCAP = 10, .EXP = 0});
    target->EXP_COEF = MakeRef(Formula{.G = 1, .M = 1000000, .R = 100, .B = 0});
    target->EXP_COEF_FORGE_QTY = Linear();
    target->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 60});
    const Handle<CompositeEquipInfo> panel = Panel<CompositeEquipInfo>();
    panel->Init(target);
    const auto favourite = [](Ref<CompositeMaterial> feed) {
        feed->HLD = 1;
        return feed;
    };
    const Ref<CompositeMaterial> copyFavourite = favourite(Feed(kMace, 10, 0, 5)), pebble10 = Feed(kPebble, 10, 0, 10),
                                 pebbleFavourite = favourite(Feed(kPebble, 10, 0, 500)),
                                 pebble30 = Feed(kPebble, 10, 0, 30), copy7 = Feed(kMace, 10, 0, 7);
    const Feeds mixed{copyFavourite, pebble10, pebbleFavourite, pebble30, copy7};
    Feeds thirty;
    for (int i = 0; i < 30; ++i) thirty.Add(Feed(kPebble, 10, 0, 1000 + i));
    Feeds mostTwenty;
    for (int i = 29; i >= 10; --i) mostTwenty.Add(thirty[i]);
    Feeds big{Feed(kPebble, 10, 0, 60000), Feed(kPebble, 10, 0, 50000), Feed(kPebble, 10, 0, 40000)};

    struct Case {
        const char* what;
        int ether;
        Feeds feeds;
        Feeds taken;
    };
    const Case cases[] = {
        {"order", 100000, mixed, {pebble30, pebble10, copyFavourite, copy7}},
        {"no more than twenty", 100000, thirty, mostTwenty},
        {"the ether runs out after two", 250, thirty, {thirty[29], thirty[28]}},
        {"the ether pays exactly for two", 200, thirty, {thirty[29], thirty[28]}},
        {"the ether pays for none", 99, thirty, {}},
        {"stops once the cap is reached", 100000, big, {big[0], big[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldWealth(EWealthKind::eETHER, c.ether);
        EXPECT_EQ(panel->GetRecommend(c.feeds), c.taken);
    }
    target->STT->EXP = 100000;
    panel->Init(target);
    EXPECT_TRUE(panel->GetRecommend(mixed).empty()) << "at the cap already";
}

// The forge panel lists the jobs that may use a weapon, and no jobs for anything else.
TEST_F(CompositeScreenTest, TheForgePanelListsJobsForAWeaponOnly) {
    const Handle<CompositeEquipInfo> panel =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", SceneObject::Find("SystemUI"));
    constexpr int kBodyArmour = 30020001;
    for (const auto& [df, jobs] : {std::pair{kMace, true}, {kBodyArmour, false}}) {
        const auto target = MakeRef<CompositeTarget>();
        target->DF = df;
        target->QTY = 30;
        target->STT = MakeRef(InventoryStatus{.LV = 1, .LVCAP = 10});
        target->EXP_COEF = Linear();
        target->EXP_COEF_FORGE_QTY = Linear();
        panel->Init(target);
        EXPECT_EQ(panel->m_sJobList->Object()->IsActive(), jobs) << df;
    }
}

// What the gauges read, worked by hand: levels of 10,000 (level 3 runs from 30,000 to 40,000), qualities of 100.
TEST_F(CompositeScreenTest, TheGaugesShowTheValuesNowAndPredictedAndWhatIsStillMissing) {
    const Handle<CompositeEquipInfo> panel =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", SceneObject::Find("SystemUI"));
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kMace;
    target->QTY = 30;
    target->QTEXP = 3000;
    target->STT = MakeRef(InventoryStatus{.LV = 3, .LVCAP = 10, .EXP = 30000});
    target->EXP_COEF = MakeRef(Formula{.G = 1, .M = 1000000, .R = 100, .B = 0});
    target->EXP_COEF_FORGE_QTY = Linear();
    target->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 60});
    panel->Init(target);
    const auto read = [](const CompositeEquipInfo::EXP& gauge) {
        return fmt::format("{} | {} | {}", gauge.sNow->text,
                           gauge.sNext->Object()->IsActive() ? std::string(gauge.sNext->text) : "-",
                           std::string(gauge.sNextEXPValue->text));
    };
    struct Case {
        int experience, quality;
        const char *level, *grade;
    };
    const Case cases[] = {
        {0, 0, "3/10 | - | 10,000", "30 | - | 100"},
        {5000, 50, "3/10 | [-]3/[-]10 | 5,000", "30 | [-]30 | 50"},
        {25000, 2550, "3/10 | [04FFC0FF]5/[-]10 | 5,000", "30 | [FFD800FF]55 | 50"},
        {900000, 9000, "3/10 | [04FFC0FF]10/[-]10 | ---", "30 | [FFD800FF]60 | ---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        const Feeds feeds{Feed(kPebble, 10, 777, c.experience), Feed(kMace, 10, c.quality)};
        panel->SetFeed(c.experience == 0 ? Feeds{} : feeds);
        EXPECT_EQ(read(panel->m_sLevel), c.level);
        EXPECT_EQ(read(panel->m_sQuality), c.grade);
    }
    // A new weapon, at level 1 and quality 1 with no experience yet, which both begin at 0: a little experience keeps
    // it at both, and what is missing counts to level 2's 20,000 and quality 2's 200.
    target->QTY = 1;
    target->QTEXP = 0;
    target->STT->LV = 1;
    target->STT->EXP = 0;
    panel->Init(target);
    panel->SetFeed({Feed(kPebble, 10, 777, 5000), Feed(kMace, 10, 50)});
    EXPECT_EQ(read(panel->m_sLevel), "1/10 | [-]1/[-]10 | 15,000");
    EXPECT_EQ(read(panel->m_sQuality), "1 | [-]1 | 150");
}

// Each gauge's bars lie on one track, the current one in front on a clear track of its own, so that the progress made
// shows beside what the feeds would add.
TEST_F(CompositeScreenTest, AGaugesCurrentBarShowsInFrontOfThePredictedOne) {
    const Handle<CompositeEquipInfo> panel =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", SceneObject::Find("SystemUI"));
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kMace;
    target->QTY = 30;
    target->QTEXP = 3050;
    target->STT = MakeRef(InventoryStatus{.LV = 2, .LVCAP = 10, .EXP = 250});
    target->EXP_COEF = Linear();
    target->EXP_COEF_FORGE_QTY = Linear();
    panel->Init(target);
    panel->SetFeed({Feed(kMace, 1, 20, 20)});
    for (const CompositeEquipInfo::EXP* gauge : {&panel->m_sLevel, &panel->m_sQuality}) {
        const Handle<ProgressBar> now = gauge->sNowEXP, next = gauge->sNextEXP;
        EXPECT_FLOAT_EQ(now->Value(), 0.5f);
        EXPECT_FLOAT_EQ(next->Value(), 0.7f);
        ASSERT_EQ(now->Object()->Parent(), next->Object()->Parent());
        EXPECT_GT(now->Object()->SiblingIndex(), next->Object()->SiblingIndex());
        EXPECT_TRUE(now->foreground->IsVisible());
        EXPECT_TRUE(next->foreground->IsVisible());
    }
}

// The stars of a grade: those owned, those the feeds would add blinking, and, once the server has raised the grade,
// the new ones gained with their motion; the highest grade shows every star in its own colour.
TEST_F(CompositeScreenTest, StarsShowTheGradeOwnedWhatTheFeedsWouldAddAndWhatWasGained) {
    const Handle<CompositeLimitbreakMark> stars =
        Resources::Instantiate<CompositeLimitbreakMark>("UI/UI_Composite/Stars", SceneObject::Find("SystemUI"));
    const auto gaining = [&] {
        List<int> moving;
        for (int i = 0; i < stars->UseCount(); ++i)
            if (!stars->Get(i)->m_sGetAnim->IsAnimEnd()) moving.Add(i);
        return moving;
    };
    using enum EQuality;
    const struct {
        EQuality now, next;
        List<int> predicted;  // 2 owned at the highest grade, 1 owned, 0 blinking
        bool mark;
        List<int> played;
        List<int> gained;
    } cases[] = {
        {eB, eS, {1, 1, 1, 0, 0}, true, {1, 1, 1, 1, 1}, {3, 4}},
        {eS, eMAX, {0, 0, 0, 0, 0}, true, {2, 2, 2, 2, 2}, {0, 1, 2, 3, 4}},
        {eA, eA, {1, 1, 1, 1}, false, {1, 1, 1, 1}, {}},
        {eMAX, eMAX, {2, 2, 2, 2, 2}, false, {2, 2, 2, 2, 2}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(static_cast<int>(c.now)) + " to " + std::to_string(static_cast<int>(c.next));
        stars->PredictionMaterial(c.now, c.next);
        EXPECT_EQ(stars->States(), c.predicted) << what;
        EXPECT_EQ(stars->m_goPredictionMark->IsActive(), c.mark) << what;
        Do("seconds 1");
        stars->Play(c.now, c.next);
        EXPECT_EQ(stars->States(), c.played) << what;
        EXPECT_FALSE(stars->m_goPredictionMark->IsActive()) << what;
        EXPECT_EQ(gaining(), c.gained) << what;
    }
}

// A forge's level-up lists, while it shows, each stat but the life that grew, with its new value and the gain; the
// next level-up lists its own gains alone, and a forge without one lists nothing.
TEST_F(CompositeScreenTest, AForgesLevelUpListsTheStatsThatGrewWhileItShows) {
    const Handle<CompositeEquipInfo> panel =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", SceneObject::Find("SystemUI"));
    ASSERT_TRUE(panel && panel->m_EquipLvUp);
    const Handle<CompositeEquipLvUp> gains = panel->m_EquipLvUp;
    const auto target = [](int lv) {
        const auto made = MakeRef<CompositeTarget>();
        made->DF = kMace;
        made->QTY = 30;
        made->STT = MakeRef(InventoryStatus{.LV = lv, .LVCAP = 40, .EXP = 0});
        made->EXP_COEF = Linear();
        made->EXP_COEF_FORGE_QTY = Linear();
        made->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 60});
        return made;
    };
    const auto forge = [&](int from, int to) {
        const auto res = MakeRef<RespireResult>();
        res->INFO = MakeRef(RespireResult::ForgeResult{.SUC = 1});
        res->INFO->BF = MakeRef(RespireResult::ForgeResultEXP{.LV = from, .LVCAP = 40, .QTY = 30});
        res->INFO->AF = MakeRef(RespireResult::ForgeResultEXP{.LV = to, .LVCAP = 40, .QTY = 30});
        panel->UpdateInfo(target(to), res);
        Do("frames 2");
    };
    const auto shown = [&] {
        std::vector<std::string> rows;
        for (const Handle<CompositeEquipLvUpState>& row : gains->Rows())
            if (row && row->Object()->IsActiveInHierarchy())
                rows.push_back(row->m_sName->text + row->m_sNameSub->text + " " + row->m_sNum->text + " " +
                               row->m_sNumSub->text);
        return rows;
    };
    panel->Init(target(1));
    EXPECT_FALSE(gains->Object()->IsActiveInHierarchy());
    // The mace's curves: physical attack floor(14 + lv / 80 × 136), magic attack floor(8 + lv / 80 × 82), no other
    // stat but the life; so 15 and 9 at level 1, 48 and 28 at 20, 49 and 29 at 21.
    using Rows = std::vector<std::string>;
    forge(1, 20);
    EXPECT_TRUE(gains->Object()->IsActiveInHierarchy());
    EXPECT_EQ(shown(), (Rows{"攻物理 48 [28F1BDFF](＋33)", "攻魔法 28 [28F1BDFF](＋19)"}));
    Screenshot::Save("composite_stat_gains.png");
    for (const Handle<CompositeEquipLvUpState>& row : gains->Rows())
        EXPECT_NE(row->m_sName->text, UIDefine::cvPARAM_INFO.At(EParamKind::eHP).sName) << "the life is not listed";
    Do("seconds 2");
    EXPECT_FALSE(gains->Object()->IsActiveInHierarchy()) << "gone with the level-up";
    forge(20, 21);
    EXPECT_EQ(shown(), (Rows{"攻物理 49 [28F1BDFF](＋1)", "攻魔法 29 [28F1BDFF](＋1)"}));
    Do("seconds 2");
    forge(21, 21);
    EXPECT_FALSE(gains->Object()->IsActiveInHierarchy()) << "no level-up, no gains";
    EXPECT_FALSE(panel->Object()->FindChild("LevelUp/Text")->IsActiveInHierarchy()) << "nor a level-up";
}

// A forge that raises the grade shows its level-up first and then the limit break, with the level caps before and
// after, while the star it gained comes in; a material whose grade rises shows its notice, one that keeps it does not.
TEST_F(CompositeScreenTest, ARaisedGradeShowsTheLimitBreakAfterTheLevelUp) {
    const Handle<SceneObject> ui = SceneObject::Find("SystemUI");
    const auto target = [](int lv, int cap, int quality) {
        const auto made = MakeRef<CompositeTarget>();
        made->DF = kMace;
        made->QTY = quality;
        made->QTEXP = 100 * quality;
        made->STT = MakeRef(InventoryStatus{.LV = lv, .LVCAP = cap, .EXP = 100 * lv});
        made->EXP_COEF = Linear();
        made->EXP_COEF_FORGE_QTY = Linear();
        made->LV_LIMIT = MakeRef(LevelLimit{0, 100});
        return made;
    };
    const auto result = [](int lv, int cap, int quality, int lvAfter, int capAfter, int qualityAfter) {
        using Exp = RespireResult::ForgeResultEXP;
        const auto res = MakeRef<RespireResult>();
        res->INFO = MakeRef(RespireResult::ForgeResult{.SUC = 1});
        res->INFO->BF = MakeRef(Exp{.LV = lv, .LVCAP = cap, .QTY = quality});
        res->INFO->AF = MakeRef(Exp{.LV = lvAfter, .LVCAP = capAfter, .QTY = qualityAfter});
        return res;
    };
    const Handle<CompositeEquipInfo> forge =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", ui);
    const auto shown = [](const CompositeInfoBase::LevelUp& dir) {
        return dir.goTxt->IsActive() ? std::string(dir.sBefore->text) + ">" + std::string(dir.sAfter->text) : "";
    };
    forge->Init(target(1, 10, 58));
    forge->UpdateInfo(target(3, 20, 61), result(1, 10, 58, 3, 20, 61));
    forge->SetFeed({});  // as the dialog does once the result is in
    Do("frames 2");
    EXPECT_EQ(shown(forge->m_sLevelUpDir), "1>3");
    EXPECT_EQ(shown(forge->m_sQualityUpDir), "");
    Do("seconds 1.3");
    EXPECT_EQ(shown(forge->m_sLevelUpDir), "");
    EXPECT_EQ(shown(forge->m_sQualityUpDir), "10>20");
    const Handle<CompositeLimitbreakMark> stars = forge->m_sLimitbreakMark;
    EXPECT_EQ(stars->States(), (List<int>{1, 1, 1}));
    EXPECT_FALSE(stars->Get(2)->m_sGetAnim->IsAnimEnd()) << "the gained star comes in";
    EXPECT_TRUE(stars->Get(1)->m_sGetAnim->IsAnimEnd());
    Do("seconds 1.3");
    EXPECT_EQ(shown(forge->m_sQualityUpDir), "");

    const Handle<CompositeMaterialInfo> material =
        Resources::Instantiate<CompositeMaterialInfo>("UI/UI_Composite/MaterialPanel", ui);
    for (const auto& [from, to, notice] : {std::tuple{58, 61, true}, {31, 45, false}}) {
        material->Init(target(1, 10, from));
        material->UpdateInfo(target(1, 10, to), result(1, 10, from, 1, 10, to));
        Do("frames 2");
        EXPECT_EQ(material->m_TxtQualityUp->IsActive(), notice) << from << " to " << to;
        Do("seconds 2");
        EXPECT_FALSE(material->m_TxtQualityUp->IsActive()) << from << " to " << to;
    }
}

// Each presentation lasts as long as its motion: played at half speed, the level-up stays twice its length, and the
// limit break follows only then; a material's notice the same.
TEST_F(CompositeScreenTest, APresentationLastsAsLongAsItsMotion) {
    const Handle<SceneObject> ui = SceneObject::Find("SystemUI");
    const auto target = [](int lv, int quality) {
        const auto made = MakeRef<CompositeTarget>();
        made->DF = kMace;
        made->QTY = quality;
        made->QTEXP = 100 * quality;
        made->STT = MakeRef(InventoryStatus{.LV = lv, .LVCAP = 20, .EXP = 100 * lv});
        made->EXP_COEF = Linear();
        made->EXP_COEF_FORGE_QTY = Linear();
        made->LV_LIMIT = MakeRef(LevelLimit{0, 100});
        return made;
    };
    const auto result = [](int lv, int quality, int lvAfter, int qualityAfter) {
        using Exp = RespireResult::ForgeResultEXP;
        const auto res = MakeRef<RespireResult>();
        res->INFO = MakeRef(RespireResult::ForgeResult{.SUC = 1});
        res->INFO->BF = MakeRef(Exp{.LV = lv, .LVCAP = 20, .QTY = quality});
        res->INFO->AF = MakeRef(Exp{.LV = lvAfter, .LVCAP = 20, .QTY = qualityAfter});
        return res;
    };
    const auto seconds = [this](float s) { Do(fmt::format("seconds {}", s)); };

    const Handle<CompositeEquipInfo> forge =
        Resources::Instantiate<CompositeEquipInfo>("UI/UI_Composite/EquipPanel", ui);
    forge->Init(target(1, 58));
    ASSERT_TRUE(forge->m_sLevelUpDir.sAnim && forge->m_sQualityUpDir.sAnim);
    const Ref<ClipState> motion = forge->m_sLevelUpDir.sAnim->State("Rise");
    ASSERT_TRUE(motion);
    const float length = motion->Length();
    motion->speed = 0.5f;
    forge->UpdateInfo(target(3, 61), result(1, 58, 3, 61));
    Do("frames 2");
    EXPECT_TRUE(forge->m_sLevelUpDir.goTxt->IsActive());
    seconds(1.6f * length);
    EXPECT_TRUE(forge->m_sLevelUpDir.goTxt->IsActive()) << "the slowed motion still plays";
    EXPECT_FALSE(forge->m_sQualityUpDir.goTxt->IsActive());
    seconds(0.6f * length);
    EXPECT_FALSE(forge->m_sLevelUpDir.goTxt->IsActive());
    EXPECT_TRUE(forge->m_sQualityUpDir.goTxt->IsActive());
    forge->m_sQualityUpDir.sAnim->Stop();
    Do("frames 2");
    EXPECT_FALSE(forge->m_sQualityUpDir.goTxt->IsActive()) << "a motion stopped ends its presentation";
    EXPECT_FALSE(forge->IsPresenting());

    const Handle<CompositeMaterialInfo> material =
        Resources::Instantiate<CompositeMaterialInfo>("UI/UI_Composite/MaterialPanel", ui);
    material->Init(target(1, 58));
    const Handle<ClipPlayer> notice = material->m_TxtQualityUp->Get<ClipPlayer>();
    ASSERT_TRUE(notice);
    notice->State("Rise")->speed = 0.5f;
    material->UpdateInfo(target(1, 61), result(1, 58, 1, 61));
    seconds(1.6f * notice->State("Rise")->Length());
    EXPECT_TRUE(material->m_TxtQualityUp->IsActive());
    seconds(0.6f * notice->State("Rise")->Length());
    EXPECT_FALSE(material->m_TxtQualityUp->IsActive());
}

// The first list of material kinds reads the kind list's own sort keys.
TEST_F(CompositeScreenTest, TheFirstKindListReadsTheKindListsSortKeys) {
    Preferences::SetInt("COMPOSITE_eRESPIRETrueeNONESORT", static_cast<int>(ESortKind::eNAME));
    Preferences::SetInt("COMPOSITE_eRESPIREFalseeNONESORT", static_cast<int>(ESortKind::eHAVE));
    Menu()->Init(nullptr);
    Do("tap 材料強化\nwait 品質を底上げしたい材料を選択してください");
    EXPECT_TRUE(Menu()->IsKindList());
    EXPECT_EQ(Menu()->SortKey(), "COMPOSITE_eRESPIRETrueeNONE");
    Do("wait " + SortDefine::GetSortName(ESortKind::eNAME));
}

// The filter button opens its dialog even before the sort button has, with the kinds of the tab: the equipment's tabs
// add their own parts. Materials have no filter.
TEST_F(CompositeScreenTest, TheFilterOffersTheKindsOfItsModeAndTab) {
    using enum EFilterKind;
    const auto offered = [this] {
        Do("tap ItemSelect/SortBar/Filter\nwait FilterColumn");
        const auto entries = SceneObject::Find("FilterColumn")->GetAllInChildren<SortWindowItem>();
        std::vector<EFilterKind> kinds;
        for (const auto& entry : entries) kinds.push_back(static_cast<EFilterKind>(entry->ID()));
        Do("back\nseconds 1");
        return kinds;
    };
    Menu()->Init(nullptr);
    Do("tap 装備強化\nwait 強化するアイテムを選択してください");
    const std::pair<const char*, std::vector<EFilterKind>> tabs[] = {
        {"All", {eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE}},
        {"Weapon", {eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE, eMACE, eSWORD, eROD, eBOW, eLANCE}},
        {"Armor", {eALL, eSPECIAL_SKILL, eSPECIAL_SKILL_NONE, eSHIELD, eHELM, eARMOR, eACC}},
    };
    for (const auto& [tab, kinds] : tabs) {
        Tap(std::string("ItemSelect/Tabs/") + tab);
        EXPECT_EQ(offered(), kinds) << tab;
    }

    Do("back\nwait 強化メニュー\nseconds 1\ntap 材料強化\nwait 品質を底上げしたい材料を選択してください");
    EXPECT_FALSE(IsShown("ItemSelect/SortBar/Filter")) << "materials take no filter";
    Do("tap Items/View/Rows/000/Tiles/Kind0\nseconds 1");
    EXPECT_FALSE(IsShown("ItemSelect/SortBar/Filter")) << "nor do a kind's items";
}

// The plate of a material kind belongs to that kind's items: back at the modes and on to the equipment, the tabs stand
// alone where it stood.
TEST_F(CompositeScreenTest, AMaterialKindsPlateIsGoneInAnotherMode) {
    Menu()->Init(nullptr);
    Do("tap 材料強化\nwait 品質を底上げしたい材料を選択してください\ntap Items/View/Rows/000/Tiles/Kind0");
    EXPECT_TRUE(IsShown("ItemSelect/KindPlate"));
    Do("back\nwait 強化メニュー\nseconds 1\ntap 装備強化\nwait 強化するアイテムを選択してください");
    EXPECT_FALSE(IsShown("ItemSelect/KindPlate"));
    EXPECT_TRUE(IsShown("ItemSelect/Tabs/Weapon"));
}

// A lock set on a feed in its popup lands on the player's own record; the dialog reads it before the feed is spent,
// and a change of order drops the choice together with its count.
TEST_F(CompositeScreenTest, AFeedLockedInItsPopupIsWarnedOfAndANewOrderClearsTheCount) {
    Menu()->Init(nullptr);
    Do("tap 装備強化\nwait 強化するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait おまかせ");
    ASSERT_FALSE(Dialog()->Feeds().empty());
    const Ref<CompositeMaterial> feed = Dialog()->Feeds().front();
    ASSERT_EQ(feed->HLD, 0);
    const Ref<InventoryInfo> owned = GameStateManager::Instance()->Inventory()->Find(feed->ID, true);
    ASSERT_TRUE(owned);
    owned->HLD = 1;

    Do("tap Feeds/View/Rows/000/Tiles/Item0\nwait 1/20\ntap 強化する\nwait ロック中のアイテム");
    EXPECT_FALSE(Dialog()->m_sConfirm->Object()->IsActive());
    Do("tap Answers/No\ngone ロック中のアイテム");
    EXPECT_EQ(Dialog()->Selection().Count(), 1);

    Do("tap Execute/SortBar/Sort\ntap 品質順\ntap 決定\nwait 0/20");
    EXPECT_TRUE(Dialog()->Selection().empty());
}

// The dialog names its target's kind by its icon, at the name and on the button, and goes out with its motion before
// the menu hears of it.
TEST_F(CompositeScreenTest, TheDialogShowsItsTargetsKindAndLeavesWithItsMotion) {
    Menu()->Init(nullptr);
    Do("tap 装備強化\nwait 強化するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait おまかせ");
    const std::string icon = UIDefine::GetCategoryIconName(MasterData::Item->Load(Dialog()->Target()->DF)->ICON);
    EXPECT_EQ(Dialog()->m_sCategoryIcon->sprite, icon);
    EXPECT_EQ(Dialog()->m_sExecuteIcon->sprite, icon);
    Do("tap Execute/Bar/Back");
    EXPECT_TRUE(Dialog()->Object()->IsActive()) << "still going out";
    Do("seconds 1");
    EXPECT_FALSE(Dialog()->Object()->IsActive());
    Do("wait 強化するアイテムを選択してください");
}

// While a forge's result is presented the execute button is locked and a press opens nothing; once the
// presentation has ended, the feed chosen meanwhile is previewed and can be sent.
TEST_F(CompositeScreenTest, ExecutingWaitsUntilTheResultHasBeenPresented) {
    Menu()->Init(nullptr);
    Do("tap 装備強化\nwait 強化するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait おまかせ\ntap おまかせ\nseconds 1\n"
       "tap Feeds/View/Rows/000/Tiles/Item0\nseconds 1\ntap 強化する\nseconds 1");
    if (IsShown("ロック中のアイテム")) Do("tap 続ける\nseconds 1");
    ASSERT_GT(Dialog()->Feeds().Count(), Dialog()->Selection().Count()) << "a feed is left for the second press";
    const Handle<CompositeEquipInfo> panel = Dialog()->m_sEquipInfo;
    const List<int64_t> sent = Dialog()->Selection();
    const int level = Dialog()->Target()->STT->LV;
    Do("tap はい");
    Game().WaitUntil([&] { return panel->IsPresenting(); }, "the result's presentation");
    EXPECT_EQ(Requests("forge/Enforce"), 1);
    // The target takes the level that the server booked.
    const Ref<InventoryInfo> booked = GameStateManager::Instance()->Inventory()->Find(Dialog()->Target()->ID, true);
    ASSERT_TRUE(booked);
    ASSERT_GT(booked->STT->LV, level);
    EXPECT_EQ(Dialog()->Target()->STT->LV, booked->STT->LV);
    for (const int64_t id : sent)
        EXPECT_FALSE(Dialog()->Feeds().Exists([id](const auto& feed) { return feed->ID == id; })) << "spent " << id;

    Do("tap Feeds/View/Rows/000/Tiles/Item0\nframes 2");
    ASSERT_EQ(Dialog()->Selection().Count(), 1);
    EXPECT_FALSE(Dialog()->m_sExecuteButton->interactable);
    Dialog()->OnExecute();
    Do("frames 2");
    EXPECT_FALSE(Dialog()->m_sConfirm->Object()->IsActive()) << "a press while the result shows";
    ASSERT_TRUE(panel->IsPresenting());

    Game().WaitUntil([&] { return !panel->IsPresenting(); }, "the presentation's end");
    Do("frames 2");
    EXPECT_TRUE(Dialog()->m_sExecuteButton->interactable);
    const auto preview = [&] {
        return std::string(panel->m_sLevel.sNextEXPValue->text) + " " +
               std::to_string(panel->m_sLevel.sNextEXP->Value());
    };
    const std::string shown = preview();
    const Feeds chosen = Dialog()->Feeds().FindAll([](const auto& f) { return Dialog()->Selection().Contains(f->ID); });
    panel->SetFeed({});
    const std::string none = preview();
    panel->SetFeed(chosen);
    EXPECT_NE(preview(), none) << "the feed adds something";
    EXPECT_EQ(shown, preview()) << "the feed chosen meanwhile is previewed";
    Do("tap 強化する\nseconds 1");
    if (IsShown("ロック中のアイテム")) Do("tap 続ける\nseconds 1");
    EXPECT_TRUE(Dialog()->m_sConfirm->Object()->IsActive());
    Do("tap はい\nseconds 3");
    EXPECT_EQ(Requests("forge/Enforce"), 2);
}

// The last look lists every chosen feed, six to a line.
TEST_F(CompositeScreenTest, TheConfirmationListsEveryChosenFeed) {
    Menu()->Init(nullptr);
    Do("tap 装備強化\nwait 強化するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait おまかせ\ntap おまかせ\nseconds 1");
    const int chosen = Dialog()->Selection().Count();
    ASSERT_GT(chosen, CompositeListItem::ciITEM_MAX);
    Do("tap 強化する\nseconds 1");
    if (IsShown("ロック中のアイテム")) Do("tap 続ける\nseconds 1");
    ASSERT_TRUE(Dialog()->m_sConfirm->Object()->IsActive());
    const auto cells = Dialog()->m_sConfirm->GetAllInChildren<CompositeInventoryItem>().FindAll(
        [](const auto& cell) { return cell->Object()->IsActiveInHierarchy(); });
    EXPECT_EQ(cells.Count(), chosen);
    Screenshot::Save("composite_confirm.png");
    Do("tap いいえ\nseconds 1");
    EXPECT_EQ(Dialog()->Selection().Count(), chosen);
}

// The server's record of a changed item replaces the player's, and the feed that gave its trait is gone.
TEST_F(CompositeScreenTest, AnOverwriteTakesTheFeedOutOfTheInventory) {
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    const Ref<InventoryInfo> target = inventory->RCK.Find([](const auto& item) { return item->DF == kMace; });
    ASSERT_TRUE(target);
    Ref<PickTraitResponse> picked;
    NetworkManager::OverwritePickTrait(target->ID, Unowned([&picked](Ref<PickTraitResponse> res) { picked = res; }));
    Do("seconds 2");
    ASSERT_TRUE(picked);
    ASSERT_EQ(picked->ERR, 0);
    const Ref<InventoryInfo> feed = picked->INV->All().Find([&](const auto& item) { return item->TRT != target->TRT; });
    ASSERT_TRUE(feed);
    ASSERT_TRUE(inventory->Find(feed->ID, true));

    bool done = false;
    NetworkManager::OverwriteExecute(target->ID, feed->ID,
                                     Unowned([&done](Ref<OverwriteExecuteResponse> res) { done = res->ERR == 0; }));
    Do("seconds 2");
    ASSERT_TRUE(done);
    EXPECT_FALSE(GameStateManager::Instance()->Inventory()->Find(feed->ID, true));
    EXPECT_EQ(GameStateManager::Instance()->Inventory()->Find(target->ID, true)->TRT, feed->TRT);
}

// Through the window: the feed is picked in the trait search, the questions are answered, and what the server books is
// what the window showed.
TEST_F(CompositeScreenTest, ATraitChangedThroughTheWindowIsBookedAsShown) {
    Menu()->Init(nullptr);
    Do("tap 特性変更\nwait 特性を変更するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait 現在の特性\ntap 選ぶ\nwait 装備品から選ぶ\n"
       "tap アイテム/材料から選ぶ\nseconds 1");
    const Handle<OverwriteSkillWindow> window = Menu()->m_sOverwriteDialog;
    const Handle<SkillSearchWindow> picker = window->GetInChildren<SkillSearchWindow>();
    ASSERT_TRUE(picker);
    const auto cells = picker->GetAllInChildren<SkillSearchInventoryItem>();
    const auto cheap = cells.Find([](const auto& cell) { return !cell->IsDisable() && cell->Inventory()->TRT > 0; });
    ASSERT_TRUE(cheap);
    const Ref<InventoryInfo> feed = cheap->Inventory();
    Tap(cheap->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_TRUE(window->Feed());
    EXPECT_EQ(window->Feed()->ID, feed->ID);
    const int ether = GameStateManager::Instance()->GetWealth(2), spoons = GameStateManager::Instance()->Spoon();
    const int etherCost = window->Costs().GetEtherCost(feed->ID),
              spoonCost = window->Costs().GetFairySpoonCost(feed->ID);
    EXPECT_EQ(std::string(window->m_sNeedSpoon->text), std::to_string(spoonCost));

    Screenshot::Save("composite_overwrite.png");
    Do("tap 変更する\nseconds 1");
    for (int question = 0; question < 2 && !window->m_sConfirmDialog->Object()->IsActive(); ++question)
        Do("tap はい\nseconds 1");
    ASSERT_TRUE(window->m_sConfirmDialog->Object()->IsActive());
    Do("tap はい\nseconds 2\nwait OK");
    EXPECT_FALSE(GameStateManager::Instance()->Inventory()->Find(feed->ID, true));
    EXPECT_EQ(GameStateManager::Instance()->GetWealth(2), ether - etherCost);
    EXPECT_EQ(GameStateManager::Instance()->Spoon(), spoons - spoonCost);
    Screenshot::Save("composite_overwritten.png");
    Do("tap Foot/OK");
    EXPECT_TRUE(window->Object()->IsActive()) << "the window goes out with its motion";
    EXPECT_FALSE(UiDriver::IsShown("Foot/OK")) << "and its OK is not there to be tapped twice";
    Do("seconds 1\nwait 特性を変更するアイテムを選択してください");
    EXPECT_FALSE(window->Object()->IsActive());
    EXPECT_FALSE(Menu()->Shown().Exists([&](const auto& item) { return item->ID == feed->ID; }));
    EXPECT_TRUE(Menu()->Shown().Exists([&](const auto& item) { return item->TRT == feed->TRT; }));
}

// With less ether than the feed's price, the price shows red and the change cannot be asked for.
TEST_F(CompositeScreenTest, AnOverwriteTheEtherCannotPayForShowsItsPriceRedAndCannotBeAsked) {
    Menu()->Init(nullptr);
    Do("tap 特性変更\nwait 特性を変更するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait 現在の特性\ntap 選ぶ\nwait 装備品から選ぶ\n"
       "tap アイテム/材料から選ぶ\nseconds 1");
    const Handle<OverwriteSkillWindow> window = Menu()->m_sOverwriteDialog;
    const auto cells = window->GetInChildren<SkillSearchWindow>()->GetAllInChildren<SkillSearchInventoryItem>();
    const auto feed = cells.Find([](const auto& cell) { return !cell->IsDisable() && cell->Inventory()->TRT > 0; });
    ASSERT_TRUE(feed);
    const int price = window->Costs().GetEtherCost(feed->Inventory()->ID);
    ASSERT_GT(price, 0);
    HoldWealth(EWealthKind::eETHER, price - 1);
    Tap(feed->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_TRUE(window->Feed());
    EXPECT_EQ(std::string(window->m_sNeedEther->text), "[EE3C3CFF]" + Format::Number(price, "N0"));
    EXPECT_FALSE(window->m_sExecuteButton->interactable);

    // Exactly the price pays: it shows plain and the change can be asked for.
    window->OnRemove();
    HoldWealth(EWealthKind::eETHER, price);
    Do("tap 選ぶ\nwait 装備品から選ぶ\ntap アイテム/材料から選ぶ\nseconds 1");
    Tap(feed->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_TRUE(window->Feed());
    EXPECT_EQ(std::string(window->m_sNeedEther->text), Format::Number(price, "N0"));
    EXPECT_TRUE(window->m_sExecuteButton->interactable);
}

// A feed locked as a favourite is warned of before anything else is asked.
TEST_F(CompositeScreenTest, AnOverwriteWithAFavouriteFeedWarnsFirst) {
    Menu()->Init(nullptr);
    Do("tap 特性変更\nwait 特性を変更するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait 現在の特性\ntap 選ぶ\nwait 装備品から選ぶ\n"
       "tap アイテム/材料から選ぶ\nseconds 1");
    const Handle<OverwriteSkillWindow> window = Menu()->m_sOverwriteDialog;
    const auto cells = window->GetInChildren<SkillSearchWindow>()->GetAllInChildren<SkillSearchInventoryItem>();
    const auto feed = cells.Find([](const auto& cell) { return !cell->IsDisable() && cell->Inventory()->TRT > 0; });
    ASSERT_TRUE(feed);
    Tap(feed->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_TRUE(window->Feed());
    window->Feed()->HLD = 1;
    EXPECT_FALSE(window->GetInChildren<DialogFavWarning>());
    Do("tap 変更する\nseconds 1");
    EXPECT_TRUE(window->GetInChildren<DialogFavWarning>());
}

// A feed whose trait is of the same kind at a higher level needs no question of a lower level, and with the warning
// switched off a trait that would have no effect on the target goes straight to the last confirmation.
TEST_F(CompositeScreenTest, AHigherTraitLevelAsksNothingAndTheWarningKeepsToItsSwitch) {
    Preferences::SetInt(OverwriteSkillWindow::csWARNING_KEY, 0);
    Menu()->Init(nullptr);
    Do("tap 特性変更\nwait 特性を変更するアイテムを選択してください\ntap Weapon\n"
       "tap Items/View/Rows/001/Tiles/Item1\nwait 現在の特性\ntap 選ぶ\nwait 装備品から選ぶ\n"
       "tap アイテム/材料から選ぶ\nseconds 1");
    const Handle<OverwriteSkillWindow> window = Menu()->m_sOverwriteDialog;
    EXPECT_FALSE(window->IsWarning());
    const auto cells = window->GetInChildren<SkillSearchWindow>()->GetAllInChildren<SkillSearchInventoryItem>();
    const auto feed = cells.Find([](const auto& cell) { return !cell->IsDisable() && cell->Inventory()->TRT > 0; });
    ASSERT_TRUE(feed);
    Tap(feed->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_TRUE(window->Feed());

    Ref<ActiveSkill> lower, higher;
    for (const Ref<ActiveSkill>& a : MasterData::Skill->List())
        for (const Ref<ActiveSkill>& b : MasterData::Skill->List())
            if (!lower && a->IsSameKind(b) && b->skillLV > a->skillLV) lower = a, higher = b;
    ASSERT_TRUE(lower) << "the sample traits have two levels of one kind";
    window->Target()->TRT = lower->id;
    window->Feed()->TRT = higher->id;
    ASSERT_FALSE(window->Costs().GetEnabledTrt(higher->id)) << "a trait without effect on the target";
    Do("tap 変更する\nseconds 1");
    EXPECT_TRUE(window->m_sConfirmDialog->Object()->IsActive()) << Dump();
}

TEST(OverwriteEquipCostInfo, PricesAreFoundByDecimalIdAndKeysThatAreNoIdsAreSkipped) {
    const auto res = MakeRef<AlchemyOverwritePickTraitResponse>();
    using Amount = AlchemyOverwritePickTraitResponse::WealthAmount;
    const auto prices = [](int ether, int spoons) {
        return List<Ref<Amount>>{MakeRef(Amount{2, ether}), MakeRef(Amount{4, spoons})};
    };
    res->WTH_COSTS["42"] = prices(500, 1);
    res->WTH_COSTS["4x2"] = prices(900, 9);
    res->WTH_COSTS[""] = prices(900, 9);
    res->WTH_COSTS["99999999999999999999"] = prices(900, 9);
    res->ENABLED_TRT = {4001};
    OverwriteEquipCostInfo costs;
    costs.Init(res);
    EXPECT_EQ(costs.GetEtherCost(42), 500);
    EXPECT_EQ(costs.GetFairySpoonCost(42), 1);
    EXPECT_EQ(costs.GetEtherCost(7), -1);
    EXPECT_TRUE(costs.GetEnabledTrt(4001));
    EXPECT_FALSE(costs.GetEnabledTrt(4002));
    EXPECT_EQ(costs.ToFairySpoonCostDictionary(), (std::map<int64_t, int>{{42, 1}}));
}

// The material panel's preview, with quality q beginning at 100 q: the arrow and the predicted quality show only while
// the feeds add experience, the colour of a rise only when the quality rises, and what is missing counts to the start
// of the quality after the one reached.
TEST_F(CompositeScreenTest, AMaterialsPreviewShowsTheQualityTheFeedsReach) {
    const Handle<CompositeMaterialInfo> panel =
        Resources::Instantiate<CompositeMaterialInfo>("UI/UI_Composite/MaterialPanel", SceneObject::Find("SystemUI"));
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kPebble;
    target->QTY = 30;
    target->QTEXP = 3000;
    target->EXP_COEF = Linear();
    target->LV_LIMIT = MakeRef(LevelLimit{0, 100});
    panel->Init(target);
    struct Case {
        List<int> feeds;  // each feed's quality experience
        bool arrow;
        const char *next, *missing;
    };
    for (const Case& c : {Case{{}, false, "[-]30", "100"}, Case{{50}, true, "[-]30", "50"},
                          Case{{60, 40}, true, "[FFD800FF]31", "100"}, Case{{250}, true, "[FFD800FF]32", "50"}}) {
        Feeds feeds;
        for (const int experience : c.feeds) feeds.Add(Feed(kPebble, 1, experience));
        EXPECT_EQ(panel->SetFeed(feeds), 1000 * c.feeds.Count());
        const std::string what = fmt::format("{} feeds", c.feeds.Count());
        EXPECT_EQ(panel->m_arrowObj->IsActive(), c.arrow) << what;
        EXPECT_EQ(panel->m_sNextQuality->Object()->IsActive(), c.arrow) << what;
        if (c.arrow) EXPECT_EQ(std::string(panel->m_sNextQuality->text), c.next) << what;
        EXPECT_EQ(std::string(panel->m_sNextEXPValue->text), c.missing) << what;
    }
}

// A material at the top quality gains nothing from its feeds, which still cost a thousand ether for each of their
// quality points.
TEST_F(CompositeScreenTest, AMaterialAtTheTopQualityGainsNothingFromItsFeedsThatStillCostTheirQuality) {
    const Handle<CompositeMaterialInfo> panel =
        Resources::Instantiate<CompositeMaterialInfo>("UI/UI_Composite/MaterialPanel", SceneObject::Find("SystemUI"));
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kPebble;
    target->QTY = 100;
    target->QTEXP = 10000;
    target->EXP_COEF = Linear();
    target->LV_LIMIT = MakeRef(LevelLimit{0, 100});
    panel->Init(target);
    EXPECT_EQ(panel->SetFeed({Feed(kPebble, 40, 500), Feed(kPebble, 50, 500), Feed(kPebble, 60, 500)}), 150000);
    EXPECT_FALSE(panel->m_arrowObj->IsActive());
    EXPECT_FALSE(panel->m_sNextQuality->Object()->IsActive());
    EXPECT_EQ(std::string(panel->m_sNextEXPValue->text), "---");
    EXPECT_FALSE(panel->IsEnableAddEXP());
}

// The dialog's own rules, on a forge of a mace at its level cap whose quality can still rise: a feed of another kind
// adds nothing, so it is greyed and refused, while a mace is taken; no more than twenty feeds are taken; the ether
// must pay for the choice.
TEST_F(CompositeScreenTest, TheDialogTakesTwentyFeedsThatCanAddSomethingAndThatTheEtherPaysFor) {
    Menu()->Init(nullptr);
    const auto target = MakeRef<CompositeTarget>();
    target->DF = kMace;
    target->ID = 900;
    target->CATEG = static_cast<int>(ECategory::eWEAPON);
    target->QTY = 30;
    target->STT = MakeRef(InventoryStatus{.LV = 10, .LVCAP = 10, .EXP = 1000000});
    target->EXP_COEF = MakeRef(Formula{.G = 1, .M = 100000, .R = 100, .B = 0});
    target->EXP_COEF_FORGE_QTY = Linear();
    target->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 100});
    const auto res = MakeRef<CompositeInfoResponse>();
    res->TAR = target;
    res->MAT = Feeds::Empty();
    for (int i = 0; i < 21; ++i) res->MAT.Add(Feed(kMace, 1, 1, 1));
    const Ref<CompositeMaterial> pebble = Feed(kPebble, 1, 1, 1);
    res->MAT.Add(pebble);
    // Ids that the player's own items do not have: a feed kept in the container is not offered here.
    for (int i = 0; i < res->MAT.Count(); ++i) res->MAT[i]->ID = 7000000 + i;
    HoldWealth(EWealthKind::eETHER, 0);
    Dialog()->Init(CompositeManager::EKind::eFORGE, res, Unowned([](Ref<InventoryInfo>, List<int64_t>) {}), {});
    Do("frames 2");
    ASSERT_FALSE(Dialog()->Panel()->IsEnableAddEXP()) << "at the level cap";
    ASSERT_TRUE(Dialog()->Panel()->IsEnableAddLimitbreak()) << "the quality can rise";
    EXPECT_EQ(Dialog()->m_sSelectNum->text, "[04FFC0FF][c]0[-][/c]/20");
    EXPECT_FALSE(Dialog()->m_sExecuteButton->interactable) << "nothing chosen";

    // The list shows its rows as they scroll into view; here row n is put on the first line.
    const Handle<SceneObject> line = Dialog()->GetAllInChildren<CompositeListItem>().front()->Object();
    const auto cellOf = [&](int64_t id) -> Handle<ItemBar> {
        const int at = Dialog()->Feeds().FindIndex([&](const auto& feed) { return feed->ID == id; });
        Dialog()->InitItem(at / CompositeExecuteDialog::ciLINE_ITEMS, line);
        return line->Get<CompositeListItem>()->Cells()[at % CompositeExecuteDialog::ciLINE_ITEMS]->Item();
    };
    const auto Greyed = [](Handle<ItemBar> bar) { return bar->Object()->FindDescendant("Overlay")->IsActive(); };
    const Handle<ItemBar> other = cellOf(pebble->ID);
    EXPECT_TRUE(Greyed(other)) << "another kind adds nothing at the cap";
    Dialog()->OnSelect(other);
    EXPECT_TRUE(Dialog()->Selection().empty());

    const Handle<ItemBar> first = cellOf(res->MAT[0]->ID);
    EXPECT_FALSE(Greyed(first)) << "a mace raises the quality";
    Dialog()->OnSelect(first);
    ASSERT_EQ(Dialog()->Selection().Count(), 1);
    ASSERT_GT(Dialog()->Cost(), 0);
    EXPECT_EQ(Dialog()->m_sCost->color, Color::FromRgb(0xee3c3c)) << "the ether does not pay";
    EXPECT_TRUE(Dialog()->m_goLackEther->IsActive());
    EXPECT_FALSE(Dialog()->m_sExecuteButton->interactable);
    // Exactly the cost pays; one less does not.
    const int cost = Dialog()->Cost();
    for (const int held : {cost, cost - 1, cost}) {
        HoldWealth(EWealthKind::eETHER, held);
        Dialog()->OnSelect(first);
        Dialog()->OnSelect(first);
        EXPECT_EQ(Dialog()->m_goLackEther->IsActive(), held < cost) << held << " for " << cost;
        EXPECT_EQ(Dialog()->m_sExecuteButton->interactable, held >= cost) << held << " for " << cost;
    }

    HoldWealth(EWealthKind::eETHER, 1000000);
    for (int i = 1; i < 21; ++i) Dialog()->OnSelect(cellOf(res->MAT[i]->ID));
    EXPECT_EQ(Dialog()->Selection().Count(), 20);
    EXPECT_FALSE(Dialog()->Selection().Contains(res->MAT[20]->ID)) << "the twenty-first is refused";
    EXPECT_EQ(Dialog()->m_sSelectNum->text, "[04FFC0FF][c]20[-][/c]/20");
    EXPECT_EQ(Dialog()->m_sCost->color, Color::White());
    EXPECT_FALSE(Dialog()->m_goLackEther->IsActive());
    EXPECT_TRUE(Dialog()->m_sExecuteButton->interactable);
    Dialog()->OnSelect(cellOf(res->MAT[3]->ID));
    Dialog()->OnSelect(cellOf(res->MAT[20]->ID));
    EXPECT_TRUE(Dialog()->Selection().Contains(res->MAT[20]->ID)) << "one taken back makes room";
}

// Each mode and kind of target keeps its order under its own keys, the kind listed by default, and offers the sorts of
// what it is: a weapon's attacks, any other item's defences when forged, the count held of a material. A feed kept in
// the container is offered only at home with the container's items allowed. A great success has its own particles.
TEST_F(CompositeScreenTest, TheDialogKeepsItsOrderPerModeAndKindAndOffersTheContainerOnlyWhenAllowed) {
    Menu()->Init(nullptr);
    const Ref<InventoryInfo> kept = GameStateManager::Instance()->Inventory()->CON.front();
    ASSERT_TRUE(kept);
    const auto open = [&](CompositeManager::EKind kind, int df, ECategory category) {
        const auto target = MakeRef<CompositeTarget>();
        target->DF = df;
        target->ID = 900;
        target->CATEG = static_cast<int>(category);
        target->QTY = 30;
        target->QTEXP = 3000;
        target->STT = MakeRef(InventoryStatus{.LV = 1, .LVCAP = 10});
        target->EXP_COEF = Linear();
        target->EXP_COEF_FORGE_QTY = Linear();
        target->LV_LIMIT = MakeRef(LevelLimit{0, 100});
        target->LV_LIMIT_FORGE_QTY = MakeRef(LevelLimit{0, 100});
        const auto res = MakeRef<CompositeInfoResponse>();
        res->TAR = target;
        const Ref<CompositeMaterial> fromContainer = Feed(kPebble, 1, 1, 1);
        fromContainer->ID = kept->ID;
        res->MAT = {Feed(kPebble, 1, 1, 1), fromContainer};
        Dialog()->Init(kind, res, Unowned([](Ref<InventoryInfo>, List<int64_t>) {}), {});
        Do("frames 2");
    };
    const auto sorts = [&] {
        Dialog()->OnOpenSortWindow();
        Do("frames 2");
        const auto ids = SceneObject::Find("SortColumn")->GetAllInChildren<SortWindowItem>().Map([](auto entry) {
            return static_cast<int>(entry->ID());
        });
        SceneObject::FindAll<SortFilterWindow>().front()->OnClose();
        Do("seconds 1");
        return std::vector<int>(ids.begin(), ids.end());
    };
    const auto offered = [&] { return Dialog()->Feeds().Exists([&](const auto& f) { return f->ID == kept->ID; }); };
    const auto sortShown = [&] {
        return std::string(Dialog()->m_sSortState->Object()->FindDescendant("Caption")->Get<Label>()->text);
    };

    Preferences::SetInt("CompositeExecuteDialogeFORGETrueSORT", static_cast<int>(ESortKind::eNAME));
    GameStateManager::Instance()->SetUseContainerItem(true);
    open(CompositeManager::EKind::eFORGE, kMace, ECategory::eWEAPON);
    EXPECT_EQ(sortShown(), "名前順");
    EXPECT_EQ(sorts(), (std::vector{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(offered());

    GameStateManager::Instance()->SetUseContainerItem(false);
    open(CompositeManager::EKind::eFORGE, kMace, ECategory::eARMOR);
    EXPECT_EQ(sortShown(), "種類順") << "the protective gear's keys are its own";
    EXPECT_EQ(sorts(), (std::vector{0, 1, 2, 3, 7, 8}));
    EXPECT_FALSE(offered());

    open(CompositeManager::EKind::eRESPIRE, kPebble, ECategory::eMATERIAL);
    EXPECT_EQ(sortShown(), "種類順");
    EXPECT_EQ(sorts(), (std::vector{0, 1, 2, 12}));
    // Another sort chosen there is shown, and kept for the next time.
    Dialog()->OnOpenSortWindow();
    Do("frames 2");
    Do("seconds 1");
    Tap(SceneObject::Find("SortColumn")->GetAllInChildren<SortWindowItem>().back()->Object()->Path());
    Do("tap 決定\nseconds 1");
    EXPECT_NE(sortShown(), "種類順");
    open(CompositeManager::EKind::eRESPIRE, kPebble, ECategory::eMATERIAL);
    EXPECT_NE(sortShown(), "種類順") << "kept";

    const Handle<CompositeExecuteEffect> effect = Dialog()->m_sExecuteEffect;
    for (const auto& [success, great] : {std::pair{1, false}, {2, true}}) {
        effect->Play(success);
        EXPECT_EQ(effect->m_greatSucParticle->IsActive(), great) << success;
        EXPECT_EQ(effect->m_sucParticle->IsActive(), !great) << success;
    }
    // The effect plays through its motion, and then goes by itself.
    Do("frames 2");
    EXPECT_TRUE(effect->Object()->IsActive());
    Game().WaitUntil([&] { return !effect->Object()->IsActive(); }, "the effect's end");
}

// Each choice in the dialog sounds: a feed added and the automatic choice with a press, a feed taken out and the
// clearing with a close.
TEST_F(CompositeScreenTest, EachChoiceInTheDialogSounds) {
    HoldWealth(EWealthKind::eETHER, 100000);
    Menu()->Init(nullptr);
    Do("tap 材料強化\nwait 品質を底上げしたい材料を選択してください\ntap Items/View/Rows/000/Tiles/Kind0\n"
       "seconds 1\ntap Items/View/Rows/000/Tiles/Item0\nwait おまかせ\nseconds 1");
    const std::pair<const char*, const char*> cases[] = {
        {"Feeds/View/Rows/000/Tiles/Item0", "system_000"},  // added
        {"Feeds/View/Rows/000/Tiles/Item0", "system_003"},  // taken out
        {"おまかせ", "system_000"},
        {"リセット", "system_003"},
    };
    for (const auto& [target, expected] : cases) {
        const std::set<std::string> heard = HeardAfter([&] { Tap(target); });
        EXPECT_TRUE(heard.contains(expected)) << target << " " << expected;
        EXPECT_FALSE(heard.contains(std::string_view(expected) == "system_000" ? "system_003" : "system_000"))
            << target << " " << expected;
    }
}

// Every result sounds its chime, and a great success its fanfare too, while an ordinary one does not.
TEST_F(CompositeScreenTest, OnlyAGreatSuccessSoundsItsFanfare) {
    if (!Sound_Manager::GetInst()) Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    HoldWealth(EWealthKind::eETHER, 100000);
    Menu()->Init(nullptr);
    Do("tap 材料強化\nwait 品質を底上げしたい材料を選択してください\ntap Items/View/Rows/000/Tiles/Kind0\n"
       "seconds 1\ntap Items/View/Rows/000/Tiles/Item0\nwait おまかせ\nseconds 1");
    const Ref<InventoryInfo> target = Dialog()->Target();
    ASSERT_TRUE(target);
    int asked = 0;
    for (const auto& [grade, great] : {std::pair{1, false}, {2, true}, {1, false}}) {
        SCOPED_TRACE(grade);
        const int quality = Dialog()->Target()->QTY;
        RespireResultResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(RespireResult{.GET = MakeRef(InventoryDetail{target->ID, target->DF, quality, target->TRT}),
                                          .INFO = MakeRef(RespireResult::ForgeResult{
                                              .SUC = grade,
                                              .BF = MakeRef(RespireResult::ForgeResultEXP{.LV = 1, .QTY = quality}),
                                              .AF = MakeRef(RespireResult::ForgeResultEXP{.LV = 1, .QTY = quality})})});
        Proxy().Spoil("respire/Fusion", FaultProxy::Answer(MessagePack::Encode(reply)));
        Do("tap Feeds/View/Rows/000/Tiles/Item0\nseconds 1\ntap 強化する\nseconds 1");
        if (IsShown("ロック中のアイテム")) Do("tap 続ける\nseconds 1");
        Tap("はい");
        ++asked;
        std::set<std::string> heard;
        Game().WaitUntil(
            [&] {
                for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
                    heard.insert(sound->Get<AudioSource>()->clip->name);
                return Requests("respire/Fusion") == asked && Dialog()->m_sMaterialInfo->IsPresenting();
            },
            "the result");
        EXPECT_TRUE(heard.contains("menu_017"));
        EXPECT_EQ(heard.contains("menu_006"), great);
        Game().WaitUntil([&] { return !Dialog()->m_sMaterialInfo->IsPresenting(); }, "the presentation's end", 20);
        Do("seconds 1");
    }
}

}  // namespace

namespace {

// A material that reaches a quality of 100 is used up: once the dialog closes, the menu lists it no more.
TEST_F(CompositeScreenTest, AMaterialThatReachesAHundredLeavesTheListWhenTheDialogCloses) {
    HoldWealth(EWealthKind::eETHER, 100000);
    Menu()->Init(nullptr);
    Do("tap 材料強化\nwait 品質を底上げしたい材料を選択してください\ntap Items/View/Rows/000/Tiles/Kind0\n"
       "seconds 1\ntap Items/View/Rows/000/Tiles/Item0\nwait おまかせ\nseconds 1");
    const Ref<InventoryInfo> target = Dialog()->Target();
    ASSERT_TRUE(target);
    ASSERT_TRUE(Menu()->Shown().Exists([&](const auto& item) { return item->ID == target->ID; }));

    RespireResultResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef(RespireResult{.GET = MakeRef(InventoryDetail{target->ID, target->DF, 100, target->TRT}),
                                      .INFO = MakeRef(RespireResult::ForgeResult{
                                          .SUC = 1,
                                          .BF = MakeRef(RespireResult::ForgeResultEXP{.LV = 1, .QTY = target->QTY}),
                                          .AF = MakeRef(RespireResult::ForgeResultEXP{.LV = 1, .QTY = 100})})});
    Proxy().Spoil("respire/Fusion", FaultProxy::Answer(MessagePack::Encode(reply)));
    Do("tap Feeds/View/Rows/000/Tiles/Item0\nseconds 1\ntap 強化する\nseconds 1");
    if (IsShown("ロック中のアイテム")) Do("tap 続ける\nseconds 1");
    Do("tap はい");
    Game().WaitUntil([&] { return Requests("respire/Fusion") == 1 && !Dialog()->m_sMaterialInfo->IsPresenting(); },
                     "the result", 20);
    Do("seconds 1\ntap Execute/Bar/Back\nseconds 2");
    EXPECT_FALSE(Menu()->Shown().Exists([&](const auto& item) { return item->ID == target->ID; }));
}

}  // namespace

// A mode that is still locked says which alchemy level opens it, where a new player saw only 未開放 on all three and a
// tap did nothing; an open one shows no lock.
TEST_F(CompositeScreenTest, ALockedModeNamesTheAlchemyLevelThatOpensIt) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_CompositeItem, false);
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_CompositeForge, true);
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_ChangeSPSkill, false);
    Menu()->Init(nullptr);
    Do("seconds 1");
    const auto lock = [](const char* mode) { return SceneObject::Find(mode)->FindChild("Lock/Caption"); };
    for (const auto& [mode, text] :
         {std::pair{"Respire", "錬金レベル10で解放"}, std::pair{"Overwrite", "錬金レベル7で解放"}}) {
        ASSERT_TRUE(lock(mode)->IsActiveInHierarchy()) << mode;
        EXPECT_EQ(lock(mode)->Get<Label>()->text, text) << mode;
    }
    EXPECT_FALSE(lock("Forge")->IsActiveInHierarchy());
}
