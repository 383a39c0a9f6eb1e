#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/message_pack.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/named_bars.h"
#include "game/messages/explore/fairy.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/quest_api.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/quest.h"
#include "game/party/skill_list_window.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/board/quest_unlock.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "game/shop/shop_menu_com.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/content_ui_fixture.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"
#include "support/wealth.h"
#include "support/writable_content.h"

namespace {

class LockedQuestDetail : public GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        SetTable(MasterData::Quest, R"([
            {DF: 1, GROUP: Main, CATEG: Main, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1, NAME: 一章, DLV: [{DF: 5, BDR: 1}]},
            {DF: 2, GROUP: Main, CATEG: Main, TYPE: Subjugation, CHAPTER: 2, QUEST_NO: 2, NAME: 二章の二,
             ENM: [{DF: 7, BDR: 1}]},
            {DF: 3, GROUP: Main, CATEG: Main, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1, NAME: 二章, DESC: 塔へ,
             UNLOCK: [{DF: 1, STP: 3}, {DF: 2, STP: 1}], DLV: [{DF: 5, BDR: 1}]},
            {DF: 4, GROUP: Side, CATEG: Side, TYPE: Delivery, NAME: 丸石, DESC: 見本, DLV: [{DF: 5, BDR: 1}]},
            {DF: 5, GROUP: Main, CATEG: Main, TYPE: Delivery, CHAPTER: 3, QUEST_NO: 1, NAME: 三章, INVISIBLE: true,
             DLV: [{DF: 5, BDR: 1}]},
            {DF: 6, GROUP: Normal, CATEG: Sub_Normal, TYPE: Subjugation, ENM: [{DF: 7, BDR: 3}, {DF: 8, BDR: 2}]},
            {DF: 9, GROUP: Main, CATEG: Main, TYPE: Delivery, CHAPTER: 4, QUEST_NO: 1, NAME: 四章,
             UNLOCK: [{DF: 2, STP: 1}], DLV: [{DF: 5, BDR: 1}]}])");
        MasterData::Degree = Record<MasterDegree>(R"({List: [
            {DF: 1, STP: 3, TYP: 1, RTY: 3, NAME: 湖の守り手, DESC: 魔物を1000体倒した。},
            {DF: 2, STP: 1, TYP: 2, RTY: 1, NAME: 釜の番人, DESC: 調合を10回行った。}]})");
        SetTable(MasterData::Enemy, R"([{DF: 7, strName: ぷるりん}])");
        detail = Spawn("use: UI/UI_Quest/QuestDetail")->Get<QuestDetailWindow>();
        detail->SetTargetDetailRoot(Spawn("name: Popups"));
    }

    static List<Ref<DegreeMissionInfo>> Progress(int battle, int alchemy) {
        return {MakeRef(DegreeMissionInfo{.DF = 1, .NOW = battle}),
                MakeRef(DegreeMissionInfo{.DF = 2, .NOW = alchemy})};
    }
    Handle<SceneObject> Part(std::string_view path) const { return detail->Object()->FindChild(path); }
    std::string Text(std::string_view path) const { return Part(path)->Get<Label>()->text; }
    List<Handle<QuestUnlockBar>> Rows() const {
        return Part("Unlock/Rows")->GetAllInChildren<QuestUnlockBar>().FindAll([](const auto& row) {
            return row->Object()->IsActiveInHierarchy();
        });
    }
    // The pips shown on a row, lit or not.
    static std::string Pips(const Handle<QuestUnlockBar>& row) {
        std::string pips;
        for (const Handle<Sprite>& pip : row->Object()->FindChild("Pips")->GetAllInChildren<Sprite>(Inactive::Include))
            if (pip->Object()->IsActive()) pips += pip->color == QuestUnlockCondition::kReachedPip ? "●" : "○";
        return pips;
    }

    Handle<QuestDetailWindow> detail;
};

TEST_F(LockedQuestDetail, ALockedMainQuestShowsTheTitlesItAsksForInPlaceOfItsDetails) {
    detail->Init(3, nullptr, Progress(1, 0), false, true);
    EXPECT_EQ(Text("Name"), "解放条件");
    EXPECT_EQ(Text("Comment"), "下記の条件をクリアすることで\r\n新たなるメインクエストが解放されます。");
    EXPECT_FALSE(Part("Body")->IsActive());
    ASSERT_TRUE(Part("Unlock")->IsActive());
    const List<Handle<QuestUnlockBar>> rows = Rows();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[0]->Object()->FindChild("Info")->Get<Label>()->text, "解放条件【討伐】");
    EXPECT_EQ(rows[0]->Object()->FindChild("Name")->Get<Label>()->text, "湖の守り手");
    EXPECT_EQ(Pips(rows[0]), "●○○");
    EXPECT_FALSE(rows[0]->Object()->FindChild("Cleared")->IsActive());
    EXPECT_TRUE(rows[0]->Object()->FindChild("DetailButton")->IsActive());
    EXPECT_EQ(rows[1]->Object()->FindChild("Info")->Get<Label>()->text, "解放条件【調合】");
    const std::pair<int, const char*> kinds[] = {{3, "【納品】"}, {4, "【探索】"}, {5, "【全般】"}, {6, ""}};
    for (const auto& [kind, text] : kinds) EXPECT_EQ(QuestUnlockBar::KindText(kind), text) << kind;
    EXPECT_EQ(Pips(rows[1]), "○");

    // Reached, a title needs no detail; a step beyond the last still lights only the pips there are.
    detail->Init(3, nullptr, Progress(4, 1), false, true);
    EXPECT_EQ(Pips(Rows()[0]), "●●●");
    for (const Handle<QuestUnlockBar>& row : Rows()) {
        EXPECT_TRUE(row->Object()->FindChild("Cleared")->IsActive());
        EXPECT_FALSE(row->Object()->FindChild("DetailButton")->IsActive());
    }
    // Without any progress nothing is lit.
    detail->Init(3, nullptr, nullptr, false, true);
    EXPECT_EQ(Pips(Rows()[0]), "○○○");
    // A row that showed three steps shows only the one step of the next title it is given.
    detail->Init(9, nullptr, nullptr, false, true);
    ASSERT_EQ(Rows().Count(), 1);
    EXPECT_EQ(Pips(Rows()[0]), "○");
}

TEST_F(LockedQuestDetail, ALockedQuestOfAnotherCategoryKeepsItsTextsAndWhatThePaneShowed) {
    detail->Init(3, nullptr, Progress(1, 0), false, true);
    detail->Init(4, nullptr, Progress(1, 0), false, true);
    EXPECT_EQ(Text("Name"), "丸石");
    EXPECT_EQ(Text("Comment"), "見本");
    EXPECT_FALSE(Part("Body/Actions/Order")->IsActive());
    EXPECT_FALSE(Part("Body/Actions/Cancel")->IsActive());
    // As the previous quest left them.
    EXPECT_TRUE(Part("Unlock")->IsActive());
    EXPECT_FALSE(Part("Body")->IsActive());
}

