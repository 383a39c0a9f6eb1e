// A conversation about quests, against a real sandbox.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/message_pack.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"

#include "engine/base/json.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/picker/item_select_window.h"
#include "game/items/row/item_bar.h"
#include "game/messages/explore/quest_talk.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_talker.h"
#include "sandbox/server/store.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;

constexpr int kPie = 400001001;          // hands in a pie
constexpr int kReport = 200002001;       // asks only for a talk
constexpr int kStones = 200001001;       // hands in two stones
constexpr int kFirstLesson = 100001001;  // hands in a water herb
constexpr int kHerb = 10710001, kJelly = 10060001;

class Talker : public SandboxHomeTest {
protected:
    Talker() {
        NetworkManager::QuestFill(nullptr, true, false);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    }

    static void Order(int df) {
        NetworkManager::QuestReceive(df, nullptr, true, false);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    }
    static int State(int df) {
        const Ref<QuestDetail> quest =
            GameStateManager::Instance()->sQuestStatusList.Find([&](const auto& entry) { return entry->DF == df; });
        return quest ? quest->STT : 0;
    }
    static int Ether() { return GameStateManager::Instance()->GetWealth(EWealthKind::eETHER); }
    int Requests(std::string_view path) const { return static_cast<int>(m_proxy.Exchanges(path).size()); }

    Handle<QuestTalker> Talk(List<int> quests) {
        const Handle<QuestTalker> talker = SceneObject::Create("Talker")->Add<QuestTalker>();
        talker->Init(std::move(quests));
        return talker;
    }
    void Finish(const Handle<QuestTalker>& talker) {
        Wait("クエストクリア！");
        Tap("OK");
        EXPECT_TRUE(StepUntil([&] { return talker->IsEnd(); }));
        EXPECT_TRUE(talker->IsComplete());
    }
};

TEST_F(Talker, AReportClearsATalkQuestWithoutThePicker) {
    Order(kReport);
    const int ether = Ether();
    const Handle<QuestTalker> talker = Talk({kReport});
    Finish(talker);
    EXPECT_FALSE(IsShown("アイテム選択"));
    EXPECT_EQ(State(kReport), static_cast<int>(EQuestSTT::Acheive));
    // The quest's 50 and the day's first mission's 100.
    EXPECT_EQ(Ether(), ether + 150);
}

TEST_F(Talker, SeveralQuestsAreChosenFromAndTheChosenOneHandsItsItemsIn) {
    Order(kStones);
    const Handle<QuestTalker> talker = Talk({kPie, kStones});
    Wait("どのクエストについて話しますか？");
    Tap("丸石の見本");
    Wait("アイテム選択");
    Tap("Foot/Decide");
    Wait("これらのアイテムを納品しますか？");
    Tap("Yes");
    Finish(talker);
    EXPECT_EQ(State(kStones), static_cast<int>(EQuestSTT::Acheive));
}

// The picker decides only with as many items as the quest asks for, warns of locked ones first, and a no to the warning
// or to the confirmation leaves the player in the picker with the choice as it was.
TEST_F(Talker, ADeliveryWarnsOfLockedItemsAndANoKeepsThePicker) {
    Order(kStones);
    const Handle<QuestTalker> talker = Talk({kStones});
    Wait("アイテム選択");
    const Handle<ItemSelectWindow> picker = SceneObject::FindFirst<ItemSelectWindow>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->Selection().Count(), 2);
    const Handle<Button> decide = SceneObject::Find("UI_QuestDelivery_Root")->FindChild("Foot/Decide")->Get<Button>();
    EXPECT_TRUE(decide->interactable);
    const std::string tile = fmt::format("Tiles/ID{}/Touch", picker->Selection()[0]->ID);
    Tap(tile);
    Step();
    ASSERT_EQ(picker->Selection().Count(), 1);
    EXPECT_FALSE(decide->interactable) << "one stone short";
    Tap(tile);
    Step();
    ASSERT_EQ(picker->Selection().Count(), 2);
    EXPECT_TRUE(decide->interactable);
    picker->Selection()[0]->HLD = 1;

    Tap("Foot/Decide");
    Wait("ロック中のアイテム");
    Tap("Answers/No");
    StepSeconds(1);
    EXPECT_FALSE(IsShown("これらのアイテムを納品しますか？"));
    EXPECT_TRUE(IsShown("アイテム選択"));
    EXPECT_EQ(picker->Selection().Count(), 2);

    Tap("Foot/Decide");
    Wait("ロック中のアイテム");
    Tap("続ける");
    Wait("これらのアイテムを納品しますか？");
    Tap("No");
    StepSeconds(1);
    EXPECT_TRUE(IsShown("アイテム選択"));
    EXPECT_EQ(Requests("quest2/Deliver"), 0);
    EXPECT_EQ(picker->Selection().Count(), 2);

    picker->Selection()[0]->HLD = 0;
    Tap("Foot/Decide");
    Wait("これらのアイテムを納品しますか？");
    Tap("Yes");
    Finish(talker);
}

