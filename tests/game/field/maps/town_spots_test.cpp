// The townspeople of a town's picture and the quests they serve: a talk quest under way puts its character at the spot
// that the quest names, and the town is rebuilt only when what the townspeople show must change; the talk that a tapped
// townsperson starts.
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_quest.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_chara_variants.h"
#include "game/items/picker/item_select_window.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_select_window.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/talk/game_town_map_talk.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"

namespace {

constexpr int kBridgeTalk = 9001;      // at the bridge of town 1, with character 4
constexpr int kOtherTown = 9002;       // at spot 5 of town 2
constexpr int kHunt = 9003;            // no talk
constexpr int kShopkeeperTalk = 9004;  // at the shopkeeper's spot, with character 6

Ref<QuestDetail> Quest(int df, EQuestSTT state, int step = 0) {
    auto quest = MakeRef<QuestDetail>();
    quest->DF = df;
    quest->STT = static_cast<int>(state);
    quest->STP = step;
    return quest;
}

class TownSpots : public GameTest {
protected:
    TownSpots() {
        SetTable(MasterData::Quest, R"([
            {DF: 9001, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 5, CHA_ID: 4, ADV: bridge_01}]},
            {DF: 9002, TYPE: TalkItem, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 2, POS: 5, CHA_ID: 4}]},
            {DF: 9003, TYPE: Subjugation, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 5, CHA_ID: 4}]},
            {DF: 9004, TYPE: TalkDelivery, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 1, CHA_ID: 6}]}])");
        Game_TownMap_Manager::SetTownId(1);
        m_town = SceneObject::Create("Town")->Add<Game_TownMap_Manager>();
        m_spots = SceneObject::Create("Spots", m_town->Object());
        m_bridge = Spot("Bridge", 5, -1, "");
        m_shopkeeper = Spot("Shopkeeper", 1, 5, "village_01");
    }
    ~TownSpots() override { Game_TownMap_Manager::SetTownId(Game_TownMap_Manager::m_townMapId_None); }

    Handle<Game_PaperMap_SpotData> Spot(const char* name, int id, int npc, const char* talk) {
        const Handle<Game_PaperMap_SpotData> spot = SceneObject::Create(name, m_spots)->Add<Game_PaperMap_SpotData>();
        spot->m_linkSpotId = id;
        spot->m_spotKind = Town::eSpot::NPC;
        spot->m_NpcId = npc;
        spot->m_advName = talk;
        return spot;
    }

    Handle<Game_TownMap_Manager> m_town;
    Handle<SceneObject> m_spots;
    Handle<Game_PaperMap_SpotData> m_bridge;
    Handle<Game_PaperMap_SpotData> m_shopkeeper;
    List<Ref<QuestDetail>> m_log = List<Ref<QuestDetail>>::Empty();
};

TEST_F(TownSpots, AQuestUnderWayPutsItsCharacterAtItsSpotOfThisTownOnly) {
    m_town->MakeSpot(m_spots, {Quest(kBridgeTalk, EQuestSTT::Ordering), Quest(kOtherTown, EQuestSTT::Ordering),
                               Quest(kHunt, EQuestSTT::Ordering), Quest(kShopkeeperTalk, EQuestSTT::Orderable)});
    EXPECT_EQ(m_bridge->GetQuestDFList(), (List<int>{kBridgeTalk}));
    EXPECT_TRUE(m_bridge->IsDisp());
    EXPECT_EQ(m_bridge->NowNpcId(), 4) << "the quest's character stands at the bridge";
    EXPECT_EQ(m_bridge->GetTalkFile(false, kBridgeTalk), "bridge_01");
    EXPECT_EQ(m_bridge->GetTalkFile(false, kOtherTown), "") << "a quest not served here has no talk here";
    // A quest on offer but not taken puts nobody anywhere.
    EXPECT_TRUE(m_shopkeeper->GetQuestDFList().empty());
    EXPECT_EQ(m_shopkeeper->NowNpcId(), 5);
    EXPECT_EQ(m_shopkeeper->GetTalkFile(true, 0), "village_01");
}

TEST_F(TownSpots, ASpotWithoutTalkOrQuestShowsNobody) {
    m_town->MakeSpot(m_spots, List<Ref<QuestDetail>>::Empty());
    EXPECT_FALSE(m_bridge->IsDisp());
    EXPECT_TRUE(m_shopkeeper->IsDisp());
}