TEST_F(LockedQuestDetail, ATappedTitleTellsTheOwnerItsProgress) {
    List<int> told;
    detail->SetMissionTitleDetailEvent(
        Unowned([&told](Ref<DegreeMissionInfo> info) { told.Add(info ? info->DF : 0); }));
    const List<Ref<DegreeMissionInfo>> progress = {MakeRef(DegreeMissionInfo{.DF = 1, .NOW = 1})};
    detail->Init(3, nullptr, progress, false, true);
    Rows()[0]->OnDetail();
    Rows()[1]->OnDetail();  // a title the player has no record of
    EXPECT_EQ(told, (List<int>{1, 0}));
}

TEST_F(LockedQuestDetail, AnEnemyTargetShowsItsCardAndATargetlessQuestNothing) {
    detail->Init(2, nullptr, nullptr, false, true);
    detail->OnTargetDetail();
    const Handle<ItemDetailWindow> popup =
        SceneObject::Find("Popups")->GetInChildren<ItemDetailWindow>(Inactive::Include);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Object()->IsActive());
    // A second tap takes the same popup.
    detail->OnTargetDetail();
    EXPECT_EQ(SceneObject::Find("Popups")->GetAllInChildren<ItemDetailWindow>(Inactive::Include).Count(), 1);
}

TEST_F(LockedQuestDetail, TheCountOfAQuestUnderWayGoesOverTheBordersOfAllItsGoals) {
    const auto progress = [](int stt, int first, int second) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = 6;
        quest->STT = stt;
        quest->ENM = {MakeRef(QuestConditions{.BDR = 3, .NOW = first}),
                      MakeRef(QuestConditions{.BDR = 2, .NOW = second})};
        return MakeRef(QuestShow{quest});
    };
    const Handle<QuestClearInfo> goal = Part("Body/Goal")->Get<QuestClearInfo>();
    const struct {
        int stt, first, second;
        std::string count;
    } cases[] = {
        {3, 1, 2, "要求数：3/5体"},
        {3, 4, 2, "要求数：6/5体"},  // beyond the border, as counted
        {2, 0, 0, "要求数：3体"},    // before the order, the first goal's border
    };
    for (const auto& c : cases) {
        goal->Init(MasterData::Quest->Find(6), progress(c.stt, c.first, c.second), nullptr);
        EXPECT_EQ(Text("Body/Goal/Count"), c.count) << c.first << "+" << c.second;
    }
}

// The goal's picture beside its line is the quest's target: the enemy to fell, the item to bring, the kind of a
// synthesis that names no item; each quest shown puts away the picture of the one before.
TEST_F(LockedQuestDetail, TheGoalPicturesTheTargetOfTheQuestShown) {
    SetTable(MasterData::Quest, R"([
        {DF: 1, TYPE: Subjugation, ENM: [{DF: 7, BDR: 3}]},
        {DF: 2, TYPE: Delivery, DLV: [{DF: 5, BDR: 2}]},
        {DF: 3, TYPE: Alchemy, ALC: [{DF: 0, BDR: 2}]}])");
    const Handle<QuestClearInfo> goal = Part("Body/Goal")->Get<QuestClearInfo>();
    const struct {
        int df;
        const char* part;
    } cases[] = {{1, "Enemy"}, {2, "Item"}, {3, "Kind"}, {1, "Enemy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.df);
        goal->Init(MasterData::Quest->Find(c.df), nullptr, nullptr);
        for (const char* part : {"Area", "Face", "Item", "Enemy", "Object", "Kind"})
            EXPECT_EQ(Part(std::string("Body/Goal/TargetIcon/") + part)->IsActive(), std::string_view(part) == c.part)
                << part;
    }
    EXPECT_EQ(Part("Body/Goal/TargetIcon/Kind")->Get<Sprite>()->sprite, "icon_questtype2_02");
}

// The goal's line by what a quest asks for, whether its target has a detail, and what its count and owned items say.
TEST_F(LockedQuestDetail, TheGoalTellsTheTargetOfEachKindOfQuest) {
    SetTable(MasterData::Chara, "[{DF: 3, NAME: ルシア}, {DF: 6, NAME: 先生}]");
    SetTable(MasterData::Item, "[{DF: 1, NAME: 木の枝}, {DF: 5, NAME: 丸石}]");
    SetTable(MasterData::Enemy, R"([{DF: 7, strName: ぷるりん, eKind: 31}])");
    MasterData::AreaInfo = Record<MasterAreaInfo>("{List: [{iAreaId: 2, iAreaNameId: 20}]}");
    MasterData::TownInfo = Record<MasterTownInfo>("{List: [{iTownId: 4, iAreaNameId: 21}]}");
    MasterData::FieldName = Record<MasterFieldName>(
        "{List: [{iAreaNameId: 20, strAreaName: 湖畔}, {iAreaNameId: 21, strAreaName: 渡し場の村}]}");
    SetTable(MasterData::Quest, R"([
        {DF: 1, TYPE: Subjugation, ENM: [{DF: 7, BDR: 3}]},
        {DF: 2, TYPE: Subjugation, ENM: [{DF: 99, CATEG: 31, BDR: 3}]},
        {DF: 3, TYPE: Subjugation, ENM: [{DF: 99, CATEG: 40, BDR: 3}]},
        {DF: 4, TYPE: Battle, BTL: [{DF: 3, BDR: 1}]},
        {DF: 5, TYPE: Alchemy, ALC: [{DF: 0, BDR: 2}]},
        {DF: 6, TYPE: Delivery, DLV: [{DF: 5, QTY: 30, BDR: 2}]},
        {DF: 7, TYPE: Area, REG: [{DF: 2, BDR: 1}]},
        {DF: 8, TYPE: Town, VIL: [{DF: 4, BDR: 1}]},
        {DF: 9, TYPE: Talk, TALK: [{DF: 6, BDR: 1}]},
        {DF: 10, TYPE: Talk, NPC_FD: [{STEP: OnOrder, CHA_ID: 6}], TALK: [{DF: 6, BDR: 1}]},
        {DF: 11, TYPE: TalkDelivery, NPC_FD: [{STEP: OnOrder, CHA_ID: 6}], DLV: [{DF: 5, QTY: 10, BDR: 1}]},
        {DF: 12, TYPE: Quest, QST: [{DF: 1, BDR: 1}]},
        {DF: 13, TYPE: Delivery, DLV: [{DF: 5, QTY: 1, BDR: 2}]},
        {DF: 14, TYPE: Delivery, DLV: [{DF: 5, QTY: 0, BDR: 2}]},
        {DF: 15, TYPE: TalkDelivery, NPC_FD: [{STEP: OnOrder, CHA_ID: 6}], DLV: [{DF: 5, QTY: 1, BDR: 1}]},
        {DF: 16, TYPE: TalkDelivery, NPC_FD: [{STEP: OnOrder, CHA_ID: 6}], DLV: [{DF: 5, QTY: 0, BDR: 1}]},
        {DF: 17, TYPE: Alchemy, ALC: [{DF: 5, QTY: 40, BDR: 1}]},
        {DF: 18, TYPE: Alter, MIX: [{DF: 1, QTY: 20, BDR: 1}]}])");
    const struct {
        int df;
        std::optional<std::string> text;
        bool detail, progress, owned;
    } cases[] = {
        {1, "ぷるりん討伐", true, true, false},
        {2, "不明系討伐", false, true, false},
        {3, "エネミー討伐", false, true, false},
        {4, "ルシアで勝利", false, true, false},
        {5, "調合を2回する", false, true, false},
        {6, "品質30以上の丸石納品", true, false, true},
        {7, "湖畔", false, false, false},
        {8, "渡し場の村", false, false, false},
        {9, "キャラが設定されていない", false, false, false},
        {10, "先生と会話", false, true, false},
        {11, "先生へ品質10以上の丸石を納品", true, false, true},
        {12, std::nullopt, false, false, false},
        // A quality of at least 1 is named; none is not.
        {13, "品質1以上の丸石納品", true, false, true},
        {14, "丸石納品", true, false, true},
        {15, "先生へ品質1以上の丸石を納品", true, false, true},
        {16, "先生へ丸石を納品", true, false, true},
        // A synthesis of a named item shows it, and how many have been made.
        {17, "丸石を品質40以上で作成する", true, true, false},
        {18, "木の枝を品質20以上で作成する", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.df);
        const QuestClearInfo::TargetLine line = QuestClearInfo::TargetOf(*MasterData::Quest->Find(c.df));
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.detail, c.detail);
        EXPECT_EQ(line.progress, c.progress);
        EXPECT_EQ(line.owned, c.owned);
    }
}

