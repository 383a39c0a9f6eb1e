// The expedition result in its scene, against a real sandbox: a new player at home.
#include "game/expeditions/treasure_result.h"

#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/typewriter.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_texts.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/expeditions/treasure_manager.h"
#include "game/expeditions/treasure_panels.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_bar_list.h"
#include "game/net/schema/party.h"
#include "game/party/level_up_manager.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

using namespace UiDriver;

namespace {

Ref<BattleResultCharaInfo> Gain(int no, BattleResultExp before, BattleResultExp after) {
    return MakeRef(BattleResultCharaInfo{no, MakeRef(before), MakeRef(after)});
}

// The name of the stage's anchor that a model stands on.
std::string AnchorOf(const Handle<GachaModel>& model) {
    for (Handle<SceneObject> up = model->Object()->Parent(); up; up = up->Parent())
        if (up->Parent() && up->Parent()->Name() == "Party") return up->Name();
    return "";
}

class TreasureResultTest : public RoadTest {
protected:
    TreasureResultTest() { GoHome(); }

    // Plays a presentation as the expedition screen does, counting its ends.
    void Present(Ref<HuntInfo> info, Ref<HuntResult> result) {
        TreasureResultObserver::Create(std::move(info), std::move(result), {Unowned([this] { ++m_finished; })});
    }
    static Handle<TreasureResult> Shown() { return SceneObject::FindFirst<TreasureResult>(); }
    // The targets of the first free formation, as the expedition screen opens them from home.
    Handle<TreasureTargetList> OpenTargetList() {
        Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1\ntap 0001/Free/Choose\nwait "
           "星見の丘\nseconds 1");
        return Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureTargetList>();
    }
    static List<Handle<LevelUpManager>> LevelUpWindows() {
        return Game_UI_Common::Instance()->m_trCancelEnableRoot->GetAllInChildren<LevelUpManager>();
    }

    // Two members of the new player's party, the one in slot 2 about to rise a level.
    void TwoMembers(Ref<HuntInfo>& info, Ref<HuntResult>& result) {
        const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
        ASSERT_GE(party->MMB.Count(), 2);
        m_rising = party->MMB[1]->DF;
        m_staying = party->MMB[0]->DF;
        info = MakeRef<HuntInfo>();
        info->HUNTID = 1;
        info->TM = 1800;
        info->DEPWTH = MakeRef(DfCntInfo{2, 100});
        info->HFM = MakeRef(HuntForm{
            1, {MakeRef(FormationInfo{.NO = 2, .DF = m_rising}), MakeRef(FormationInfo{.NO = 1, .DF = m_staying})}});
        result = MakeRef<HuntResult>();
        result->SCS = 2;
        result->RWD = MakeRef<HuntReward>();
        result->RWD->ITM = {MakeRef(PresentItemInfo{.DF = 10010001, .CNT = 2, .QTY = 30})};
        result->RWD->TRS = {MakeRef(PresentItemInfo{.DF = 10020001, .CNT = 1, .QTY = 60})};
        result->RWD->WTH = {MakeRef(DfCntInfo{1, 5}), MakeRef(DfCntInfo{2, 1500})};
        result->PT = {Gain(2, {10, 30, 4600, 5000, 4000}, {11, 30, 5200, 6000, 5000}),
                      Gain(1, {10, 30, 4100, 5000, 4000}, {10, 30, 4300, 5000, 4000})};
    }

    int m_finished = 0;
    int m_rising = 0;
    int m_staying = 0;
};

