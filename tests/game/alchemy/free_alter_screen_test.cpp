// The co-op alchemy screen of one player at home, against a real sandbox: the keyword window, and the view of a
// synthesis that the room holds.
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/alter_keyword_help_effect.h"
#include "game/alchemy/alter_keyword_select.h"
#include "game/alchemy/free_alter_execute.h"
#include "game/alchemy/free_alter_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/hud/game_ui_common.h"
#include "game/items/item_kinds.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"
#include "support/wealth.h"

using namespace UiDriver;

namespace {

namespace Store = SyncData_MultiPlay;

constexpr int kOwn = 1;
constexpr int kOther = 2;

class FreeAlterScreenTest : public RoadTest {
protected:
    FreeAlterScreenTest() {
        GoHome();
        Store::m_playerID = kOwn;
        for (const int id : {kOwn, kOther}) Store::m_charaList[id] = MakeRef<MultiPlay_CharaData>(id, 0);
        const Handle<SceneObject> made = Game_UI_Common::Instance()->AddUI(FreeAlterManager::kPath, false);
        made->SetActive(false);
        m_screen = made->Get<FreeAlterManager>();
    }
    ~FreeAlterScreenTest() override { Store::Clear(); }

    Handle<AlterKeywordSelect> Keywords() const { return m_screen->m_sKeywordSelect; }
    Handle<FreeAlterExecute> View() const { return m_screen->m_sExecuteWindow; }
    bool DecideEnabled() const { return Keywords()->m_sDecide->interactable; }
    void Choose(const char* position, const char* word) {
        Tap(position);
        Tap(word);
    }
    // The other player's synthesis, as the room would hold it.
    Ref<MultiPlay_AlchemyData> HostedByOther() {
        const Ref<MultiPlay_AlchemyData> data = MakeRef<MultiPlay_AlchemyData>(kOther);
        data->SetKeywords(1, 2, 3);
        Store::m_alchemyList[kOther] = data;
        return data;
    }

    Handle<FreeAlterManager> m_screen;
};

TEST_F(FreeAlterScreenTest, DecidingNeedsAllThreeKeywordsAndStartsTheOwnSynthesis) {
    m_screen->Init(kOwn);
    Wait("キーワードを選ぶ");
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eSELECT_KEYWORD);
    EXPECT_FALSE(DecideEnabled());
    Choose("Frame/P0", "ぷるぷるの");
    Choose("Frame/P1", "静かな");
    EXPECT_FALSE(DecideEnabled()) << "two of three";
    Choose("Frame/P2", "盾");
    EXPECT_TRUE(DecideEnabled());
    Tap("決定");
    Wait("ぷるぷるの静かな盾");
    ASSERT_TRUE(Keywords()->m_sDecideTitle->m_goParticle);
    EXPECT_TRUE(Keywords()->m_sDecideTitle->m_goParticle->IsActiveInHierarchy()) << "sparkles about the title";
    Do("seconds 2");
    const Ref<MultiPlay_AlchemyData> started = PhotonView_MultiPlay::GetAlchemyDataFromCharaID(kOwn);
    ASSERT_TRUE(started);
    EXPECT_EQ(std::tuple(started->Keyword01(), started->Keyword02(), started->Keyword03()), std::tuple(1, 4, 6));
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eWAIT);
    EXPECT_TRUE(View()->Object()->IsActiveInHierarchy());
    EXPECT_EQ(View()->m_sTitle->text, "ぷるぷるの静かな盾");
    EXPECT_TRUE(View()->m_sExecuteButton->IsHost());
    EXPECT_FALSE(View()->m_sExecuteButton->m_sButton->interactable) << "no slot holds an item";
}

// Each position lists its own words, in their order, and nothing more.
TEST_F(FreeAlterScreenTest, EachKeywordPositionListsItsWordsInOrder) {
    m_screen->Init(kOwn);
    Wait("キーワードを選ぶ");
    const std::pair<const char*, std::vector<std::string>> positions[] = {
        {"Frame/P0",
         {"かちかちの", "ぷるぷるの", "ころころの", "ちくちくの", "ふわふわの", "どっしりの", "ひらひらの",
          "きらきらの"}},
        {"Frame/P1",
         {"あつい", "つめたい", "毒々しい", "しびれる", "静かな", "怖い", "パワフルな", "すばやい", "頑丈な", "癒しの",
          "技巧の"}},
        {"Frame/P2",
         {"攻撃アイテム", "補助アイテム", "ごはん", "斬撃武器", "打撃武器", "遠距離武器", "盾", "体装備", "頭装備",
          "アクセサリ"}},
    };
    for (const auto& [position, words] : positions) {
        Tap(position);
        Do("frames 2");
        std::vector<std::string> shown;
        for (int i = 0; i < Keywords()->UseCount(); ++i)
            if (Keywords()->Get(i)->Object()->IsActiveInHierarchy()) shown.push_back(Keywords()->Get(i)->Name());
        EXPECT_EQ(shown, words) << position;
    }
}