// Which changes of the quest list rebuild the townspeople, from what was seen at the last check.
TEST_F(TownSpots, OnlyChangesThatTheTownspeopleShowRebuildThem) {
    struct Case {
        const char* what;
        List<Ref<QuestDetail>> before;
        List<Ref<QuestDetail>> after;
        bool rebuilt;
    };
    const Case cases[] = {
        {"nothing changed",
         {Quest(kBridgeTalk, EQuestSTT::Ordering)},
         {Quest(kBridgeTalk, EQuestSTT::Ordering)},
         false},
        {"taken", {Quest(kBridgeTalk, EQuestSTT::Orderable)}, {Quest(kBridgeTalk, EQuestSTT::Ordering)}, true},
        {"done", {Quest(kBridgeTalk, EQuestSTT::Ordering, 2)}, {Quest(kBridgeTalk, EQuestSTT::Acheive, 3)}, true},
        {"delivered and gone", {Quest(kBridgeTalk, EQuestSTT::Ordering)}, {}, true},
        {"offered at last",
         {Quest(kBridgeTalk, EQuestSTT::Impossible)},
         {Quest(kBridgeTalk, EQuestSTT::Orderable)},
         false},
        {"new here", {}, {Quest(kShopkeeperTalk, EQuestSTT::Orderable)}, true},
        {"another town's", {}, {Quest(kOtherTown, EQuestSTT::Ordering)}, false},
        {"no talk", {}, {Quest(kHunt, EQuestSTT::Ordering)}, false},
    };
    for (const Case& c : cases) {
        m_town->MakeSpot(m_spots, c.before);
        List<Ref<QuestDetail>> log = c.before;
        m_town->MakeSpot(m_spots, c.after);
        // MakeSpot ran the check already; the list it keeps is the one given, so the log now is a copy of it.
        List<Ref<QuestDetail>> seen = c.before;
        EXPECT_EQ(m_town->UpdateQuest(c.after, seen), c.rebuilt) << c.what;
        EXPECT_EQ(seen.Count(), c.after.Count()) << c.what;
        EXPECT_FALSE(m_town->UpdateQuest(c.after, seen)) << c.what << ": a second check finds nothing new";
    }
}

// A townsperson of no character stands nowhere, though its talk keeps the spot shown.
TEST_F(TownSpots, ASpotOfNoCharacterBuildsNoFigure) {
    const Handle<Game_PaperMap_SpotData> nobody = Spot("Nobody", 8, 0, "village_02");
    const Handle<Game_PaperMap_SpotData> somebody = Spot("Somebody", 9, 5, "village_02");
    m_town->MakeSpot(m_spots, List<Ref<QuestDetail>>::Empty());
    EXPECT_TRUE(nobody->IsDisp());
    EXPECT_FALSE(nobody->GetNPC());
    ASSERT_TRUE(somebody->GetNPC()) << "a character of its own is built";
    EXPECT_EQ(somebody->GetNPC()->Object()->LocalScale(), Vec3(140));
}

// The button of a townsperson hangs a quarter of a unit over the figure's head once the figure stands.
TEST_F(TownSpots, AFiguresButtonHangsOverItsHead) {
    const Handle<Game_PaperMap_SpotData> somebody = Spot("Somebody", 9, 5, "village_02");
    somebody->Object()->SetPosition(Vec3(2, 0, 0));
    const Handle<SceneObject> button = SceneObject::Create("SomebodyButton", m_spots);
    button->Add<TownButton>();
    somebody->m_button = button;
    m_town->MakeSpot(m_spots, List<Ref<QuestDetail>>::Empty());
    ASSERT_TRUE(StepUntil([&] { return somebody->GetNPC() && somebody->GetNPC()->IsLoaded(); }, 120));
    Step(2);
    // Without its head node (no model content here) the figure's own place stands for the head.
    const Handle<SceneObject> head = somebody->GetNPC()->GetNode_Head();
    const Vec3 expected = (head ? head : somebody->GetNPC()->Object())->Position() + Vec3(0, 0.25f, 0);
    EXPECT_LT(glm::distance(button->Position(), expected), 1e-4f);
    EXPECT_EQ(button->Get<TownButton>()->m_iSpotId, 9);
}