// A member at its cap whose experience passes the last threshold counts its one level and no more; the bar stays
// full rather than count into a level that does not exist.
TEST_F(TreasureResultTest, BarsCountTheLevelsGainedAndNoMore) {
    Scenes::LoadAdditive(Resources::LoadTemplate(std::string("Scenes/") + TreasureResult::kScene));
    ASSERT_TRUE(Shown());
    const Handle<TreasureResultExpList> list = Shown()->m_sExp;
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
        {"at the cap, whose level has equal thresholds", Gain(1, {30, 30, 300, 300, 300}, {30, 30, 300, 300, 300}), 0,
         "30", 1.0f},
        {"one level into a level with equal thresholds", Gain(1, {29, 30, 250, 300, 200}, {30, 30, 300, 300, 300}), 1,
         "30", 1.0f},
        {"two levels, the one between of no width", Gain(1, {5, 30, 50, 100, 0}, {7, 30, 150, 200, 100}), 2, "7", 0.5f},
    };
    for (const Case& c : cases) {
        list->Init(MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = c.gain->NO, .DF = 3})}}), {c.gain});
        const Handle<TreasureResultExpItem> bar = list->Get(0);
        for (int step = 1; step <= 40; ++step) {
            bar->Lerp(step / 40.0f);
            EXPECT_LE(bar->Count(), c.count) << c.what << " at step " << step;
        }
        EXPECT_EQ(bar->Count(), c.count) << c.what;
        EXPECT_EQ(bar->LevelText(), c.level) << c.what;
        EXPECT_NEAR(bar->Gauge(), c.gauge, 0.01f) << c.what;
        EXPECT_EQ(bar->IsLevelUpShown(), c.count > 0) << c.what;
        bar->SetSkip();
        EXPECT_EQ(bar->LevelText(), std::to_string(c.gain->AF->LV)) << c.what;
    }

    // A level between fills as the points cross it: level 6 runs from 100 to 300, so at 200 its bar is half full.
    list->Init(MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = 1, .DF = 3})}}),
               {Gain(1, {5, 30, 0, 100, 0}, {7, 30, 400, 400, 300})});
    const Handle<TreasureResultExpItem> bar = list->Get(0);
    bar->Lerp(0.25f);
    bar->Lerp(0.5f);
    EXPECT_EQ(bar->LevelText(), "6");
    EXPECT_NEAR(bar->Gauge(), 0.5f, 0.01f);

    // Two levels between share the way evenly: levels 6 and 7 run from 100 to 250 and from 250 to 400, so at 325 the
    // bar stands at level 7, half full.
    list->Init(MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = 1, .DF = 3})}}),
               {Gain(1, {5, 30, 0, 100, 0}, {8, 30, 500, 600, 400})});
    const Handle<TreasureResultExpItem> three = list->Get(0);
    for (int step = 1; step <= 13; ++step) three->Lerp(step / 20.0f);
    EXPECT_EQ(three->LevelText(), "7");
    EXPECT_NEAR(three->Gauge(), 0.5f, 0.01f);
}

