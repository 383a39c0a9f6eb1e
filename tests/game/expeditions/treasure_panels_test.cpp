// The expedition screen's ticket counter and a target's detail panel, against a real sandbox: a new player at home.
#include "game/expeditions/treasure_panels.h"

#include <fmt/format.h>

#include "engine/base/message_pack.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "game/expeditions/treasure_manager.h"
#include "game/expeditions/treasure_result.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/battle/hunt.h"
#include "game/net/api/replies.h"
#include "game/ui/animation_controller.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"
#include "support/sounds_heard.h"
#include "support/wealth.h"

using namespace UiDriver;

namespace {

constexpr const char* kOpenTargets =
    "tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1\ntap 0001/Free/Choose\nwait 星見の丘\nseconds 1";

class TreasurePanelsTest : public RoadTest {
protected:
    TreasurePanelsTest() { GoHome(); }

    static Handle<TreasureTicket> Ticket() {
        return Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureTicket>();
    }
    static Handle<TreasureDetail> Detail() {
        return Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureDetail>(Inactive::Include);
    }
    // The texts of the rows that are shown, in order.
    static List<std::string> ShownRows(const List<Handle<Label>>& labels) {
        List<std::string> texts = List<std::string>::Empty();
        for (const Handle<Label>& label : labels)
            if (label->Object()->Parent()->IsActiveInHierarchy()) texts.Add(label->text);
        return texts;
    }
    // The next request whose path ends so gets a yes that carries `api` or nothing at all.
    template <class Reply>
    void AnswerWith(std::string path, decltype(Reply::API) api = {}) {
        Reply reply;
        reply.ERR = 0;
        reply.API = std::move(api);
        Proxy().Spoil(std::move(path), FaultProxy::Answer(MessagePack::Encode(reply)));
    }
};

// The event target asks five of a new player's twenty tickets to set out: the counter runs down to what the sandbox
// booked, tinted while it moves, and counts up with separators to an amount that a later reply brings.
TEST_F(TreasurePanelsTest, TheTicketCounterRunsToTheAmountTheSandboxBooked) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1");
    const Handle<TreasureTicket> ticket = Ticket();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->m_sTicket->text, "20");
    Game().WaitUntil([&] { return static_cast<bool>(ticket->m_txTicketIcon->texture); }, "the ticket's icon");
    EXPECT_EQ(ticket->m_txTicketIcon->texture->name, "icon_item01_00055");

    List<int> shown;
    List<bool> falling;
    const Color rest = ticket->m_sTicket->color;
    SetFrameWatch([&] {
        if (!ticket || (!shown.empty() && shown.back() == ticket->Shown())) return;
        shown.Add(ticket->Shown());
        falling.Add(ticket->m_sTicket->color != rest);
    });
    Do("tap 0001/Free/Choose\nwait 星見の丘\nseconds 1\ntap Rows/000/Choose\nwait おすすめ編成\nseconds 1\n"
       "tap おすすめ編成\nseconds 1\ntap Frame/Right/Decide\nwait 探索に出発しますか？\nseconds 1");
    Screenshot::Save("treasure_ticket_cost.png");
    Do("tap Departure/Decide\nwait 探索中\nseconds 1");
    SetFrameWatch(nullptr);
    Screenshot::Save("treasure_tickets.png");
    EXPECT_EQ(shown, (List<int>{20, 18, 17, 15}));
    EXPECT_EQ(falling, (List<bool>{false, true, true, false}));
    EXPECT_EQ(ticket->m_sTicket->text, "15");
    EXPECT_EQ(GameStateManager::Instance()->GetWealth(TreasureTicket::ciTICKET_ID), 15);

    HoldWealth(static_cast<EWealthKind>(TreasureTicket::ciTICKET_ID), 1234);
    Do("seconds 1");
    EXPECT_EQ(ticket->m_sTicket->text, "1,234");
    EXPECT_EQ(ticket->m_sTicket->color, rest);
}