// A delivery's owned counts take only items of its id and at least its quality, in the rucksack and in the container,
// and none before anything is known; a quest without targets says so and leaves the line before it.
TEST_F(LockedQuestDetail, ADeliveryCountsGoodEnoughItemsAndATargetlessQuestSaysSo) {
    SetTable(MasterData::Item, "[{DF: 5, NAME: 丸石}]");
    SetTable(MasterData::Quest, R"([
        {DF: 20, TYPE: Delivery, CONDITION: 丸石を届ける, DLV: [{DF: 5, QTY: 30, BDR: 2}]},
        {DF: 21, TYPE: Touch, CONDITION: さわる}])");
    const auto item = [](int df, int quality) { return MakeRef(InventoryInfo{.DF = df, .QTY = quality}); };
    const auto held = MakeRef<InventoryList>();
    held->RCK = {item(5, 30), item(5, 29), item(6, 90), item(5, 100)};
    held->CON = {item(5, 80), item(5, 10)};
    const Handle<QuestClearInfo> goal = Part("Body/Goal")->Get<QuestClearInfo>();
    goal->Init(MasterData::Quest->Find(20), nullptr, held);
    EXPECT_EQ(Text("Body/Goal/Target"), "品質30以上の丸石納品");
    EXPECT_TRUE(Part("Body/Goal/Have")->IsActive());
    EXPECT_EQ(Text("Body/Goal/Have/Ruck"), "2");
    EXPECT_EQ(Text("Body/Goal/Have/Container"), "1");
    goal->Init(MasterData::Quest->Find(20), nullptr, nullptr);
    EXPECT_EQ(Text("Body/Goal/Have/Ruck"), "0");
    EXPECT_EQ(Text("Body/Goal/Have/Container"), "0");

    goal->Init(MasterData::Quest->Find(21), nullptr, nullptr);
    EXPECT_EQ(Text("Body/Goal/Content"), "おかしなクエスト21");
    EXPECT_EQ(Text("Body/Goal/Target"), "品質30以上の丸石納品") << "as the quest before left it";
}

// The rewards read currencies, then items, then ranking points, leaving out a currency of none; a currency's or the
// ranking points' row opens its wealth's dialog, an item's its detail. The order cost is red when it cannot be paid.
TEST_F(LockedQuestDetail, TheRewardsComeInTheirOrderAndOpenTheirDetails) {
    SetTable(MasterData::Item, "[{DF: 5, NAME: 丸石}, {DF: 6, NAME: 薬草}]");
    SetTable(MasterData::Wealth, R"([{DF: 2, NAME: エーテル, DESC: 錬金のお金, ICON: 2},
        {DF: 9999, NAME: 貢献度, DESC: ランキングの点, ICON: 9}])");
    SetTable(MasterData::Quest, R"([{DF: 22, TYPE: Talk, RNK_PT: 50, RWD_WTH: [{DF: 2, CNT: 0}, {DF: 2, CNT: 1500}],
        RWD_ITEM: [{DF: 5, QTY: 40, CNT: 1}, {DF: 6, QTY: 20, CNT: 2}]}])");
    Part("Body/Rewards")->Get<QuestReward>()->Init(MasterData::Quest->Find(22), SceneObject::Find("Popups"));
    const List<Handle<ItemBar>> rows =
        Part("Body/Rewards/Tiles")->GetAllInChildren<ItemBar>().FindAll([](const Handle<ItemBar>& bar) {
            return bar->Object()->IsActiveInHierarchy();
        });
    ASSERT_EQ(rows.Count(), 4) << "the currency of none is left out";
    for (const auto& [row, count] : {std::pair{1, "1"}, {2, "2"}}) {
        const Handle<SceneObject> shown = rows[row]->Object()->FindDescendant("Count");
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->IsActiveInHierarchy()) << "an item's count shows, a single one's too";
        EXPECT_EQ(shown->Get<Label>()->text, count);
    }
    // The texts of the dialogs that a row's tap opens (the pictures' failed fetches open theirs too), closed again.
    const auto dialogs = [&](const Handle<ItemBar>& row) {
        row->OnDetail();
        Step(2);
        std::string texts;
        for (const Handle<DialogCommon>& open : SceneObject::FindAll<DialogCommon>()) {
            for (const Handle<Label>& label : open->Object()->GetAllInChildren<Label>()) texts += label->text + " ";
            DestroyImmediate(open->Object());
        }
        return texts;
    };
    EXPECT_THAT(dialogs(rows[3]), testing::HasSubstr("貢献度")) << "the ranking points come last";
    EXPECT_THAT(dialogs(rows[0]), testing::HasSubstr("エーテル"));
    EXPECT_FALSE(SceneObject::Find("Popups")->GetInChildren<ItemDetailWindow>(Inactive::Include));
    EXPECT_THAT(dialogs(rows[1]), testing::Not(testing::HasSubstr("エーテル"))) << "an item";
    EXPECT_TRUE(SceneObject::Find("Popups")->GetInChildren<ItemDetailWindow>(Inactive::Include)) << "an item";
    // The second item's row opens the second item's detail.
    const auto detailTexts = [] {
        std::string texts;
        for (const Handle<ItemDetailWindow>& open :
             SceneObject::Find("Popups")->GetAllInChildren<ItemDetailWindow>(Inactive::Include)) {
            for (const Handle<Label>& label : open->Object()->GetAllInChildren<Label>(Inactive::Include))
                texts += label->text + " ";
            DestroyImmediate(open->Object());
        }
        return texts;
    };
    EXPECT_THAT(detailTexts(), testing::HasSubstr("丸石"));
    dialogs(rows[2]);
    EXPECT_THAT(detailTexts(), testing::HasSubstr("薬草"));

    const Handle<QuestDetailCost> cost = Part("Body/Actions/Cost")->Get<QuestDetailCost>();
    const Handle<Label> amount = Part("Body/Actions/Cost/Amount")->Get<Label>();
    for (const auto& [held, red] : {std::pair{1200, false}, std::pair{1199, true}}) {
        HoldWealth(EWealthKind::eETHER, held);
        cost->Init(MakeRef(CostInfo{.WTH = MakeRef(DfCntInfo{.DF = 2, .CNT = 1200})}));
        EXPECT_EQ(std::string(amount->text), "1,200");
        EXPECT_EQ(amount->color == Color(1, 0, 0, 1), red) << held;
    }
}