// The quest mark of a spot's button shows for a townsperson's quest that the tables know, and for nothing else.
TEST_F(TownSpots, TheQuestMarkShowsOnlyForAKnownQuestOfATownsperson) {
    const Handle<TownButton> button = SceneObject::Create("Button")->Add<TownButton>();
    button->m_goQuestMarkRoot = SceneObject::Create("Mark", button->Object());
    struct Case {
        Town::eSpot kind;
        int quest;
        bool marked;
    };
    for (const Case& c : {Case{Town::eSpot::NPC, kBridgeTalk, true}, Case{Town::eSpot::NPC, 9999, false},
                          Case{Town::eSpot::NPC, 0, false}, Case{Town::eSpot::Shop, kBridgeTalk, false}}) {
        button->SetData(Vec3(1, 2, 0), 5, c.kind, c.quest);
        EXPECT_EQ(button->m_goQuestMarkRoot->IsActive(), c.marked) << static_cast<int>(c.kind) << " " << c.quest;
        EXPECT_EQ(button->m_iSpotId, 5);
        EXPECT_EQ(button->Object()->Position(), Vec3(1, 2, 0));
    }
}

// A tapped townsperson's talk, up to the point where it would ask the server.
class TownTalk : public TownSpots {
protected:
    Handle<Game_TownMap_Talk> Talk(Handle<Game_PaperMap_SpotData> spot) {
        const Handle<Game_TownMap_Talk> talk = m_town->Object()->Add<Game_TownMap_Talk>();
        talk->Init(m_town, spot, SceneObject::Find("SystemUI"));
        return talk;
    }
};

TEST_F(TownTalk, OneQuestWithoutItsRowAndASpotWithoutAFileEndWithNothingPlayed) {
    m_bridge->AddQuest(9999, 4);
    const Handle<Game_TownMap_Talk> unknown = Talk(m_bridge);
    ASSERT_TRUE(StepUntil([&] { return unknown->IsEnd(); }, 5));
    EXPECT_FALSE(SceneObject::FindFirst<QuestSelectWindow>()) << "one quest asks nothing";

    const Handle<Game_PaperMap_SpotData> silent = Spot("Silent", 7, 8, "");
    const Handle<Game_TownMap_Talk> talk = Talk(silent);
    ASSERT_TRUE(StepUntil([&] { return talk->IsEnd(); }, 5));
    EXPECT_TRUE(ADVManager::Instance()->IsEnd()) << "no scenario was started";
}

TEST_F(TownTalk, TwoQuestsAskWhichAndAChoiceLeftUndecidedEndsTheTalk) {
    m_bridge->AddQuest(kBridgeTalk, 4);
    m_bridge->AddQuest(kShopkeeperTalk, 4);
    const Handle<Game_TownMap_Talk> talk = Talk(m_bridge);
    ASSERT_TRUE(StepUntil([&] { return talk->Step() == Game_TownMap_Talk::eTalkStep::SelectQuest_Wait; }, 5));
    const Handle<QuestSelectWindow> window = SceneObject::FindFirst<QuestSelectWindow>();
    ASSERT_TRUE(window);
    window->OnClose();
    ASSERT_TRUE(StepUntil([&] { return talk->IsEnd(); }, 120));
    EXPECT_TRUE(ADVManager::Instance()->IsEnd()) << "nothing was played";
}

// The talk's exchanges with the server, which the proxy answers in its place.
class TownTalkServer : public TownTalk, protected ProxiedSandbox {
protected:
    static constexpr int kChat = 9011;    // a talk, without a scenario of its own
    static constexpr int kHandIn = 9014;  // two pieces of item 501 of quality 30 or more for character 6

    TownTalkServer() {
        SetTable(MasterData::Quest, R"([
            {DF: 9011, TYPE: Talk, NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 1, CHA_ID: 6}]},
            {DF: 9014, TYPE: TalkDelivery, DLV: [{DF: 501, BDR: 2}],
             NPC_FD: [{STEP: TryTarget, PLC: eTOWN, PLC_ID: 1, POS: 1, CHA_ID: 6}]}])");
        // The town's own question as it opens, and the quests' refresh after their changes are shown.
        Answer("village/Info", ResponseDataCommon{.ERR = 0});
        m_proxy.Spoil("quest2/Summary", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = 0})), 10);
    }

    template <class Reply>
    void Answer(const char* path, const Reply& reply) {
        m_proxy.Spoil(path, FaultProxy::Answer(MessagePack::Encode(reply)));
    }
    // The quest actions sent, by the last part of their path.
    std::vector<std::string> Sent() const {
        std::vector<std::string> sent;
        for (const FaultProxy::Exchange& exchange : m_proxy.Exchanges())
            if (exchange.path.find("quest") != std::string::npos)
                sent.push_back(exchange.path.substr(exchange.path.rfind('/') + 1));
        return sent;
    }
    Handle<Game_TownMap_Talk> Run(int quest) {
        m_shopkeeper->AddQuest(quest, 6);
        return Talk(m_shopkeeper);
    }
};