// A target's details name it, mark an event, and list every condition by kind; the next target's details show its
// own rows only, with none left over from the first.
TEST_F(TreasurePanelsTest, TheDetailPanelNamesATargetAndEveryConditionItSets) {
    Do(kOpenTargets);
    const Handle<TreasureDetail> detail = Detail();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->Object()->IsActive());
    struct Case {
        const char* row;
        const char* name;
        bool event;
        List<std::string> required;
        List<std::string> bonus;
    };
    const Case cases[] = {
        {"Rows/000/Info", "星見の丘", true, {"合計Lv5以上の編成"}, {"リゼットの編成"}},
        {"Rows/002/Info",
         "かがみ湖の岸辺",
         false,
         {"Lv3以上のキャラを編成"},
         {"Lv5以上のオズウェルの編成", "2人以上のキャラを編成"}},
        {"Rows/001/Info", "学院裏の雑木林", false, {"1人以上のキャラを編成"}, {"Lv5以上のキャラを編成"}},
    };
    for (const Case& c : cases) {
        Do(std::string("tap ") + c.row + "\nwait Detail/Frame/Close\nseconds 1");
        EXPECT_EQ(detail->m_sName->text, c.name);
        EXPECT_EQ(detail->m_goEventMark->IsActive(), c.event) << c.name;
        EXPECT_EQ(ShownRows(detail->m_sCondition.asLabel), c.required) << c.name;
        EXPECT_EQ(ShownRows(detail->m_sBonus.asLabel), c.bonus) << c.name;
        for (const auto& checks : {detail->m_sCondition.agoCheck, detail->m_sBonus.agoCheck})
            for (const Handle<SceneObject>& check : checks)
                EXPECT_FALSE(check->IsActiveInHierarchy()) << c.name << ": no formation meets anything yet";
        Do("tap Detail/Frame/Close\ngone Detail/Frame/Close");
    }
    EXPECT_TRUE(CanTap("Rows/000/Choose")) << "the list takes touches again";

    // A condition that the formation meets, which the server marks with 1, shows its check.
    for (const Handle<TreasureTargetItem>& row :
         Game_UI_Common::Instance()->Object()->Root()->GetAllInChildren<TreasureTargetItem>())
        if (const Ref<HuntInfo>& info = row->Info(); info && info->HUNTID == detail->Info()->HUNTID)
            for (const Ref<JoinCondition>& condition : info->JCND)
                if (condition && condition->ESS == 0) condition->ACVBNS = 1;
    Do("tap Rows/001/Info\nwait Detail/Frame/Close\nseconds 1");
    ASSERT_EQ(ShownRows(detail->m_sBonus.asLabel), (List<std::string>{"Lv5以上のキャラを編成"}));
    EXPECT_TRUE(detail->m_sBonus.agoCheck[0]->IsActiveInHierarchy()) << "the met bonus";
    EXPECT_FALSE(detail->m_sCondition.agoCheck[0]->IsActiveInHierarchy()) << "the unmet requirement";
    Do("tap Detail/Frame/Close\ngone Detail/Frame/Close");

    // An empty entry that a server left among a target's conditions is passed over.
    List<HuntInfo*> spoilt;
    for (const Handle<TreasureTargetItem>& row :
         Game_UI_Common::Instance()->Object()->Root()->GetAllInChildren<TreasureTargetItem>())
        if (const Ref<HuntInfo>& info = row->Info(); info && !spoilt.Contains(info.Get())) {
            info->JCND.Insert(0, nullptr);
            spoilt.Add(info.Get());
        }
    ASSERT_FALSE(spoilt.empty());
    Do("tap Rows/001/Info\nwait Detail/Frame/Close\nseconds 1");
    EXPECT_EQ(ShownRows(detail->m_sCondition.asLabel), cases[2].required);
    EXPECT_EQ(ShownRows(detail->m_sBonus.asLabel), cases[2].bonus);
    Do("tap Detail/Frame/Close\ngone Detail/Frame/Close\ntap Rows/001/Choose\nwait おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>();
    ASSERT_TRUE(prep);
    EXPECT_EQ(ShownRows(prep->m_sCondition.asLabel), cases[2].required);
    EXPECT_EQ(ShownRows(prep->m_sBonus.asLabel), cases[2].bonus);
}