// Behind the curtain the scene comes in over the home, which it hides; the party stands on the two members' marks and
// performs, the treasure's chest comes before the item's, and the member that rose gets the level-up screen once the
// bars have filled. Leaving takes the scene away and gives the home back.
TEST_F(TreasureResultTest, ThePresentationPlaysInItsSceneOverTheHomeAndGivesItBack) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    // The departure costs all the ether the player holds, which is enough to go again.
    const int ether = GameStateManager::Instance()->GetWealth(EWealthKind::eETHER);
    ASSERT_GT(ether, 0);
    info->DEPWTH = MakeRef(DfCntInfo{static_cast<int>(EWealthKind::eETHER), ether});
    const Handle<Academy_Manager> home = SceneObject::FindFirst<Academy_Manager>();
    ASSERT_TRUE(home);
    Present(info, result);
    Do("wait 大成功\nsound menu_006");
    Do("sound victory_*");  // the leader's
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(Scenes::Find(TreasureResult::kScene).IsLoaded());
    EXPECT_FALSE(home->Object()->IsActive());
    EXPECT_FALSE(IsShown("成功"));
    EXPECT_FALSE(IsShown("超成功"));

    Do("wait UI_Chara_LevelUP_Root\nseconds 1");
    EXPECT_TRUE(IsShown("1,500"));
    // The bars have run to the levels reached: slot 2 rose to 11, slot 1 stayed at 10.
    const Handle<TreasureResultExpList> bars = Shown()->m_sExp;
    EXPECT_EQ((std::set<std::string>{bars->Get(0)->LevelText(), bars->Get(1)->LevelText()}),
              (std::set<std::string>{"10", "11"}));
    // In slot order, on the marks for two.
    EXPECT_EQ(info->HFM->FRM.front()->DF, m_staying);
    const List<Handle<GachaModel>>& models = Shown()->Models();
    ASSERT_EQ(models.Count(), 2);
    EXPECT_EQ(AnchorOf(models[0]), "Two1");
    EXPECT_EQ(AnchorOf(models[1]), "Two2");
    for (const Handle<GachaModel>& model : models) EXPECT_TRUE(model->IsLoaded());

    const List<Handle<BattleResultItemIcon>>& rewards = Shown()->Rewards();
    ASSERT_EQ(rewards.Count(), 2);
    EXPECT_EQ(rewards[0]->Object()->Name(), "00");
    EXPECT_EQ(rewards[0]->BoxKind(), 2);
    EXPECT_EQ(rewards[0]->Item()->DF, 10020001);
    EXPECT_EQ(rewards[1]->Object()->Name(), "01");
    EXPECT_EQ(rewards[1]->BoxKind(), 1);

    for (const Handle<BattleResultItemIcon>& icon : rewards) EXPECT_TRUE(icon->IsOpened());
    EXPECT_EQ(LevelUpWindows().Count(), 1);
    EXPECT_FALSE(IsShown("閉じる"));
    Screenshot::Save("treasure_result_levelup.png");
    // A quest that the expedition moved on waits to be shown.
    List<Ref<QuestDetail>>& waiting = GameStateManager::Instance()->sUpdateQuestList;
    ASSERT_FALSE(GameStateManager::Instance()->sQuestStatusList.empty());
    waiting.Add(MakeRef(*GameStateManager::Instance()->sQuestStatusList[0]));
    Do("seconds 3\ntap Frame/OK\nseconds 1\nwait 閉じる");
    EXPECT_TRUE(waiting.empty()) << "the quests that moved on are shown once the result has ended";
    EXPECT_TRUE(LevelUpWindows().empty());
    EXPECT_TRUE(IsShown("もう一度行く")) << "the player can pay for the departure, with nothing to spare";
    Screenshot::Save("treasure_result.png");

    EXPECT_EQ(m_finished, 0);
    Do("tap 閉じる\ngone TreasureResultObserver 10");
    EXPECT_EQ(m_finished, 1);
    EXPECT_FALSE(Scenes::Find(TreasureResult::kScene).IsLoaded());
    EXPECT_TRUE(home->Object()->IsActive());
    Do("seconds 1");
    EXPECT_TRUE(LoadingManager::IsEnd());
}

// The chests open one after another, each once three frames' time has gathered: the first on the third frame of
// the item routine, and the next one two frames after it, counting the frame in which the one before it opened.
TEST_F(TreasureResultTest, TheChestsOpenOneAfterAnotherOnceThreeFramesHaveGathered) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    Present(info, result);
    Do("wait 大成功");
    const List<Handle<BattleResultItemIcon>> rewards = Shown()->Rewards();
    ASSERT_EQ(rewards.Count(), 2);
    Game().WaitUntil([&] { return !rewards.Exists([](const auto& icon) { return !icon->IsOpened(); }); },
                     "the chests opened by the presentation");
    for (const Handle<BattleResultItemIcon>& icon : rewards) icon->m_trItemBarRoot->SetActive(false);
    // Played again from the start, the routine's first pass is its first frame.
    Shown()->StartUpdateItem();
    List<int> openedOnFrame{0, 0};
    for (int frame = 1; frame <= 8; ++frame, StepFrame())
        for (int i = 0; i < 2; ++i)
            if (openedOnFrame[i] == 0 && rewards[i]->m_trItemBarRoot->IsActive()) openedOnFrame[i] = frame;
    EXPECT_EQ(openedOnFrame, (List<int>{3, 5}));
}