// The question before handing in sounds as its answer: a no with the close sound alone, a yes with the decide sound
// (and the picker that closes behind it).
TEST_F(Talker, TheDeliveryQuestionSoundsItsAnswer) {
    const Handle<Sound_Manager> sound = Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    // The clips that start within half a second of tapping the answer.
    const auto heardAfter = [&](const std::string& answer) {
        std::vector<Handle<Sound_OneShot>> known = sound->GetAllInChildren<Sound_OneShot>();
        std::vector<std::string> heard;
        Tap(answer);
        for (int frame = 0; frame < 15; ++frame) {
            Step();
            for (const Handle<Sound_OneShot>& playing : sound->GetAllInChildren<Sound_OneShot>())
                if (std::ranges::find(known, playing) == known.end()) {
                    known.push_back(playing);
                    heard.push_back(playing->Get<AudioSource>()->clip->name);
                }
        }
        return heard;
    };
    Order(kStones);
    const Handle<QuestTalker> talker = Talk({kStones});
    Wait("アイテム選択");
    Tap("Foot/Decide");
    Wait("これらのアイテムを納品しますか？");
    const std::vector<std::string> no = heardAfter("No");
    EXPECT_THAT(no, testing::Contains("system_003")) << "a no closes";
    EXPECT_THAT(no, testing::Not(testing::Contains("system_002"))) << "a no decides nothing";
    Wait("アイテム選択");
    Tap("Foot/Decide");
    Wait("これらのアイテムを納品しますか？");
    const std::vector<std::string> yes = heardAfter("Yes");
    EXPECT_THAT(yes, testing::Contains("system_002")) << "a yes decides";
    Finish(talker);
}

// The picker holds exactly the count that the quest asks for: with more stones at hand, a third is not taken.
TEST_F(Talker, ThePickerTakesNoMoreThanTheQuestAsksFor) {
    Order(kStones);
    QuestShowResponse show;
    show.ERR = 0;
    show.API = MakeRef(QuestShow{.QST = GameStateManager::Instance()->sQuestStatusList.Find(
                                     [](const auto& entry) { return entry->DF == kStones; })});
    const auto stone = [](int64_t id) { return MakeRef(InventoryInfo{.ID = id, .DF = 10010001, .QTY = 50}); };
    show.INV = MakeRef(InventoryList{.RCK = {stone(901), stone(902), stone(903)}});
    m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(show)));
    Talk({kStones});
    Wait("アイテム選択");
    const Handle<ItemSelectWindow> picker = SceneObject::FindFirst<ItemSelectWindow>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->Selection().Count(), 2);
    for (const int64_t id : {901, 902, 903}) {
        if (picker->Selection().Exists([&](const auto& item) { return item->ID == id; })) continue;
        Tap(fmt::format("Tiles/ID{}/Touch", id));
        Step();
        EXPECT_EQ(picker->Selection().Count(), 2) << id;
    }
}

TEST_F(Talker, ACancelEndsTheTalkWithNothingSent) {
    Order(kPie);
    const Handle<QuestTalker> talker = Talk({kPie});
    Wait("アイテム選択");
    const int delivered = Requests("quest2/Deliver");
    Tap("Picker/Frame/Close");
    EXPECT_TRUE(StepUntil([&] { return talker->IsEnd(); }));
    EXPECT_FALSE(talker->IsComplete());
    EXPECT_EQ(Requests("quest2/Deliver"), delivered);
    EXPECT_EQ(State(kPie), static_cast<int>(EQuestSTT::Ordering));

    const Handle<QuestTalker> cancelled = Talk({kPie, kStones});
    Wait("どのクエストについて話しますか？");
    Tap("UI_Quest_Select_Wid/Frame/Close");
    EXPECT_TRUE(StepUntil([&] { return cancelled->IsEnd(); }));
    EXPECT_FALSE(cancelled->IsComplete());
}