// The chances come in after the preparation panel opens and go out as it closes, for a new formation and for an
// expedition under way alike; the latter's party cannot be edited, though its button stays in its place.
TEST_F(TreasurePanelsTest, ThePreparationBringsItsChancesInAndOutAndLocksTheEditorInDetails) {
    Do(kOpenTargets);
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep && prep->m_sRateAnim);
    const Handle<Panel> rate = prep->m_sRateAnim->Object()->Get<Panel>();
    ASSERT_TRUE(rate);
    const auto opens = [&](const char* how) {
        Do(how);
        EXPECT_LT(rate->alpha, 0.5f) << "the chances come in after the panel";
        Do("seconds 1");
        EXPECT_EQ(rate->alpha, 1.0f);
    };
    opens("tap Rows/001/Choose\nwait おすすめ編成");
    EXPECT_TRUE(prep->m_sPartyEditoButton->Object()->IsActive());
    EXPECT_TRUE(prep->m_sPartyEditoButton->interactable);
    Do("back\nframes 3");
    EXPECT_TRUE(prep->m_sRateAnim->IsOutAnimationPlay());
    EXPECT_FALSE(CanTap("おすすめ編成")) << "nothing is taken while it goes out";
    Do("gone おすすめ編成");

    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1\ntap Frame/Right/Decide\n"
       "wait 探索に出発しますか？\ntap Departure/Decide\nwait 探索中\nseconds 1");
    opens("tap 詳細\nwait 棄権する");
    EXPECT_TRUE(prep->m_sPartyEditoButton->Object()->IsActive());
    EXPECT_FALSE(prep->m_sPartyEditoButton->interactable);
}

// The chance bars of a panel that opens stand at once where its chances put them, over what the last one showed; a
// new formation on the open panel fills them on the way there.
TEST_F(TreasurePanelsTest, TheChanceBarsStandAtOnceAsThePanelOpensAndFillAsTheFormationChanges) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    const Handle<TreasureSuccessRate> chances = prep->m_sSuccessRate;
    const auto withChances = [&](int low, int high) {
        auto info = MakeRef(*prep->Info());
        info->HRT = {MakeRef(HuntRate{1, low}), MakeRef(HuntRate{2, high})};
        return info;
    };
    const auto bar = [&](int i) { return chances->m_asGraphs[i]->Value(); };
    // A panel opened to send a formation starts from nobody, so it shows no chances, even from a record with some.
    prep->Init(prep->Info()->HFM->FID, withChances(1, 3), {});
    for (int i = 0; i < chances->m_asGraphs.Count(); ++i) EXPECT_FLOAT_EQ(bar(i), 0.0f) << "grade " << i + 1;
    // The bars stack the grades' shares: a quarter for grade 1, the rest for grade 2, none for grade 3.
    prep->InitDetail(withChances(1, 3), {});
    EXPECT_FLOAT_EQ(bar(0), 0.25f);
    EXPECT_FLOAT_EQ(bar(1), 1.0f);
    EXPECT_FLOAT_EQ(bar(2), 0.0f);
    Do("seconds 1");
    prep->InitDetail(withChances(3, 1), {});
    EXPECT_FLOAT_EQ(bar(0), 0.75f);
    prep->UpdateInfo(withChances(1, 3));
    EXPECT_FLOAT_EQ(bar(0), 0.75f);
    Do("frames 2");
    EXPECT_LT(bar(0), 0.75f);
    EXPECT_GT(bar(0), 0.25f);
    Do("seconds 1");
    EXPECT_FLOAT_EQ(bar(0), 0.25f);
}

// The departure cost is paid in the currency the target names, so only what the player holds of that one counts: as
// much as the price is enough, one less is not, and a plenty of another currency pays nothing.
TEST_F(TreasurePanelsTest, TheCostCountsOnlyTheCurrencyItNames) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    const Ref<HuntInfo> info = prep->Info();
    ASSERT_TRUE(info->IsReady()) << "the recommended formation meets every condition";
    const Color enough = prep->m_sCost->color;
    const Color red{1, 0, 0, 1};
    ASSERT_NE(enough, red);

    constexpr int kTicket = TreasureTicket::ciTICKET_ID;
    constexpr int kEther = static_cast<int>(EWealthKind::eETHER);
    struct Case {
        int kind, price, tickets, ether;
        const char* shown;
        bool payable;
    };
    for (const Case& c : {
             Case{kTicket, 20, 20, 5000, "20", true},
             Case{kTicket, 21, 20, 5000, "21", false},
             Case{kEther, 1000, 20, 1000, "1,000", true},
             Case{kEther, 1001, 5000, 1000, "1,001", false},
             Case{kTicket, 1200, 1234, 0, "1,200", true},
         }) {
        HoldWealth(static_cast<EWealthKind>(kTicket), c.tickets);
        HoldWealth(EWealthKind::eETHER, c.ether);
        info->DEPWTH = MakeRef(DfCntInfo{.DF = c.kind, .CNT = c.price});
        prep->UpdateInfo(info);
        const std::string what = fmt::format("{} of kind {}", c.price, c.kind);
        EXPECT_EQ(prep->m_sCost->text, c.shown) << what;
        EXPECT_EQ(prep->m_sCost->color, c.payable ? enough : red) << what;
        EXPECT_EQ(prep->m_sDecideButton->interactable, c.payable) << what;
    }
}