// The grade stands above the party as it cheers, clear of raised arms and hats.
TEST_F(TreasureResultTest, TheGradeStandsAboveThePartysHeads) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    Present(info, result);
    Do("wait 大成功\nseconds 3");
    const Handle<SceneObject> grade = Shown()->Object()->Root()->FindDescendant("Grade2");
    const Handle<SceneObject> lens = Shown()->Object()->Root()->FindDescendant("ResultCamera");
    ASSERT_TRUE(grade && grade->IsActiveInHierarchy() && lens);
    float below = std::numeric_limits<float>::max();
    for (const Vec3& corner : grade->Get<UiRect>()->WorldCorners())
        below = std::min(below, Camera::ForLayer(grade->Layer())->WorldToScreen(corner).y);
    int members = 0;
    for (const Handle<GachaModel>& model : Shown()->Object()->Root()->GetAllInChildren<GachaModel>()) {
        Bounds body;
        for (const Handle<MeshRenderer>& part : model->Object()->GetAllInChildren<MeshRenderer>())
            body.Encapsulate(part->WorldBounds());
        ASSERT_FALSE(body.isEmpty);
        ++members;
        for (const float x : {body.min.x, body.max.x})
            for (const float z : {body.min.z, body.max.z}) {
                const float top = lens->Get<Camera>()->WorldToScreen({x, body.max.y, z}).y;
                EXPECT_LT(top, below) << AnchorOf(model) << ": the grade's foot at " << below << ", a head at " << top;
            }
    }
    EXPECT_EQ(members, 2);
}

// Items alone come in with the plain chime; a treasure among them would ring the rare one.
TEST_F(TreasureResultTest, ItemsWithoutATreasureComeInWithThePlainChime) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    result->RWD->TRS = {};
    Present(info, result);
    Do("wait 大成功\nsound menu_004");
    ASSERT_EQ(Shown()->Rewards().Count(), 1);
    EXPECT_EQ(Shown()->Rewards()[0]->BoxKind(), 1);
}

// Going again asks about a whole new expedition: the time a return at once would cut short is the target's full
// duration, not what was left of the one that came back.
TEST_F(TreasureResultTest, GoingAgainAsksAboutTheWholeDuration) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    info->LEFTTM = 0;
    info->INSWTH = {MakeRef(DfCntInfo{static_cast<int>(EWealthKind::eCALL), 600})};
    Present(info, result);
    Do("wait 大成功\ntap スキップ\nwait UI_Chara_LevelUP_Root\nseconds 3\ntap Frame/OK\nseconds 1\nwait もう一度行く");
    Do("tap もう一度行く\nwait 探索に出発しますか？\ntap 即帰還で出発\nseconds 1");
    const Handle<TreasureDialog> dialog = SceneObject::FindFirst<TreasureDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(info->LEFTTM, 1800);
    EXPECT_EQ(dialog->m_sRemainTime->text, "00:30");
}

// Skipped while the cards come in, every bar shows its final level and the level-up text of those that rose, the
// chests stand open, and the level-up screen still follows. Four go on the marks for four; nobody can pay for the
// departure, so there is no retry.
TEST_F(TreasureResultTest, ASkipShowsTheEndAtOnceAndTheLevelUpScreenStillFollows) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    info->DEPWTH = MakeRef(DfCntInfo{2, 1000000000});
    info->HFM->FRM.Add(MakeRef(FormationInfo{.NO = 4, .DF = 7}));
    info->HFM->FRM.Add(MakeRef(FormationInfo{.NO = 3, .DF = 5}));
    result->PT.Add(Gain(3, {20, 40, 100, 200, 0}, {20, 40, 150, 200, 0}));
    Present(info, result);
    Do("wait 大成功\ntap スキップ");
    ASSERT_TRUE(Shown() && Shown()->IsSkipped());
    const List<Handle<TreasureResultExpItem>> bars =
        Shown()->m_sExp->Object()->GetAllInChildren<TreasureResultExpItem>();
    ASSERT_EQ(bars.Count(), 3) << "the member without a result has no bar";
    EXPECT_EQ(bars[0]->LevelText(), "10");
    EXPECT_FALSE(bars[0]->IsLevelUpShown());
    EXPECT_EQ(bars[1]->LevelText(), "11");
    EXPECT_TRUE(bars[1]->IsLevelUpShown());
    EXPECT_EQ(bars[2]->LevelText(), "20");
    EXPECT_NEAR(bars[2]->Gauge(), 0.75f, 0.01f);
    for (const Handle<BattleResultItemIcon>& icon : Shown()->Rewards()) EXPECT_TRUE(icon->IsOpened());

    List<std::string> anchors;
    for (const Handle<GachaModel>& model : Shown()->Models()) anchors.Add(AnchorOf(model));
    EXPECT_EQ(anchors, (List<std::string>{"Four1", "Four2", "Four3", "Four4"}));

    Do("wait UI_Chara_LevelUP_Root\nseconds 3\ntap Frame/OK\nseconds 1\nwait 閉じる");
    EXPECT_FALSE(IsShown("もう一度行く"));
    Do("tap 閉じる\ngone TreasureResultObserver 10");
    EXPECT_EQ(m_finished, 1);
}