// The order cost's dialog can be paid with exactly the amount held; short of it, the cost is red, the shortage is said
// and the decide button takes no tap.
TEST_F(LockedQuestDetail, AnOrderCostCanBePaidWithExactlyWhatIsHeld) {
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: 採取チケット, ICON: 3}]");
    const auto cost = MakeRef(CostInfo{.WTH = MakeRef(DfCntInfo{.DF = 3, .CNT = 1200})});
    for (const auto& [held, enough] : {std::pair{1200, true}, std::pair{1000, false}}) {
        HoldWealth(EWealthKind::eTICKET, held);
        const Handle<QuestCostConfirmDialog> dialog = QuestCostConfirmDialog::Create();
        dialog->Init(cost, nullptr);
        const Handle<SceneObject> frame = dialog->Object();
        EXPECT_EQ(std::string(frame->FindDescendant("Cost")->FindChild("Amount")->Get<Label>()->text), "1,200");
        EXPECT_EQ(frame->FindDescendant("Cost")->FindChild("Amount")->Get<Label>()->color == Color(1, 0, 0, 1), !enough)
            << held;
        EXPECT_EQ(frame->FindDescendant("Short")->IsActive(), !enough) << held;
        EXPECT_EQ(frame->FindDescendant("Yes")->Get<Button>()->interactable, enough) << held;
        DestroyImmediate(frame);
    }

    // The amounts are named by their wealth, the dialog opens with one sound of opening, and a dialog closed without a
    // decision says so.
    HoldWealth(EWealthKind::eTICKET, 1500);
    std::optional<EButtonKind> answer;
    const Handle<QuestCostConfirmDialog> dialog = QuestCostConfirmDialog::Create();
    const Handle<Sound_Manager> sound = Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    dialog->Init(cost, Unowned([&answer](EButtonKind kind) { answer = kind; }));
    EXPECT_EQ(sound->GetAllInChildren<Sound_OneShot>()
                  .FindAll([](const Handle<Sound_OneShot>& playing) {
                      return playing->Get<AudioSource>()->clip->name == "system_005";
                  })
                  .Count(),
              1);
    const Handle<SceneObject> frame = dialog->Object();
    EXPECT_EQ(std::string(frame->FindDescendant("Cost")->FindChild("Name")->Get<Label>()->text), "消費採取チケット");
    EXPECT_EQ(std::string(frame->FindDescendant("Have")->FindChild("Name")->Get<Label>()->text), "所持採取チケット");
    EXPECT_EQ(std::string(frame->FindDescendant("Have")->FindChild("Amount")->Get<Label>()->text), "1,500");
    Step(10);
    dialog->OnClose();
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }, 120));
    EXPECT_EQ(*answer, EButtonKind::eCANCEL);
}

// Ordering against the server, which the proxy answers in its place.
class QuestDetailInALesson : public GameUiTest, protected WritableContent {};

// While a lesson waits for a press elsewhere, the delivery, which no lesson points at, is drawn out of reach; once the
// lesson has had its press, the delivery takes presses again.
TEST_F(QuestDetailInALesson, TheDeliveryIsOutOfReachWhileALessonWaitsForAnotherPress) {
    const Handle<QuestDetailWindow> detail = Spawn("use: UI/UI_Quest/QuestDetail")->Get<QuestDetailWindow>();
    const Handle<Button> deliver = detail->Object()->FindDescendant("Deliver")->Get<Button>();
    Step();
    EXPECT_TRUE(deliver->interactable);

    // A lesson that the server is not told of.
    constexpr eTutorial kLesson = eTutorial::Main03_Pickup001;
    TutorialManager& lessons = *TutorialManager::Instance();
    Write(kLesson, "[{eKind: Button, strParamList: [Order]}]");
    ASSERT_TRUE(lessons.ExecTutorial(kLesson, Unowned([](eTutorial, bool, bool) {}), false));
    ASSERT_TRUE(StepUntil([&] { return lessons.IsRequestButtonNow("Order"); }, 30));
    Step(2);
    EXPECT_FALSE(deliver->interactable);

    EXPECT_TRUE(lessons.ClickedButton("Order"));
    ASSERT_TRUE(StepUntil([&] { return lessons.IsEnd(); }, 60));
    Step();
    EXPECT_TRUE(deliver->interactable);
}

class QuestOrdering : public GameUiTest, protected ProxiedSandbox {
protected:
    QuestOrdering() {
        SetTable(MasterData::Quest, R"([
            {DF: 71, GROUP: Side, CATEG: Side, TYPE: Talk, NAME: 渡し場},
            {DF: 72, GROUP: Side, CATEG: Side, TYPE: Talk, NAME: 妖精の試練, COST: {WTH: {DF: 3, CNT: 1}}},
            {DF: 73, GROUP: Side, CATEG: Side, TYPE: Talk, NAME: 丸石の見本},
            {DF: 74, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 食堂},
            {DF: 75, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 大試練, COST: {WTH: {DF: 3, CNT: 3}}},
            {DF: 76, GROUP: Side, CATEG: Side, TYPE: Talk, NAME: 湖の試練, COST: {WTH: {DF: 3, CNT: 1}}},
            {DF: 77, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 小試練, COST: {WTH: {DF: 3, CNT: 1}}}])");
        detail = Spawn("use: UI/UI_Quest/QuestDetail")->Get<QuestDetailWindow>();
        detail->SetTargetDetailRoot(Spawn("name: Popups"));
    }
    static Ref<QuestDetail> Quest(int df, EQuestSTT state) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        return quest;
    }
    // Shows the quest on offer, as the server's show tells it.
    void Show(int df) {
        QuestShowResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(QuestShow{.QST = Quest(df, EQuestSTT::Orderable)});
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)));
        detail->Init(df, Quest(df, EQuestSTT::Orderable), {}, false, true);
        ASSERT_TRUE(StepUntil([&] { return detail->Object()->FindDescendant("Order")->IsActive(); }, 600));
    }

    Handle<QuestDetailWindow> detail;
};