TEST_F(FreeAlterScreenTest, ClosingTheKeywordsUndecidedLeavesTheScreenAndKeepsTheChoicesForNextTime) {
    m_screen->Init(kOwn);
    Choose("Frame/P0", "きらきらの");
    Choose("Frame/P1", "技巧の");
    Choose("Frame/P2", "アクセサリ");
    Tap("Frame/Close");
    Do("seconds 1");
    EXPECT_FALSE(m_screen->IsActive());
    EXPECT_FALSE(PhotonView_MultiPlay::GetAlchemyDataFromCharaID(kOwn)) << "nothing was started";
    m_screen->Init(kOwn);
    Wait("キーワードを選ぶ");
    EXPECT_EQ(Keywords()->Keywords(), (std::array<int, 3>{7, 10, 9}));
    EXPECT_EQ(Keywords()->m_asSelectButtons[2].sWord->text, "アクセサリ");
    EXPECT_TRUE(DecideEnabled());
}

TEST_F(FreeAlterScreenTest, AMemberSeesTheHostsSynthesisAndCannotMakeIt) {
    const Ref<MultiPlay_AlchemyData> data = HostedByOther();
    m_screen->Init(kOther);
    Do("seconds 1");
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eWAIT);
    EXPECT_EQ(View()->m_sTitle->text, "ぷるぷるの毒々しい斬撃武器");
    EXPECT_EQ(View()->m_sSpoon.sNum->text, "1");
    // Each slot names and draws the kind of item it asks for: stone, liquid, leaves, fruit and meat.
    const std::pair<const char*, ESubCategory> kinds[] = {{"石材", ESubCategory::eSTONE},
                                                          {"液体", ESubCategory::eLIQUID},
                                                          {"草葉", ESubCategory::eLEAF},
                                                          {"果実", ESubCategory::eFRUIT},
                                                          {"肉", ESubCategory::eMEAT}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(View()->Cell(i)->m_sCategoryName->text, kinds[i].first) << "slot " << i;
        EXPECT_EQ(View()->Cell(i)->m_sCategoryIcon->sprite, UIDefine::GetCategoryIconName(kinds[i].second));
    }
    EXPECT_FALSE(View()->m_sExecuteButton->m_sGuideWord->Object()->IsActive()) << "the host's to read";
    // A slot of the other's with an item in it: ready, but only the host may make it.
    const Ref<MultiPlay_AlchemyMaterialData> slot = MakeRef<MultiPlay_AlchemyMaterialData>(2, kOther);
    slot->SetInventoryID(77);
    data->MaterialList[0] = slot;
    Do("frames 2");
    EXPECT_TRUE(View()->Cell(2)->m_goReady->IsActive());
    EXPECT_FALSE(View()->m_sExecuteButton->m_sButton->interactable);
    // Given up, the slot is free again and shows no item in it; claimed again, its member is choosing.
    slot->SetIsCancel(true);
    Do("frames 2");
    EXPECT_FALSE(View()->Cell(2)->m_goReady->IsActive());
    EXPECT_FALSE(View()->Cell(2)->m_goSelect->IsActive());
    data->MaterialList[1] = MakeRef<MultiPlay_AlchemyMaterialData>(2, kOther);
    Do("frames 2");
    EXPECT_FALSE(View()->Cell(2)->m_goReady->IsActive());
    EXPECT_TRUE(View()->Cell(2)->m_goSelect->IsActive());
    // The host gives up: the member is told and the screen closes.
    data->SetIsCancel(true);
    Wait("錬金がキャンセルされました。※素材は手元に戻りました。");
    Do("seconds 1");
    EXPECT_FALSE(m_screen->IsActive());
}