// Members that rose a level get their screens in the order of their places, whatever order the result lists them in.
TEST_F(TreasureResultTest, TheLevelUpScreensComeInTheOrderOfThePlaces) {
    Ref<HuntInfo> info;
    Ref<HuntResult> result;
    TwoMembers(info, result);
    ASSERT_EQ(result->PT[1]->NO, 1);
    result->PT[1] = Gain(1, {10, 30, 4100, 5000, 4000}, {11, 30, 5100, 6000, 5000});
    const auto nameOf = [](int df) {
        if (df == 1 || df == 2) return std::string(GameStateManager::Instance()->UserName());
        const Ref<MasterChara> row = MasterData::Chara->Load(df);
        return row ? std::string(row->NAME) : std::string();
    };
    Present(info, result);
    Do("wait 大成功\ntap スキップ");
    List<int> shown;
    for (int window = 0; window < 2; ++window) {
        Do("wait UI_Chara_LevelUP_Root\nseconds 3");
        const List<Handle<LevelUpManager>> windows = LevelUpWindows();
        ASSERT_EQ(windows.Count(), 1);
        for (const int df : {m_staying, m_rising})
            if (windows[0]->Object()->GetAllInChildren<Label>().Exists(
                    [&](const Handle<Label>& label) { return label->text == nameOf(df); }))
                shown.Add(df);
        Do("tap Frame/OK\nseconds 1");
    }
    EXPECT_EQ(shown, (List<int>{m_staying, m_rising}));
    Do("wait 閉じる\ntap 閉じる\ngone TreasureResultObserver 10");
}

// The expedition screen's character types its line out; paying for a return shows the paid part of the gems beside
// their free part, and a character's own wealth with that character's face.
TEST_F(TreasureResultTest, TheTalkerTypesItsLineAndThePaymentShowsWhatIsPaidWith) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose");
    const Handle<TreasureManager> screen = SceneObject::FindFirst<TreasureManager>();
    ASSERT_TRUE(screen && screen->m_sTypewriter);
    EXPECT_TRUE(screen->m_sTypewriter->IsRevealing());
    Do("seconds 5");
    EXPECT_FALSE(screen->m_sTypewriter->IsRevealing());
    EXPECT_FALSE(screen->m_sTalk->text.empty());

    const auto info = MakeRef<HuntInfo>();
    info->LEFTTM = 3600;
    info->INSWTH = {MakeRef(DfCntInfo{1, 300}), MakeRef(DfCntInfo{7, 600})};
    const Handle<TreasureDialog> dialog = TreasureDialog::Create();
    dialog->InitImmidiate(info, {});
    Do("seconds 1");
    ASSERT_EQ(dialog->m_vPrice.Count(), 2);
    const GameStateManager& state = *GameStateManager::Instance();
    dialog->OnSelectWealth(dialog->m_vPrice[0]);
    Do("seconds 1");
    EXPECT_EQ(dialog->m_sPayPrice->text, "12");
    EXPECT_TRUE(dialog->m_goPayComp->IsActive());
    EXPECT_EQ(dialog->m_sPayComp->text, Format::Number(state.GetWealthCompensation(1), "N0"));
    EXPECT_EQ(dialog->m_sPayHave->text, Format::Number(state.GetWealth(1) - state.GetWealthCompensation(1), "N0"));
    EXPECT_FALSE(dialog->m_txPayFace->Object()->IsActive());
    const auto payIcon = [&] {
        return dialog->m_txPayIcon->texture ? dialog->m_txPayIcon->texture->name : std::string();
    };
    Game().WaitUntil([&] { return payIcon() == "icon_item01_00001"; }, "the gem's icon");
    Do("seconds 1");
    Screenshot::Save("treasure_payment.png");
    dialog->OnPaymentCancel();
    Do("seconds 1");
    dialog->OnSelectWealth(dialog->m_vPrice[1]);
    Do("seconds 1");
    EXPECT_EQ(dialog->m_sPayPrice->text, "6");
    EXPECT_FALSE(dialog->m_goPayComp->IsActive());
    EXPECT_TRUE(dialog->m_txPayFace->Object()->IsActive()) << "リゼットの記章";
    Game().WaitUntil([&] { return payIcon() == "icon_item01_00006"; }, "the badge's icon");
    EXPECT_NE(dialog->m_sPayContent->text.find("リゼットの記章"), std::string::npos);
}