// A side quest asks to give up the one under way of its group only when both cost or both do not; a free quest never
// asks.
TEST_F(QuestOrdering, OnlyAQuestOfTheSameGroupAndTheSameNeedOfACostAsksToBeGivenUp) {
    const struct {
        int quest, underWay;
        bool asks;
    } cases[] = {{71, 73, true}, {71, 72, false}, {74, 73, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quest << " beside " << c.underWay);
        State().sQuestStatusList = {Quest(c.underWay, EQuestSTT::Ordering)};
        Show(c.quest);
        const size_t starts = m_proxy.Exchanges("quest2/Start").size();
        m_proxy.Spoil("quest2/Start", FaultProxy::Refusal("受注できません"));
        detail->OnReceive();
        Step(30);
        EXPECT_EQ(UiDriver::IsShown("サイドクエストを受注しています"), c.asks);
        EXPECT_EQ(m_proxy.Exchanges("quest2/Start").size(), starts + (c.asks ? 0 : 1)) << "ordered at once";
        if (c.asks)
            UiDriver::Tap("いいえ");
        else
            UiDriver::Tap("OK");
        Step(10);
    }
}

// A board opened on one quest, as a character in the field offers it, lets it be ordered outside the first gathering
// lesson.
TEST_F(QuestOrdering, ABoardOpenedOnOneQuestOffersItsOrder) {
    QuestShowResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef(QuestShow{.QST = Quest(74, EQuestSTT::Orderable)});
    m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)));
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(Quest(74, EQuestSTT::Orderable));
    const Handle<SceneObject> single = board->Object()->FindDescendant("Single");
    ASSERT_TRUE(single);
    EXPECT_TRUE(StepUntil(
        [&] {
            const Handle<SceneObject> order = single->FindDescendant("Order");
            return order && order->IsActiveInHierarchy();
        },
        600));
}

// The board's pane counts the quests under way that the board holds: a sixth free quest with five under way says that
// no more can be ordered, where a fifth is offered.
TEST_F(QuestOrdering, TheBoardsPaneOffersNoQuestPastTheLimitOfItsGroup) {
    SetTable(MasterData::Quest, R"([
        {DF: 81, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 一},
        {DF: 82, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 二},
        {DF: 83, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 三},
        {DF: 84, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 四},
        {DF: 85, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 五},
        {DF: 86, GROUP: Normal, CATEG: Sub_Normal, TYPE: Talk, NAME: 六}])");
    for (const auto& [underWay, offered] : {std::pair{5, false}, {4, true}}) {
        SCOPED_TRACE(underWay);
        State().sQuestStatusList = {Quest(86, EQuestSTT::Orderable)};
        for (int df = 81; df < 81 + underWay; ++df) State().sQuestStatusList.Add(Quest(df, EQuestSTT::Ordering));
        QuestShowResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(QuestShow{.QST = Quest(86, EQuestSTT::Orderable)});
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)), 4);
        const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
        board->Init(nullptr, nullptr, {}, nullptr, QuestListWindow::ETabKind::eFREE);
        const Handle<QuestDetailWindow> pane =
            board->Object()->GetInChildren<QuestListWindow>()->Object()->GetInChildren<QuestDetailWindow>(
                Inactive::Include);
        ASSERT_TRUE(pane);
        pane->Init(86, Quest(86, EQuestSTT::Orderable), {}, false, true);
        ASSERT_TRUE(StepUntil(
            [&] {
                return pane->ShownQuest() == 86 && (pane->Object()->FindDescendant("Order")->IsActive() ||
                                                    pane->Object()->FindDescendant("OrdersMax")->IsActive());
            },
            600));
        EXPECT_EQ(pane->Object()->FindDescendant("Order")->IsActive(), offered);
        EXPECT_EQ(pane->Object()->FindDescendant("OrdersMax")->IsActive(), !offered);
        DestroyImmediate(board->Object());
    }
}

// A delivery decided in the pane is handed in, and the title missions the server tells after it go to the pane's
// owner, whose main quests' unlock conditions show them.
class QuestHandIn : public GameUiTest, protected ProxiedSandbox {
protected:
    // The pane on a quest of one pebble of at least `quality`, in the given state, with the rucksack's pebbles, and the
    // server's answers to the hand-in and what follows it.
    Handle<QuestDetailWindow> Open(EQuestSTT state, int quality = 0,
                                   InventoryList::Items pebbles = {
                                       MakeRef(InventoryInfo{.ID = 12, .DF = 501, .QTY = 20})}) {
        SetTable(MasterData::Quest,
                 fmt::format("[{{DF: 81, GROUP: Side, CATEG: Side, TYPE: Delivery, NAME: 丸石, DLV: [{{DF: 501, BDR: "
                             "1, QTY: {}}}]}}]",
                             quality));
        // Those of a pane opened before go, so that only this pane's picker and confirmation are found.
        for (const Handle<SceneObject>& root : m_roots) DestroyImmediate(root);
        m_roots = {Spawn("use: UI/UI_Quest/QuestDetail"), Spawn("name: Popups"), Spawn("name: Delivery")};
        const Handle<QuestDetailWindow> detail = m_roots[0]->Get<QuestDetailWindow>();
        detail->SetTargetDetailRoot(m_roots[1]);
        detail->DeliveryRoot(m_roots[2]);
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = 81;
        quest->STT = static_cast<int>(state);
        QuestShowResponse show;
        show.ERR = 0;
        show.API = MakeRef(QuestShow{.QST = quest});
        show.INV = MakeRef(InventoryList{.RCK = pebbles});
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(show)), 3);
        QuestDeliverResponse delivered;
        delivered.ERR = 0;
        m_proxy.Spoil("quest2/Deliver", FaultProxy::Answer(MessagePack::Encode(delivered)));
        ResponseDataCommon filled;
        filled.ERR = 0;
        m_proxy.Spoil("quest2/Fill", FaultProxy::Answer(MessagePack::Encode(filled)));
        MissionTitleResponse missions;
        missions.ERR = 0;
        missions.API = {MakeRef(DegreeMissionInfo{.DF = 7, .NOW = 1, .NXT = 2})};
        m_proxy.Spoil("mission/Title", FaultProxy::Answer(MessagePack::Encode(missions)));
        detail->Init(81, quest, {}, false, true);
        return detail;
    }

    // Picks what the picker offers and agrees to hand it in; gives the confirmation, which is gone once agreed.
    Handle<QuestDeliveryConfirmDialog> Deliver(const Handle<QuestDetailWindow>& detail) {
        EXPECT_TRUE(StepUntil([&] { return detail->Object()->FindDescendant("Deliver")->IsActive(); }, 600));
        detail->OnDelivery();
        Step(2);
        const Handle<QuestDeliveryManager> picker = SceneObject::FindFirst<QuestDeliveryManager>();
        EXPECT_TRUE(picker);
        if (!picker) return nullptr;
        picker->OnDecide();
        Step();
        const Handle<QuestDeliveryConfirmDialog> confirm = SceneObject::FindFirst<QuestDeliveryConfirmDialog>();
        EXPECT_TRUE(confirm);
        if (confirm) confirm->OnDecide();
        return confirm;
    }

    List<Handle<SceneObject>> m_roots;
};