// With the cost in hand, the start still waits for every required condition that the party meets; a bonus left
// unmet holds nothing back. A recommendation that finds nobody says so.
TEST_F(TreasurePanelsTest, TheStartWaitsForEveryRequirementAndAnEmptyRecommendationSaysSo) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    const Ref<HuntInfo> info = prep->Info();
    HoldWealth(static_cast<EWealthKind>(TreasureTicket::ciTICKET_ID), 5000);
    HoldWealth(EWealthKind::eETHER, 50000);
    const auto cond = [](int essential, int met) {
        return MakeRef(JoinCondition{.ESS = essential, .TYPE = eConditionType::CharaCnt, .VALS = {1}, .ACVBNS = met});
    };
    struct Case {
        List<Ref<JoinCondition>> conditions;
        bool startable;
    };
    const Case cases[] = {
        {{}, true},
        {{cond(1, 1)}, true},
        {{cond(1, 1), cond(1, 0)}, false},
        {{cond(0, 0), cond(1, 2)}, true},
        {{cond(1, 0), cond(0, 1)}, false},
        // More bonuses than the panel has rows, which show the first ones.
        {{cond(0, 1), cond(0, 0), cond(0, 1), cond(1, 1)}, true},
    };
    for (int i = 0; i < std::ssize(cases); ++i) {
        info->JCND = cases[i].conditions;
        prep->UpdateInfo(info);
        EXPECT_EQ(prep->m_sDecideButton->interactable, cases[i].startable) << "case " << i;
    }
    const List<Handle<SceneObject>>& checks = prep->m_sBonus.agoCheck;
    ASSERT_EQ(checks.Count(), 2);
    EXPECT_TRUE(checks[0]->IsActive());
    EXPECT_FALSE(checks[1]->IsActive());

    const Ref<HuntInfo> nobody = MakeRef(*info);
    nobody->HFM = MakeRef(HuntForm{.FID = info->HFM->FID, .FRM = List<Ref<FormationInfo>>::Empty()});
    AnswerWith<HuntRecommendResponse>("hunt/Recommend", MakeRef(HuntRecommend{nobody}));
    Do("tap おすすめ編成\nwait 設定できるキャラクターがいませんでした\nseconds 1\ntap OK");
}