// The first visit of a player who has not had the screen's lesson opens it.
TEST_F(TreasureResultTest, TheFirstVisitOpensTheLesson) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Treasure, false);
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nwait "
       "仲間を探索に送ると、時間がたってから宝を持ち帰ります。");
}

// A party back from its expedition has the word over one away: one of its members tells of the return.
TEST_F(TreasureResultTest, AMemberOfAPartyBackTellsOfTheReturn) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1");
    const Handle<TreasureManager> screen = SceneObject::FindFirst<TreasureManager>();
    ASSERT_TRUE(screen);
    const auto entry = [](int no, int status, int member) {
        auto info = MakeRef(HuntInfo{.HUNTID = 1, .NAME = "星見の丘", .TM = 3600, .STS = status});
        info->HFM = MakeRef(HuntForm{no, {MakeRef(FormationInfo{.NO = 1, .DF = member})}});
        return info;
    };
    for (const bool backFirst : {true, false}) {
        const auto status = MakeRef<HuntStatus>();
        status->STS = backFirst ? List{entry(1, 2, 3), entry(2, 1, 2)} : List{entry(1, 1, 2), entry(2, 2, 3)};
        screen->Init(status);
        Do("seconds 1");
        EXPECT_EQ(std::string(screen->m_sTalkerName->text), GameUtil::GetCharacterName(3));
        EXPECT_EQ(std::string(screen->m_sTalk->text),
                  std::string(MasterData::Treasure->GetContent(
                      3, static_cast<int>(TreasureManager::ETreasureTalkKind::eDONE))));
    }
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

// The target list goes out behind a touch blocker, which goes with it.
TEST_F(TreasureResultTest, TheTargetListClosesBehindABlockerThatLeavesWithIt) {
    const Handle<TreasureTargetList> list = OpenTargetList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(CanTap("選ぶ"));
    list->OnClose();
    EXPECT_TRUE(list->IsBlocked());
    EXPECT_FALSE(CanTap("選ぶ")) << "no row is chosen on the way out";
    Do("seconds 1");
    EXPECT_FALSE(list->IsShown());
    EXPECT_FALSE(list->IsBlocked());
    EXPECT_TRUE(CanTap("0001/Free/Choose")) << "the screen behind takes touches again";
}