TEST_F(QuestHandIn, TheMissionsToldAfterADeliveryReachThePanesOwner) {
    const Handle<QuestDetailWindow> detail = Open(EQuestSTT::Ordering);
    List<Ref<DegreeMissionInfo>> told;
    detail->SetUpdateMission(Unowned([&told](List<Ref<DegreeMissionInfo>> list) { told = std::move(list); }));
    const Handle<QuestDeliveryConfirmDialog> confirm = Deliver(detail);
    ASSERT_TRUE(StepUntil([&] { return !told.empty(); }, 600)) << "the owner was not told the missions";
    EXPECT_EQ(told[0]->DF, 7);
    EXPECT_EQ(m_proxy.Exchanges("quest2/Deliver").size(), 1u);
    EXPECT_EQ(m_proxy.Exchanges("quest2/Start").size(), 0u) << "a quest under way was ordered again";
    // The confirmation has faded out and gone, rather than lying see-through over the pane and taking its taps.
    EXPECT_FALSE(confirm);
}

// A request for a better pebble than the worst one held starts from the worst that is good enough, and that one goes.
TEST_F(QuestHandIn, TheHandInStartsFromTheWorstPebbleThatIsGoodEnough) {
    const InventoryList::Items pebbles{MakeRef(InventoryInfo{.ID = 12, .DF = 501, .QTY = 20}),
                                       MakeRef(InventoryInfo{.ID = 13, .DF = 501, .QTY = 70}),
                                       MakeRef(InventoryInfo{.ID = 14, .DF = 501, .QTY = 40})};
    const Handle<QuestDetailWindow> detail = Open(EQuestSTT::Ordering, 30, pebbles);
    Deliver(detail);
    ASSERT_TRUE(StepUntil([&] { return m_proxy.Exchanges("quest2/Deliver").size() == 1; }, 600));
    const auto sent = MessagePack::Decode<APIQuestDeliver::Request>(m_proxy.Exchanges("quest2/Deliver")[0].Request());
    ASSERT_EQ(sent.DLV.Count(), 1);
    EXPECT_EQ(sent.DLV[0]->ID, 14) << "not the pebble of quality 20, which the request turns away";
}

// A quest not yet ordered that asks no cost can be handed in at once: it is ordered first, and its items go only once
// the server has taken the order.
TEST_F(QuestHandIn, AQuestNotYetOrderedIsOrderedFirstAndARefusedOrderHandsNothingIn) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "the order taken" : "the order refused");
        if (taken) {
            QuestStartResponse started;
            started.ERR = 0;
            m_proxy.Spoil("quest2/Start", FaultProxy::Answer(MessagePack::Encode(started)));
        } else {
            m_proxy.Spoil("quest2/Start", FaultProxy::Refusal("受注できません"));
        }
        const size_t starts = m_proxy.Exchanges("quest2/Start").size();
        const size_t deliveries = m_proxy.Exchanges("quest2/Deliver").size();
        const Handle<QuestDetailWindow> detail = Open(EQuestSTT::Orderable);
        Deliver(detail);
        ASSERT_TRUE(StepUntil([&] { return m_proxy.Exchanges("quest2/Start").size() == starts + 1; }, 600))
            << "the quest was not ordered";
        if (taken)
            EXPECT_TRUE(StepUntil([&] { return m_proxy.Exchanges("quest2/Deliver").size() == deliveries + 1; }, 600))
                << "the items were not handed in";
        else
            Step(60);
        EXPECT_EQ(m_proxy.Exchanges("quest2/Deliver").size(), deliveries + (taken ? 1 : 0));
        if (!taken) UiDriver::Tap("OK");
        Step(10);
    }
}

// A quest with a cost asks for the cost first, and only once it is agreed whether to give up a quest of its group and
// need of a cost under way, in every group.
TEST_F(QuestOrdering, ACostIsAgreedFirstAndTheQuestUnderWayIsAskedAfter) {
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: 採取チケット, CATEG: 1, ICON: 3}]");
    HoldWealth(EWealthKind::eTICKET, 5);
    const struct {
        int quest, underWay;
        bool asks;
    } cases[] = {{72, 76, true}, {75, 77, true}, {72, 73, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quest << " beside " << c.underWay);
        State().sQuestStatusList = {Quest(c.underWay, EQuestSTT::Ordering)};
        Show(c.quest);
        const size_t starts = m_proxy.Exchanges("quest2/Start").size();
        m_proxy.Spoil("quest2/Start", FaultProxy::Refusal("受注できません"));
        detail->OnReceive();
        Step(10);
        EXPECT_FALSE(UiDriver::IsShown("*上記クエストが進行中です*")) << "asked before the cost";
        const Handle<QuestCostConfirmDialog> question = SceneObject::FindFirst<QuestCostConfirmDialog>();
        ASSERT_TRUE(question);
        UiDriver::Tap("受注する");
        Step(30);
        EXPECT_FALSE(question) << "the agreed cost's question was only hidden";
        EXPECT_EQ(UiDriver::IsShown("*上記クエストが進行中です*"), c.asks);
        EXPECT_EQ(m_proxy.Exchanges("quest2/Start").size(), starts + (c.asks ? 0 : 1));
        UiDriver::Tap(c.asks ? "いいえ" : "OK");
        Step(10);
    }
}

// The target's detail asks how to get the item for the five kinds of quest whose target is an item, and for no other.
TEST_F(QuestOrdering, OnlyAQuestWhoseTargetIsAnItemAsksHowToGetIt) {
    SetTable(MasterData::Item, "[{DF: 5, NAME: 丸石}]");
    SetTable(MasterData::Quest, R"([
        {DF: 81, GROUP: Side, CATEG: Side, TYPE: Alter, MIX: [{DF: 5, BDR: 1}]},
        {DF: 82, GROUP: Side, CATEG: Side, TYPE: Delivery, DLV: [{DF: 5, BDR: 1}]},
        {DF: 83, GROUP: Side, CATEG: Side, TYPE: Alchemy, ALC: [{DF: 5, BDR: 1}]},
        {DF: 84, GROUP: Side, CATEG: Side, TYPE: Item, GET: [{DF: 5, BDR: 1}]},
        {DF: 85, GROUP: Side, CATEG: Side, TYPE: TalkDelivery, DLV: [{DF: 5, BDR: 1}]},
        {DF: 86, GROUP: Side, CATEG: Side, TYPE: Pickup, PIC: [{DF: 5, BDR: 1}]},
        {DF: 87, GROUP: Side, CATEG: Side, TYPE: TalkItem, SPE: [{DF: 5, BDR: 1}]},
        {DF: 88, GROUP: Side, CATEG: Side, TYPE: Battle, BTL: [{DF: 5, BDR: 1}]}])");
    FairyItemResponse reply;
    reply.ERR = 0;
    const struct {
        int quest;
        bool asks;
    } cases[] = {{81, true}, {82, true}, {83, true}, {84, true}, {85, true}, {86, false}, {87, false}, {88, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        State().sQuestStatusList = List<Ref<QuestDetail>>::Empty();
        Show(c.quest);
        const size_t asked = m_proxy.Exchanges("com/fairy/Item").size();
        m_proxy.Spoil("com/fairy/Item", FaultProxy::Answer(MessagePack::Encode(reply)));
        detail->OnTargetDetail();
        Step(10);
        EXPECT_EQ(m_proxy.Exchanges("com/fairy/Item").size(), asked + (c.asks ? 1 : 0));
        for (const Handle<ItemDetailWindow>& popup :
             SceneObject::Find("Popups")->GetAllInChildren<ItemDetailWindow>(Inactive::Include))
            DestroyImmediate(popup->Object());
    }
}