// A yes that leaves out the target, its formation or the result is a failed exchange: the preparation keeps the
// formation it shows and stays open, and the next tap works.
TEST_F(TreasurePanelsTest, ThePreparationTakesAReplyWithoutItsRecordAsFailed) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    const Ref<HuntInfo> shown = prep->Info();
    ASSERT_TRUE(shown->HFM && !shown->HFM->FRM.empty());
    const int members = shown->HFM->FRM.Count();
    const Ref<HuntInfo> formless = MakeRef(*shown);
    formless->HFM = nullptr;

    for (const Ref<HuntRecommend>& api : {MakeRef<HuntRecommend>(), MakeRef(HuntRecommend{formless})}) {
        const int asked = Requests("hunt/Recommend");
        AnswerWith<HuntRecommendResponse>("hunt/Recommend", api);
        Do("tap おすすめ編成\nseconds 1");
        EXPECT_EQ(Requests("hunt/Recommend"), asked + 1);
        EXPECT_EQ(prep->Info(), shown);
        EXPECT_EQ(prep->Info()->HFM->FRM.Count(), members);
        EXPECT_FALSE(IsShown("設定できるキャラクターがいませんでした"));
    }

    // A record without a formation, as the party editor may hand back, still departs as the slot it was opened for.
    prep->UpdateInfo(formless);
    Refuse("hunt/Start", "出発できません");
    prep->OnDecideResult(true, eHuntReturnType::TimeElapsed, 0);
    Do("wait 出発できません\nseconds 1\ntap OK\ngone 出発できません");
    EXPECT_EQ(Requests("hunt/Start"), 1);
    EXPECT_TRUE(prep->IsShown());

    prep->UpdateInfo(shown);
    AnswerWith<HuntStartResponse>("hunt/Start");
    Do("seconds 1\ntap Frame/Right/Decide\nwait 探索に出発しますか？\nseconds 1\ntap Departure/Decide\nseconds 2");
    EXPECT_EQ(Requests("hunt/Start"), 2);
    EXPECT_TRUE(prep->IsShown()) << "a departure that the reply does not confirm keeps the panel";
    Do("tap Frame/Right/Decide\nwait 探索に出発しますか？\nseconds 1\ntap Departure/Decide\nwait 探索中\nseconds 1");

    Do("tap 詳細\nwait 棄権する\nseconds 1");
    AnswerWith<HuntResultResponse>("hunt/Result");
    prep->OnImmidiateConfirmResult(true, eHuntReturnType::Immediate, 1);
    Do("seconds 2");
    EXPECT_EQ(Requests("hunt/Result"), 1);
    EXPECT_TRUE(prep->IsShown()) << "no result to present";
    EXPECT_TRUE(CanTap("棄権する"));
}

// Leaving the preparation sounds its close.
TEST_F(TreasurePanelsTest, LeavingThePreparationSoundsItsClose) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    EXPECT_TRUE(HeardAfter([&] { prep->OnBack(); }).contains("system_003"));
}

// Asking for a recommendation sounds its switch.
TEST_F(TreasurePanelsTest, ARecommendationSoundsItsSwitch) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1");
    EXPECT_TRUE(HeardAfter([] { Tap("おすすめ編成"); }).contains("system_001"));
}

// A departure paid to come back at once goes straight to what the party brought home.
TEST_F(TreasurePanelsTest, ADepartureThatReturnsAtOncePresentsItsResult) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>(Inactive::Include);
    ASSERT_TRUE(prep);
    const int wealth = prep->Info()->INSWTH.front()->DF;
    prep->OnDecideResult(true, eHuntReturnType::Immediate, wealth);
    Game().WaitUntil([] { return static_cast<bool>(SceneObject::FindFirst<TreasureResultObserver>()); },
                     "the expedition's result", 5);
    EXPECT_EQ(Requests("hunt/Start"), 1);
}

// A refused result of an expedition under way shows the server's message and presents no result.
TEST_F(TreasurePanelsTest, ARefusedResultPresentsNothing) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    Do("tap Frame/Right/Decide\nwait 探索に出発しますか？\nseconds 1\ntap Departure/Decide\nwait 探索中\nseconds 1");
    const Handle<TreasureManager> manager =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureManager>();
    ASSERT_TRUE(manager);
    const Handle<TreasurePartyItem> away =
        manager->Object()->GetAllInChildren<TreasurePartyItem>(Inactive::Include).Find([](const auto& slot) {
            return slot->Info() && slot->Info()->HFM;
        });
    ASSERT_TRUE(away);
    Refuse("hunt/Result", "結果を受け取れません");
    manager->OnResult(away);
    Do("wait 結果を受け取れません\nseconds 1");
    EXPECT_EQ(Requests("hunt/Result"), 1);
    EXPECT_FALSE(SceneObject::FindFirst<TreasureResultObserver>());
    Do("tap OK\ngone 結果を受け取れません\nseconds 1");
    EXPECT_FALSE(SceneObject::FindFirst<TreasureResultObserver>());
}

// A fresh status that comes without its record leaves the screen open rather than failing.
TEST_F(TreasurePanelsTest, AFreshStatusWithoutItsRecordLeavesTheScreenOpen) {
    Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1");
    const Handle<TreasureManager> manager =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureManager>();
    ASSERT_TRUE(manager);
    AnswerWith<HuntStatusResponse>("hunt/Status");
    manager->ResetInfo();
    Do("seconds 1");
    EXPECT_TRUE(manager && manager->Object()->IsActiveInHierarchy());
}