TEST_F(FreeAlterScreenTest, TheHelpMarksOnlyTheSlotsWithoutAnItem) {
    const Ref<MultiPlay_AlchemyData> data = HostedByOther();
    m_screen->Init(kOther);
    Do("seconds 1");
    const Handle<AlterKeywordHelpEffect> help = View()->m_sHelpEffect;
    ASSERT_TRUE(help);
    EXPECT_FALSE(help->Object()->IsActive()) << "hidden until the synthesis is made";
    const auto put = [&](int key, int index, int64_t item) {
        const Ref<MultiPlay_AlchemyMaterialData> slot = MakeRef<MultiPlay_AlchemyMaterialData>(index, kOther);
        slot->SetInventoryID(item);
        data->MaterialList[key] = slot;
    };
    put(0, 1, 5);
    put(1, 3, 0);  // claimed, still being chosen
    help->Init(data);
    EXPECT_TRUE(help->IsAnim());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(help->IsShown(i), i != 1) << "slot " << i;
    Do("seconds 2");
    EXPECT_FALSE(help->IsAnim());
    help->Reset();
    data->MaterialList[1]->SetIsCancel(true);
    for (const int index : {0, 2, 3, 4}) put(index + 10, index, 6);
    help->Init(data);
    EXPECT_FALSE(help->Object()->IsActive()) << "every slot holds an item";
    EXPECT_FALSE(help->IsAnim());
}

// Only the host makes the synthesis, once a slot holds an item and a spoon is at hand; the spoon block asks one.
TEST_F(FreeAlterScreenTest, TheHostMakesItOnceASlotHoldsAnItemAndASpoonIsAtHand) {
    const Ref<MultiPlay_AlchemyData> data = MakeRef<MultiPlay_AlchemyData>(kOwn);
    data->SetKeywords(1, 2, 3);
    Store::m_alchemyList[kOwn] = data;
    m_screen->Init(kOwn);
    Do("seconds 1");
    ASSERT_EQ(m_screen->State(), FreeAlterManager::EState::eWAIT);
    const auto makeable = [&](int spoons, int64_t item) {
        HoldWealth(EWealthKind::eSPOON, spoons);
        const Ref<MultiPlay_AlchemyMaterialData> slot = MakeRef<MultiPlay_AlchemyMaterialData>(0, kOther);
        slot->SetInventoryID(item);
        data->MaterialList[0] = slot;
        Do("frames 2");
        EXPECT_EQ(View()->m_sSpoon.sNum->text, "1");
        return View()->m_sExecuteButton->m_sButton->interactable;
    };
    // The host is told that the synthesis waits for an item only while no slot holds one.
    const auto told = [&] { return View()->m_sExecuteButton->m_sGuideWord->Object()->IsActive(); };
    Do("frames 2");
    EXPECT_TRUE(told());
    {
        // Read beside the button, not under it, and inside the host's card.
        const FreeAlterExecuteButton& host = *View()->m_sExecuteButton;
        const Box guide = BoxOf(*host.m_sGuideWord);
        EXPECT_FALSE(guide.Overlaps(BoxOf(*host.m_sButton->Object()->Get<UiRect>())))
            << "the guide runs into the button";
        EXPECT_TRUE(BoxOf(*host.Object()->Get<UiRect>()).Contains(guide)) << "the guide runs out of its card";
    }
    EXPECT_TRUE(makeable(3, 5));
    EXPECT_FALSE(told());
    EXPECT_TRUE(makeable(1, 5));
    EXPECT_FALSE(makeable(0, 5)) << "no spoon";
    EXPECT_FALSE(told()) << "the item is in, the spoon is what is missing";
    EXPECT_FALSE(makeable(3, 0)) << "the slot's member is still choosing";
    EXPECT_TRUE(told());
}

// A slot that the room grants the player opens the picker for its kind of material; leaving the picker with nothing
// chosen gives the slot up.
TEST_F(FreeAlterScreenTest, APickerLeftWithNothingChosenGivesTheSlotUp) {
    const Ref<MultiPlay_AlchemyData> data = MakeRef<MultiPlay_AlchemyData>(kOwn);
    data->SetKeywords(1, 2, 3);
    Store::m_alchemyList[kOwn] = data;
    m_screen->Init(kOwn);
    Do("seconds 1");
    m_screen->OnSelectMaterial(View()->Cell(0));
    // The room's answer: the slot is the player's.
    const Ref<MultiPlay_AlchemyMaterialData> slot = MakeRef<MultiPlay_AlchemyMaterialData>(0, kOwn);
    slot->SetInventoryID(77);
    data->MaterialList[0] = slot;
    Game().WaitUntil([&] { return m_screen->State() == FreeAlterManager::EState::eSELECT_MATERIAL; }, "the picker");
    EXPECT_EQ(slot->InventoryID(), 0) << "the claim starts empty";
    Do("seconds 1\nback\nseconds 1");
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eWAIT);
    EXPECT_TRUE(slot->IsCancel());
}