// A quest shown before shows its kept progress again without asking the server; a later show's items replace the kept
// ones. The owned counts are the rucksack's and the container's apart, and a delivery counts everything outside the
// container.
TEST_F(QuestOrdering, AShownQuestIsKeptAndItsItemsCountedWhereTheyLie) {
    SetTable(MasterData::Quest, R"([
        {DF: 91, GROUP: Side, CATEG: Side, TYPE: Delivery, NAME: 丸石, DLV: [{DF: 5, QTY: 5, BDR: 2}]},
        {DF: 92, GROUP: Side, CATEG: Side, TYPE: Talk, NAME: 渡し場}])");
    const auto item = [](int id, int quality) { return MakeRef(InventoryInfo{.ID = id, .DF = 5, .QTY = quality}); };
    const auto show = [&](int df, Ref<InventoryList> held) {
        QuestShowResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(QuestShow{.QST = Quest(df, EQuestSTT::Orderable)});
        reply.INV = std::move(held);
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)));
        detail->Init(df, Quest(df, EQuestSTT::Orderable), {}, false, true);
        ASSERT_TRUE(StepUntil([&] { return detail->Object()->FindDescendant("Order")->IsActive(); }, 600));
    };
    const auto counts = [&] {
        const auto text = [&](std::string_view path) {
            return std::string(detail->Object()->FindChild(path)->Get<Label>()->text);
        };
        return text("Body/Goal/Have/Ruck") + " " + text("Body/Goal/Have/Container") + " " +
               (detail->Object()->FindChild("Body/Actions/Deliver")->IsActive() ? "deliver" : "-");
    };
    const auto held = MakeRef<InventoryList>();
    held->RCK = {item(1, 10), item(2, 0)};
    held->EQU = {item(3, 10)};
    held->CON = {item(4, 10), item(5, 30)};
    show(91, held);
    EXPECT_EQ(counts(), "1 2 deliver");

    show(92, nullptr);
    const size_t shows = m_proxy.Exchanges("quest2/Show").size();
    detail->Init(91, Quest(91, EQuestSTT::Orderable), {}, false, true);
    EXPECT_EQ(m_proxy.Exchanges("quest2/Show").size(), shows) << "kept";
    EXPECT_EQ(counts(), "1 2 deliver") << "at once";

    detail->RemoveDetail(91);
    const auto fewer = MakeRef<InventoryList>();
    fewer->RCK = {item(2, 0)};
    show(91, fewer);
    EXPECT_EQ(counts(), "0 0 -") << "the new show's items";
}

// A cost the player cannot pay asks to buy it in the shop, saying how many are missing, where the shop can be reached;
// otherwise, and in the field, the cost's own question comes.
TEST_F(QuestOrdering, AShortCostOffersTheShopOnlyWhereItCanBeReached) {
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: 採取チケット, CATEG: 1, ICON: 3}]");
    const struct {
        int held;
        eSystemMenuKind scene;
        bool shop;
    } cases[] = {
        {1, eSystemMenuKind::Academy, true}, {3, eSystemMenuKind::Academy, false}, {1, eSystemMenuKind::Field, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " held");
        State().sQuestStatusList = List<Ref<QuestDetail>>::Empty();
        HoldWealth(EWealthKind::eTICKET, c.held);
        AssumeScene(c.scene);
        Show(75);
        detail->OnReceive();
        Step(10);
        EXPECT_EQ(UiDriver::IsShown("受注条件を満たしていません"), c.shop);
        if (c.shop) EXPECT_TRUE(UiDriver::IsShown("*採取チケット×3*※2個不足しています*"));
        const Handle<QuestCostConfirmDialog> cost = SceneObject::FindFirst<QuestCostConfirmDialog>();
        EXPECT_EQ(static_cast<bool>(cost), !c.shop);
        if (cost) DestroyImmediate(cost->Object());
        if (c.shop) UiDriver::Tap("いいえ");
        Step(10);
        AssumeScene(eSystemMenuKind::Academy);
    }
}

// On the event tab, agreeing to buy the missing cost ends the board at once, rather than going back to the event page,
// and asks for the shop on the tab of the cost's kind.
TEST_F(QuestOrdering, BuyingAShortCostFromTheEventTabLeavesTheBoardForTheShopAtOnce) {
    using ETabKind = QuestListWindow::ETabKind;
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: 採取チケット, CATEG: 4, ICON: 3}]");
    SetTable(MasterData::Quest, R"([{DF: 78, NAME: 祭の試練, CATEG: Event_Normal, GROUP: Event, TYPE: Talk, EVENT: 0,
                                     COST: {WTH: {DF: 3, CNT: 3}}}])");
    HoldWealth(EWealthKind::eTICKET, 1);
    AssumeScene(eSystemMenuKind::Academy);
    State().sQuestStatusList = {Quest(78, EQuestSTT::Orderable)};
    ShopMenuCom::si_StartTab = 0;
    // The board shows the event's one quest at once, as the server's show tells it.
    QuestShowResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef(QuestShow{.QST = Quest(78, EQuestSTT::Orderable)});
    m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)));
    std::vector<bool> exits;
    Handle<QuestListWindow> list;
    std::optional<ETabKind> tabAtExit;
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {}, Unowned([&](bool, int, bool shop) {
                    exits.push_back(shop);
                    if (list) tabAtExit = list->NowTab();
                }),
                ETabKind::eEVENT);
    list = board->Object()->GetInChildren<QuestListWindow>(Inactive::Include);
    const Handle<QuestDetailWindow> shown = board->Object()->GetInChildren<QuestDetailWindow>(Inactive::Include);
    ASSERT_TRUE(list && shown);
    ASSERT_TRUE(StepUntil([&] { return shown->Object()->FindDescendant("Order")->IsActiveInHierarchy(); }, 600));
    shown->OnReceive();
    UiDriver::Wait("受注条件を満たしていません");
    UiDriver::Tap("はい");
    ASSERT_TRUE(StepUntil([&] { return !exits.empty(); }, 300)) << "the board did not end";
    EXPECT_EQ(exits, std::vector<bool>{true});
    EXPECT_EQ(tabAtExit, ETabKind::eEVENT) << "not by the event page";
    EXPECT_EQ(ShopMenuCom::si_StartTab, 4);
}