// Turning the return at once down asks the server for nothing; taking it asks for the result once.
TEST_F(TreasurePanelsTest, AReturnAtOnceTurnedDownAsksForNoResult) {
    Do(kOpenTargets);
    Do("tap Rows/001/Choose\nwait おすすめ編成\nseconds 1\ntap おすすめ編成\nseconds 1");
    Do("tap Frame/Right/Decide\nwait 探索に出発しますか？\nseconds 1\ntap Departure/Decide\nwait 探索中\nseconds 1");
    const Handle<TreasureManager> manager =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasureManager>();
    ASSERT_TRUE(manager);
    const Handle<TreasurePartyItem> away =
        manager->Object()->GetAllInChildren<TreasurePartyItem>(Inactive::Include).Find([](const auto& slot) {
            return slot->Info() && slot->Info()->HFM;
        });
    ASSERT_TRUE(away);
    const int wealth = static_cast<int>(EWealthKind::eETHER);
    manager->OnImmidiate(away);
    manager->OnImmidiateConfirmResult(false, eHuntReturnType::Immediate, wealth);
    Do("seconds 1");
    EXPECT_EQ(Requests("hunt/Result"), 0);
    manager->OnImmidiate(away);
    manager->OnImmidiateConfirmResult(true, eHuntReturnType::Immediate, wealth);
    Do("seconds 1");
    EXPECT_EQ(Requests("hunt/Result"), 1);
}

// A refusal of the screen's requests shows the server's message over the screen as it was: the status asked for by
// the menu opens no screen and leaves the menu open, the targets asked for by a free slot open no list, a refused
// recommendation keeps the formation.
TEST_F(TreasurePanelsTest, ARefusedRequestShowsTheServersMessageAndChangesNothing) {
    Refuse("hunt/Status", "探索の状況を取得できません");
    Do("tap メニュー\ntap 探索\nwait 探索の状況を取得できません\nseconds 1");
    EXPECT_FALSE(IsShown("0001/Free/Choose"));
    Do("tap OK\ngone 探索の状況を取得できません");

    Do("tap 探索\nwait 0001/Free/Choose\nseconds 1");
    Refuse("hunt/Summary", "行き先を取得できません");
    Do("tap 0001/Free/Choose\nwait 行き先を取得できません\nseconds 1");
    EXPECT_FALSE(IsShown("星見の丘"));
    Do("tap OK\ngone 行き先を取得できません\ntap 0001/Free/Choose\nwait 星見の丘\nseconds 1");

    Do("tap Rows/000/Choose\nwait おすすめ編成\nseconds 1");
    const Handle<TreasurePreparation> prep =
        Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePreparation>();
    ASSERT_TRUE(prep);
    const Ref<HuntInfo> shown = prep->Info();
    Refuse("hunt/Recommend", "おすすめできません");
    Do("tap おすすめ編成\nwait おすすめできません\nseconds 1");
    EXPECT_EQ(prep->Info(), shown);
    Do("tap OK\ngone おすすめできません");
    EXPECT_TRUE(CanTap("おすすめ編成"));
}