// After its scenario a talk quest tells the server of the talk and shows what changed; a refused talk ends there.
TEST_F(TownTalkServer, ATalkQuestReportsTheTalkAndShowsItsChangesUnlessRefused) {
    for (const int error : {0, 1}) {
        SCOPED_TRACE(error);
        QuestAcheiveManager::AutoUpdateQuest(true);
        QuestTalkResponse reply;
        reply.ERR = error;
        reply.API = MakeRef(QuestTalk{.QST = Quest(kChat, EQuestSTT::Acheive)});
        Answer("Talk", reply);
        const size_t before = Sent().size();
        const Handle<Game_TownMap_Talk> talk = Run(kChat);
        ASSERT_TRUE(StepUntil([&] { return talk->IsEnd(); }, 3000)) << static_cast<int>(talk->Step());
        const std::vector<std::string> sent = Sent();
        // Showing the changes refreshes the quests.
        const std::vector<std::string> expected =
            error == 0 ? std::vector<std::string>{"Talk", "Summary"} : std::vector<std::string>{"Talk"};
        EXPECT_EQ(std::vector(sent.begin() + before, sent.end()), expected);
        EXPECT_EQ(QuestAcheiveManager::IsAutoUpdateQuest(), error != 0) << "the changes are shown only after a talk";
        Destroy(talk);
        m_shopkeeper->ClearQuestList();
    }
}

// A delivery quest opens the picker on the rucksack that the quest's show brought, for exactly the count it asks;
// leaving the picker ends the talk, deciding hands the chosen items in.
TEST_F(TownTalkServer, ADeliveryQuestHandsInWhatThePickerDecidesAndNothingWhenItIsLeft) {
    QuestShowResponse show;
    show.ERR = 0;
    show.API = MakeRef(QuestShow{.QST = Quest(kHandIn, EQuestSTT::Ordering)});
    const auto item = [](int64_t id, int quality) {
        return MakeRef(InventoryInfo{.ID = id, .DF = 501, .QTY = quality});
    };
    show.INV = MakeRef(InventoryList{.CON = {item(30, 90)}, .RCK = {item(11, 40), item(12, 20), item(13, 35)}});
    for (const bool decide : {false, true}) {
        SCOPED_TRACE(decide);
        Answer("Show", show);
        QuestDeliverResponse delivered;
        delivered.ERR = 0;
        Answer("Deliver", delivered);
        const size_t before = m_proxy.Exchanges("Deliver").size();
        const Handle<Game_TownMap_Talk> talk = Run(kHandIn);
        ASSERT_TRUE(StepUntil([&] { return talk->Step() == Game_TownMap_Talk::eTalkStep::Delivery_Wait; }, 3000));
        const Handle<QuestDeliveryManager> picker = SceneObject::FindFirst<QuestDeliveryManager>();
        ASSERT_TRUE(picker);
        const Handle<ItemSelectWindow> items = picker->Object()->GetInChildren<ItemSelectWindow>();
        ASSERT_TRUE(items);
        Step(2);
        std::vector<int64_t> chosen;
        for (const Ref<InventoryInfo>& each : items->Selection()) chosen.push_back(each->ID);
        EXPECT_EQ(chosen, (std::vector<int64_t>{12, 13})) << "the rucksack's pieces, the lesser first";
        if (decide) {
            picker->OnDecide();
            Step();
            const Handle<QuestDeliveryConfirmDialog> confirm = SceneObject::FindFirst<QuestDeliveryConfirmDialog>();
            ASSERT_TRUE(confirm);
            confirm->OnDecide();
        } else {
            items->OnCloseButton();
        }
        ASSERT_TRUE(StepUntil([&] { return talk->IsEnd(); }, 3000));
        const std::vector<FaultProxy::Exchange> deliveries = m_proxy.Exchanges("Deliver");
        ASSERT_EQ(deliveries.size(), before + (decide ? 1 : 0));
        if (decide) {
            EXPECT_EQ(Json::Write(MessagePack::Decode<Value>(deliveries.back().Request())), "[9014,[[12],[13]]]")
                << "the chosen pieces, in their order";
        }
        Destroy(talk);
        m_shopkeeper->ClearQuestList();
    }
}

}  // namespace