// A target's row lays its parts side by side: the button that lists the treasures lies beside the reward's picture,
// not on it, and the event's star beside the name.
TEST_F(TreasureResultTest, NoPartOfATargetsRowLiesOnAnother) {
    const Handle<TreasureTargetList> list = OpenTargetList();
    ASSERT_TRUE(list);
    int rows = 0;
    for (const Handle<TreasureTargetItem>& row : list->GetAllInChildren<TreasureTargetItem>()) {
        if (!row->Object()->IsActiveInHierarchy() || !row->Info()) continue;
        ++rows;
        std::vector<std::pair<std::string, Box>> parts;
        for (const char* part : {"Treasures", "Event", "Name", "TimeRoot", "Conditions/Row1/Text",
                                 "Conditions/Row2/Text", "Info", "Choose", "Running"}) {
            const Handle<SceneObject> shown = row->Object()->FindChild(part);
            ASSERT_TRUE(shown) << part;
            if (shown->IsActiveInHierarchy()) parts.emplace_back(part, BoxOf(*shown->Get<UiRect>()));
        }
        for (const Handle<ItemBar>& picture : row->Object()->FindChild("Feature")->GetAllInChildren<ItemBar>())
            parts.emplace_back("the reward's picture", BoxOf(*picture->Get<UiRect>()));
        ASSERT_GE(parts.size(), 7u) << row->Info()->NAME;
        // And the chest on the treasures' button is drawn as large as the sign on the button of the target's details.
        const Box chest = BoxOf(*row->Object()->FindChild("Treasures/Icon")->Get<UiRect>());
        const Box sign = BoxOf(*row->Object()->FindChild("Info/Icon")->Get<UiRect>());
        EXPECT_GE(chest.max.x - chest.min.x, 0.9f * (sign.max.x - sign.min.x)) << "the chest is drawn small";
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a].second.Overlaps(parts[b].second))
                    << row->Info()->NAME << ": " << parts[a].first << " on " << parts[b].first;
    }
    EXPECT_EQ(rows, 3);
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
    // Its cross closes it over the list it came from.
    Do("tap Features/Frame/Close\nseconds 1");
    EXPECT_FALSE(features->Object()->IsActiveInHierarchy());
    EXPECT_TRUE(list->IsActiveInHierarchy());
}

// Targets are listed free first, then under way, then finished; among equals an event's first, then by id. Only a free
// one can be chosen; the others wear the mark of being under way.
TEST_F(TreasureResultTest, TargetsComeFreeFirstThenUnderWayThenFinished) {
    const Handle<SceneObject> list =
        Resources::Instantiate("UI/UI_Treasure/TargetList", Game_UI_Common::Instance()->m_trCancelEnableRoot);
    const Handle<TreasureTargetList> targets = list->GetInChildren<TreasureTargetList>(Inactive::Include);
    ASSERT_TRUE(targets);
    const auto Target = [](int id, int state, int event = -1) {
        auto info = MakeRef(HuntInfo{.HUNTID = id, .NAME = fmt::format("探索{}", id), .TM = 3600, .STS = state});
        if (event >= 0) info->MRK = MakeRef(EventInfo{.EVE = event});
        info->RWD = MakeRef<HuntReward>();
        return info;
    };
    List<Ref<HuntInfo>> all{Target(5, 2), Target(4, 1), Target(3, 0), Target(2, 0, 1), Target(1, 0), Target(6, 1, 1)};
    targets->Init(all, 1, nullptr);
    Do("seconds 1");
    std::vector<int> order;
    for (const Handle<TreasureTargetItem>& row : targets->GetAllInChildren<TreasureTargetItem>())
        if (row->Object()->IsActiveInHierarchy() && row->Info()) {
            order.push_back(row->Info()->HUNTID);
            EXPECT_EQ(row->m_goDecideButton->IsActive(), row->Info()->STS == 0) << row->Info()->HUNTID;
            EXPECT_EQ(row->m_goRunning->IsActive(), row->Info()->STS != 0) << row->Info()->HUNTID;
        }
    EXPECT_THAT(order, testing::ElementsAre(2, 1, 3, 6, 4, 5));
}