// The departure confirmation answers its opener at once and goes out behind a blocker that takes no second answer;
// from its return at once it comes back when that is turned down, and a payment is reported once it has gone out.
TEST_F(TreasurePanelsTest, TheDialogAnswersOnceAndItsPartsComeAndGoByTheirMotions) {
    const auto info = MakeRef<HuntInfo>();
    info->LEFTTM = info->TM = 1800;
    info->DEPWTH = MakeRef(DfCntInfo{2, 300});
    info->INSWTH = {MakeRef(DfCntInfo{1, 300})};
    List<std::string> reports = List<std::string>::Empty();
    const TreasureDialog::ConfirmResult report{Unowned([&reports](bool decide, eHuntReturnType result, int kind) {
        reports.Add(fmt::format("{} {} {}", decide, static_cast<int>(result), kind));
    })};
    const auto shown = [](const Handle<SceneObject>& part) { return part->IsActive(); };

    Handle<TreasureDialog> dialog = TreasureDialog::Create();
    dialog->InitDepartureConfirm(info, report);
    Do("seconds 1");
    dialog->OnDecide();
    EXPECT_EQ(reports, (List<std::string>{"true 0 0"})) << "before the motion ends";
    EXPECT_TRUE(dialog && dialog->IsClosing());
    TryTap("Departure/Cancel");
    dialog->OnDecide();
    Do("seconds 1");
    EXPECT_FALSE(dialog) << "gone once out";
    EXPECT_EQ(reports.Count(), 1) << "no second answer while it went";

    dialog = TreasureDialog::Create();
    dialog->InitDepartureConfirm(info, report);
    Do("seconds 1");
    dialog->OnImmidiate();
    EXPECT_TRUE(shown(dialog->m_sDepartureConfirm)) << "it goes out before the prices come";
    Do("seconds 1");
    EXPECT_FALSE(shown(dialog->m_sDepartureConfirm));
    EXPECT_TRUE(shown(dialog->m_sImmidiate));
    EXPECT_TRUE(CanTap("Immidiate/Cancel"));
    dialog->OnImmidiateCancel();
    Do("seconds 1");
    EXPECT_TRUE(shown(dialog->m_sDepartureConfirm));
    EXPECT_FALSE(shown(dialog->m_sImmidiate));
    EXPECT_TRUE(CanTap("Departure/Decide"));
    dialog->OnImmidiate();
    Do("seconds 1");
    dialog->OnSelectWealth(dialog->m_vPrice[0]);
    Do("sound system_003\nseconds 1");  // the choice of prices closes
    EXPECT_TRUE(shown(dialog->m_sPaymentConfirm));
    EXPECT_EQ(dialog->m_sPayPrice->text, "6");
    EXPECT_EQ(dialog->m_sPayHaveName->text, "無償") << "of the gems the confirmation shows only the free part";
    dialog->OnPaymentDecide();
    EXPECT_EQ(reports.Count(), 1) << "the payment is reported once its window has gone out";
    Do("seconds 1");
    EXPECT_EQ(reports.back(), "true 1 1");
    EXPECT_FALSE(dialog);

    // Opened for an expedition under way, turning the return at once down closes the dialog, with no departure
    // behind it.
    dialog = TreasureDialog::Create();
    dialog->InitImmidiate(info, report);
    Do("seconds 1");
    dialog->OnImmidiateCancel();
    Do("seconds 1");
    EXPECT_FALSE(dialog);
}

// A return at once can be paid with exactly its price, and is refused one unit short, its price in red: 3,600 seconds
// at 300 a unit cost 12, and 3,601 seconds cost 13.
TEST_F(TreasurePanelsTest, AReturnAtOnceIsPayableWithExactlyItsPrice) {
    const auto info = MakeRef<HuntInfo>();
    info->INSWTH = {MakeRef(DfCntInfo{static_cast<int>(EWealthKind::eETHER), 300})};
    struct Case {
        int left, held;
        const char* price;
        bool payable;
    };
    for (const Case& c : {Case{3600, 12, "12", true}, Case{3600, 11, "12", false}, Case{3601, 12, "13", false},
                          Case{3601, 13, "13", true}}) {
        info->LEFTTM = info->TM = c.left;
        HoldWealth(EWealthKind::eETHER, c.held);
        const Handle<TreasureDialog> dialog = TreasureDialog::Create();
        dialog->InitImmidiate(info, {});
        const Handle<TreasureDialogPriceItem> row = dialog->m_vPrice[0];
        EXPECT_TRUE(row->Object()->IsActiveInHierarchy()) << "each price the server names is shown";
        EXPECT_EQ(std::string(row->m_sNum->text), c.price) << c.left << " s, " << c.held << " held";
        EXPECT_EQ(row->m_sButton->interactable, c.payable) << c.left << " s, " << c.held << " held";
        // The price is red when what is held falls short of it, and only then.
        EXPECT_EQ(row->m_sNum->color == Color::FromRgb(0xff0000), !c.payable) << c.left << " s, " << c.held << " held";
        Destroy(dialog->Object());
        Do("seconds 0.1");
    }

    // The paid currency is shown as its paid part and the free rest of what is held.
    HoldWealth(EWealthKind::eCALL, 1500, 400);
    const Handle<TreasureDialog> dialog = TreasureDialog::Create();
    dialog->InitImmidiate(info, {});
    EXPECT_EQ(std::string(dialog->m_sWealthCompensation->text), "400");
    EXPECT_EQ(std::string(dialog->m_sWealthFree->text), "1,100");
}

}  // namespace