// A delivery of two targets, as the board and the server take one though no shipped quest has it (the game reads only
// a quest's first target): the picker asks for the herb, and the jelly's drop goes with it, named in the confirmation,
// sent beside it and gone from the rucksack with the clear, as the server takes both.
TEST_F(Talker, ADeliveryOfTwoTargetsHandsInTheItemsOfBoth) {
    MasterData::Quest->Find(kFirstLesson)->DLV.Add(MakeRef(MasterQuestInfo::Target{.DF = kJelly, .BDR = 1}));
    int64_t jelly = 0;
    {
        sandbox::Store store(Device::DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.AccountOfMember("1");
        for (const int df : {kHerb, kJelly}) {
            const Ref<InventoryInfo> item = account->MakeItem(df, 20);
            account->Put(item, EStorageKind::eRUCK);
            if (df == kJelly) jelly = item->ID;
        }
        const Ref<QuestDetail> lesson =
            account->quests.Find([](const auto& quest) { return quest->DF == kFirstLesson; });
        ASSERT_TRUE(lesson && lesson->DLV.Count() == 1);
        lesson->DLV.Add(MakeRef(QuestConditions{.DF = kJelly, .BDR = 1}));
        lesson->STT = static_cast<int>(EQuestSTT::Ordering);
        lesson->STP = static_cast<int>(EQuestSTP::TryTarget);
        for (const Ref<QuestConditions>& target : lesson->DLV) target->NOW = 0;
        store.SaveAccount(*account);
    }
    NetworkManager::QuestFill(nullptr, true, false);
    NetworkManager::InventorySummary(nullptr);
    EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    const auto held = [&] { return static_cast<bool>(GameStateManager::Instance()->Inventory()->Find(jelly, true)); };
    ASSERT_TRUE(held());

    const Handle<QuestTalker> talker = Talk({kFirstLesson});
    Wait("アイテム選択");
    const Handle<ItemSelectWindow> picker = SceneObject::FindFirst<ItemSelectWindow>();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->Selection().Count(), 1);
    EXPECT_EQ(picker->Selection()[0]->DF, kHerb);
    Tap("Foot/Decide");
    Wait("これらのアイテムを納品しますか？");
    const Handle<QuestDeliveryConfirmDialog> confirm = SceneObject::FindFirst<QuestDeliveryConfirmDialog>();
    ASSERT_TRUE(confirm);
    const auto rows = confirm->Object()->GetAllInChildren<ItemBar>().FindAll(
        [](const Handle<ItemBar>& row) { return row->Object()->IsActiveInHierarchy(); });
    EXPECT_EQ(rows.Count(), 2) << "the herb and the jelly's drop";
    Tap("Yes");
    Finish(talker);
    EXPECT_EQ(State(kFirstLesson), static_cast<int>(EQuestSTT::Acheive));
    const std::vector<FaultProxy::Exchange> deliveries = m_proxy.Exchanges("quest2/Deliver");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_NE(Json::Write(MessagePack::Decode<Value>(deliveries.back().Request())).find(std::to_string(jelly)),
              std::string::npos);
    EXPECT_FALSE(held()) << "the jelly's drop is handed in";
}

// A quest that the player does not hold is not talked about, though the player holds others: nothing is asked of the
// server for it, and the talk ends unfinished.
TEST_F(Talker, AQuestThePlayerDoesNotHoldIsNotTalkedAbout) {
    Order(kStones);
    auto& held = GameStateManager::Instance()->sQuestStatusList;
    ASSERT_FALSE(held.empty());
    for (const int quest : {kReport, kPie}) {
        held.RemoveAll([&](const Ref<QuestDetail>& entry) { return entry && entry->DF == quest; });
        const int talks = Requests("npc/quest/Talk"), shows = Requests("quest2/Show");
        const Handle<QuestTalker> talker = Talk({quest});
        EXPECT_TRUE(StepUntil([&] { return talker->IsEnd(); })) << quest;
        StepSeconds(1);
        EXPECT_FALSE(talker->IsComplete()) << quest;
        EXPECT_EQ(std::pair(Requests("npc/quest/Talk"), Requests("quest2/Show")), std::pair(talks, shows)) << quest;
        EXPECT_FALSE(IsShown("アイテム選択") || IsShown("クエストクリア！")) << quest;
    }
}

// A talk report that the server turns down ends the talk there, with no clear shown.
TEST_F(Talker, ARefusedReportEndsTheTalkWithoutAClear) {
    Order(kReport);
    QuestTalkResponse refused;
    refused.ERR = 1;
    m_proxy.Spoil("npc/quest/Talk", FaultProxy::Answer(MessagePack::Encode(refused)));
    const Handle<QuestTalker> talker = Talk({kReport});
    EXPECT_TRUE(StepUntil([&] { return talker->IsEnd(); }));
    EXPECT_FALSE(talker->IsComplete());
    EXPECT_EQ(Requests("npc/quest/Talk"), 1);
    StepSeconds(1);
    EXPECT_FALSE(IsShown("クエストクリア！"));
}

}  // namespace