// Giving up a quest under way says that a paid cost is not returned and, for a quest that comes again, that it can be
// tried again.
TEST_F(QuestOrdering, GivingUpSaysWhatIsLostAndWhatComesAgain) {
    SetTable(MasterData::Wealth, "[{DF: 3, NAME: 採取チケット, CATEG: 1, ICON: 3}]");
    const struct {
        int categ;
        bool paid;
        const char* text;
    } cases[] = {
        {static_cast<int>(EQuestCategory::Side), false, "クエストを破棄しますか？"},
        {static_cast<int>(EQuestCategory::Side), true,
         "クエストを破棄しますか？※受注時に消費した採取チケットは戻りません"},
        {static_cast<int>(EQuestCategory::Sub_Extra), false, "クエストを破棄しますか？※一定時間後に再挑戦可能です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Ref<QuestDetail> quest = Quest(71, EQuestSTT::Ordering);
        quest->CATEG = c.categ;
        if (c.paid) quest->CST = MakeRef(CostInfo{.WTH = MakeRef(DfCntInfo{.DF = 3, .CNT = 1})});
        QuestShowResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(QuestShow{.QST = quest});
        m_proxy.Spoil("quest2/Show", FaultProxy::Answer(MessagePack::Encode(reply)));
        detail->CacheClear();
        detail->Init(71, quest, {}, false, true);
        ASSERT_TRUE(StepUntil([&] { return detail->Object()->FindDescendant("Cancel")->IsActive(); }, 600));
        detail->OnCancel();
        UiDriver::Wait(c.text);
        UiDriver::Tap("いいえ");
        Step(10);
    }
}

// The character who joins the party when a sample quest is finished, with the sample tables and pictures.
class QuestRewardChara : public ContentUiTest {
protected:
    static constexpr int kFirstLesson = 100001001;  // brings nobody
    static constexpr int kLakeside = 100001002;     // brings Galen, whose second skill comes at level 10

    QuestRewardChara() {
        const Handle<SceneObject> screen = Resources::Instantiate("kit/Screen");
        detail = Spawn("use: UI/UI_Quest/QuestDetail", screen)->Get<QuestDetailWindow>();
        popups = Spawn("name: Popups", screen);
    }
    void Show(int quest) { Part("Body/Rewards")->Get<QuestReward>()->Init(MasterData::Quest->Find(quest), popups); }
    Handle<SceneObject> Part(std::string_view path) const { return detail->Object()->FindChild(path); }
    // The texts shown at or below it, joined by blanks.
    static std::string TextOf(Handle<SceneObject> object) {
        std::string texts;
        for (const Handle<Label>& label : object->GetAllInChildren<Label>())
            if (!label->text.empty()) texts += (texts.empty() ? "" : " ") + std::string(label->text);
        return texts;
    }

    Handle<QuestDetailWindow> detail;
    Handle<SceneObject> popups;
};

TEST_F(QuestRewardChara, TheJoiningCharacterIsShownWithItsSkillsAtTheLevelCap) {
    const struct {
        int cap;
        std::string skills;
    } cases[] = {
        {80, "盾くずし 詳細 衛士の構え 詳細"},  // both learnt, none locked
        {5, "盾くずし 詳細"},                   // a skill beyond the cap is not listed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        State().iLEVEL_CAP = c.cap;
        Show(kLakeside);
        const Handle<SceneObject> row = Part("Body/Rewards/Chara");
        ASSERT_TRUE(row->IsActive());
        EXPECT_EQ(row->Get<ItemBarChara>()->CharaDF(), 4);
        EXPECT_EQ(TextOf(row), "ガレン");
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(row->FindDescendant("Icon")->Get<Picture>()->texture); }));

        UiDriver::Tap("ガレン");
        const Handle<SkillListWindow> window = popups->GetInChildren<SkillListWindow>();
        ASSERT_TRUE(window);
        EXPECT_EQ(TextOf(window->Object()->FindDescendant("Tabs")), "キャラスキル");
        EXPECT_EQ(TextOf(window->Object()->FindDescendant("NamePlate")), "ガレン");
        EXPECT_EQ(TextOf(window->Object()->FindDescendant("Page")), c.skills);
        UiDriver::Tap("Close");
        EXPECT_TRUE(StepUntil([&] { return !window; }));
    }

    // A quest that brings nobody hides the row that the last one showed.
    Show(kFirstLesson);
    EXPECT_FALSE(Part("Body/Rewards/Chara")->IsActive());
    EXPECT_FALSE(UiDriver::IsShown("ガレン"));
}

// However many rewards a quest gives, their tiles keep clear of the joining character's bar and inside the pane; they
// keep their size while they fit.
TEST_F(QuestRewardChara, TheRewardTilesNeverRunUnderTheJoiningCharacter) {
    const Ref<MasterQuestInfo> sample = MasterData::Quest->Find(kLakeside);
    ASSERT_TRUE(sample && sample->PARTY_IN > 0 && !sample->RWD_ITEM.empty());
    const Handle<SceneObject> tiles = Part("Body/Rewards/Tiles");
    const float fullScale = tiles->LocalScale().x;
    const auto span = [](Handle<SceneObject> object) {
        const std::array<Vec3, 4> corners = object->Get<UiRect>()->WorldCorners();
        return std::pair{corners[0].x, corners[2].x};
    };
    const float paneLeft = span(detail->Object()).first, paneRight = span(detail->Object()).second;
    const struct {
        int items;
        bool joins;
        bool fits;  // at the tiles' own size
    } cases[] = {{2, true, true}, {3, true, false},  {8, true, false},
                 {1, true, true}, {9, false, false}, {4, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} items, {}", c.items, c.joins ? "a character joins" : "nobody joins"));
        const auto quest = MakeRef<MasterQuestInfo>(*sample);
        if (!c.joins) quest->PARTY_IN = 0;
        quest->RWD_ITEM.Clear();
        for (int i = 0; i < c.items; ++i) quest->RWD_ITEM.Add(MakeRef(*sample->RWD_ITEM[0]));
        Part("Body/Rewards")->Get<QuestReward>()->Init(quest, popups);
        Step(1);
        const List<Handle<ItemBar>> shown = tiles->GetAllInChildren<ItemBar>().FindAll(
            [](const Handle<ItemBar>& bar) { return bar->Object()->IsActiveInHierarchy(); });
        ASSERT_EQ(shown.Count(), c.items + static_cast<int>(sample->RWD_WTH.Count()));
        const float limit = c.joins ? span(Part("Body/Rewards/Chara")).first : paneRight;
        for (const Handle<ItemBar>& tile : shown) {
            const auto [left, right] = span(tile->Object());
            EXPECT_GE(left, paneLeft);
            EXPECT_LT(right, limit);
        }
        if (c.fits) EXPECT_FLOAT_EQ(tiles->LocalScale().x, fullScale) << "shrunk though they fit";
    }
}

}  // namespace