// The item put into a slot is used up when the host makes the synthesis, so a favourite asks first: a no keeps the
// picker open and puts nothing in, a yes puts the item in.
TEST_F(FreeAlterScreenTest, PuttingInAFavouriteAsksFirst) {
    constexpr int kWater = 10050001;
    constexpr int kLiquidSlot = 1;
    constexpr std::string_view kPut = "alchemy/free/Put";
    const InventoryList::Items waters = GameStateManager::Instance()->Inventory()->FindAll(kWater, false);
    ASSERT_FALSE(waters.empty());
    const int64_t id = waters[0]->ID;
    bool locked = false;
    NetworkManager::InventoryHold(id, Unowned([&](Ref<ResponseDataCommon>) { locked = true; }));
    Game().WaitUntil([&] { return locked; }, "the lock");

    const Ref<MultiPlay_AlchemyData> data = MakeRef<MultiPlay_AlchemyData>(kOwn);
    data->SetKeywords(1, 2, 3);
    Store::m_alchemyList[kOwn] = data;
    m_screen->Init(kOwn);
    Do("seconds 1");
    m_screen->OnSelectMaterial(View()->Cell(kLiquidSlot));
    const Ref<MultiPlay_AlchemyMaterialData> slot = MakeRef<MultiPlay_AlchemyMaterialData>(kLiquidSlot, kOwn);
    data->MaterialList[0] = slot;
    Game().WaitUntil([&] { return m_screen->State() == FreeAlterManager::EState::eSELECT_MATERIAL; }, "the picker");
    Do(fmt::format("wait Kind{}\ntap Kind{}\nwait ID{}\ntap ID{}\ntap PickerDecide/Decide", kWater, kWater, id, id));
    Do("wait ロック中のアイテム\ntap Answers/No\ngone ロック中のアイテム\nseconds 1");
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eSELECT_MATERIAL) << "still choosing";
    EXPECT_EQ(slot->InventoryID(), 0);
    EXPECT_FALSE(slot->IsCancel());

    EXPECT_EQ(Requests(kPut), 0);

    Do("tap PickerDecide/Decide\nwait ロック中のアイテム\ntap 続ける\ngone ロック中のアイテム\nseconds 1");
    EXPECT_EQ(m_screen->State(), FreeAlterManager::EState::eWAIT);
    EXPECT_EQ(Requests(kPut), 1) << "the item goes to the server for the host's synthesis";
}

// Leaving asks first; a yes gives up the player's own slots, and the host's leaving ends the whole synthesis.
TEST_F(FreeAlterScreenTest, TheHostsConfirmedLeaveEndsTheSynthesisAndItsOwnSlots) {
    const Ref<MultiPlay_AlchemyData> data = MakeRef<MultiPlay_AlchemyData>(kOwn);
    data->SetKeywords(1, 2, 3);
    Store::m_alchemyList[kOwn] = data;
    const Ref<MultiPlay_AlchemyMaterialData> own = MakeRef<MultiPlay_AlchemyMaterialData>(1, kOwn);
    const Ref<MultiPlay_AlchemyMaterialData> other = MakeRef<MultiPlay_AlchemyMaterialData>(2, kOther);
    data->MaterialList[0] = own;
    data->MaterialList[1] = other;
    m_screen->Init(kOwn);
    Do("seconds 1");
    m_screen->OnCloseButton();
    Do("wait 錬金をキャンセルしますか？\ntap いいえ\nseconds 1");
    EXPECT_TRUE(m_screen->IsActive());
    EXPECT_FALSE(data->IsCancel());
    m_screen->OnCloseButton();
    Do("wait 錬金をキャンセルしますか？\ntap はい\nseconds 1");
    EXPECT_TRUE(data->IsCancel());
    EXPECT_TRUE(own->IsCancel());
    EXPECT_FALSE(other->IsCancel()) << "another's slot is theirs to give up";
    EXPECT_FALSE(m_screen->IsActive());
}

// Every member's screen shows the host's result, named under its icon, and then closes by itself.
TEST_F(FreeAlterScreenTest, TheResultIsShownAndTheScreenClosesByItself) {
    const Ref<MultiPlay_AlchemyData> data = HostedByOther();
    m_screen->Init(kOther);
    Do("seconds 1");
    data->ResultList[MultiPlay_AlchemyData::kResultKey] = MakeRef<MultiPlay_AlchemyResultData>(10010001, 40, 1);
    data->SetIsResult(true);
    Wait("できあがり！");
    Wait("湖畔の丸石");
    Game().WaitUntil([&] { return !m_screen->IsActive(); }, "the screen to close", 30);
}

}  // namespace