// An item that a target may bring back in several qualities is listed once among its possible rewards, where it
// first appears.
TEST_F(TreasureResultTest, APossibleRewardIsListedOnceInTheOrderItFirstAppears) {
    const Handle<TreasurePreparation> prep = Resources::Instantiate<TreasurePreparation>(
        "UI/UI_Treasure/Preparation", Game_UI_Common::Instance()->m_trCancelEnableRoot);
    ASSERT_TRUE(prep && prep->m_sReward.sGrid);
    const int a = 10010001, b = 10020001, c = 10030001;
    const auto reward = MakeRef<HuntReward>();
    reward->TRS = {MakeRef(PresentItemInfo{.DF = c, .CNT = 1, .QTY = 50})};
    for (const auto [df, quality] : {std::pair{a, 10}, {b, 20}, {a, 30}, {c, 40}})
        reward->ITM.Add(MakeRef(PresentItemInfo{.DF = df, .CNT = 1, .QTY = quality}));
    prep->m_sReward.Init(reward);
    Do("frames 2");
    std::vector<std::pair<int, int>> shown;
    for (const Handle<ItemBar>& bar : prep->m_sReward.sGrid->Object()->GetAllInChildren<ItemBar>())
        if (bar->Object()->IsActiveInHierarchy()) shown.emplace_back(bar->ItemDF(), bar->ItemQuality());
    EXPECT_THAT(shown, testing::ElementsAre(std::pair{a, 10}, std::pair{b, 20}, std::pair{c, 40}));
}

// A formation away shows the faces of the places it has filled, each in its own place.
TEST_F(TreasureResultTest, AFormationAwayShowsAFaceInEachPlaceItFilled) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1");
    const Handle<TreasurePartyItem> slot =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePartyItem>();
    ASSERT_TRUE(slot);
    auto away = MakeRef(HuntInfo{.HUNTID = 1, .NAME = "星見の丘", .TM = 3600, .STS = 1, .LEFTTM = 600});
    away->HFM =
        MakeRef(HuntForm{1, {MakeRef(FormationInfo{.NO = 1, .DF = 2}), MakeRef(FormationInfo{.NO = 3, .DF = 3})}});
    slot->Init(away);
    const Handle<SceneObject> faces = slot->Object()->FindChild("Faces");
    ASSERT_TRUE(faces);
    const bool shown[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(faces->FindChild(fmt::format("Face{}", i + 1))->IsActive(), shown[i]) << "place " << i + 1;

    // Back and free again, as once its result is taken, the slot shows no face.
    slot->Init(MakeRef(HuntInfo{.STS = 0}));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(faces->FindChild(fmt::format("Face{}", i + 1))->IsActive()) << "place " << i + 1;
}

// The screen shows every formation away or back, then free ones up to three slots in all and never fewer than one,
// a new one numbered after the highest; it scrolls only with more than three.
TEST_F(TreasureResultTest, TheScreenShowsFormationsAwayThenFreeOnesUpToThree) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1");
    const Handle<TreasureManager> screen =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureManager>();
    ASSERT_TRUE(screen);
    const auto Slot = [](int fid, int state) {
        return MakeRef(HuntInfo{.HUNTID = fid,
                                .NAME = "星見の丘",
                                .TM = 3600,
                                .STS = state,
                                .LEFTTM = 600,
                                .HFM = MakeRef(HuntForm{fid, {MakeRef(FormationInfo{.NO = 1, .DF = 2})}})});
    };
    const struct {
        List<Ref<HuntInfo>> slots;
        std::vector<std::string> names;
        bool scrolls;
    } cases[] = {
        {{Slot(2, 0), Slot(1, 1), Slot(3, 2)}, {"0201", "0103", "0002"}, false},
        {{Slot(4, 2), Slot(2, 1), Slot(1, 1)}, {"0201", "0202", "0104", "0005"}, true},
        {{}, {"0001", "0002", "0003"}, false},
        {{Slot(5, 0), Slot(2, 1), Slot(3, 0), Slot(1, 1)}, {"0201", "0202", "0003"}, false},
    };
    for (const auto& c : cases) {
        screen->Init(MakeRef(HuntStatus{c.slots}));
        Do("seconds 1");
        std::vector<std::string> names;
        for (const Handle<TreasurePartyItem>& slot : screen->m_sList->GetAllInChildren<TreasurePartyItem>())
            if (slot->Object()->IsActive()) names.push_back(slot->Object()->Name());
        std::sort(names.begin(), names.end(), std::greater<>());
        std::vector<std::string> expected = c.names;
        std::sort(expected.begin(), expected.end(), std::greater<>());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(screen->m_sList->Scroll()->IsEnabled(), c.scrolls) << c.names.size() << " slots";
    }
}

}  // namespace
