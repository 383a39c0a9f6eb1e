#include "game/items/detail/item_detail_window.h"
#include "game/items/party/party_item_manager.h"
#include "game/items/picker/item_select_page.h"
#include "game/items/screens/storage_fixture.h"
#include "game/net/schema/party.h"

using namespace UiDriver;

class PartyItemTest : public StorageTest {
protected:
    PartyItemTest() {
        const Ref<PartyItemResponse> reply = Fetch();
        m_info = reply->API;
        m_screen->Init(reply->INV, m_info, Unowned([this](EPartyMode mode, int) { m_request = mode; }), Windows());
    }

    Ref<PartyItemResponse> Fetch() {
        Ref<PartyItemResponse> reply;
        NetworkManager::PartyItemInfo(Unowned([&](Ref<PartyItemResponse> res) { reply = res; }));
        Game().WaitUntil([&] { return static_cast<bool>(reply); }, "the battle items");
        return reply;
    }
    // Slot number and item, in the order of the list.
    static List<std::pair<int, int>> Pairs(const List<Ref<PartyItemData>>& slots) {
        return slots.Map([](const Ref<PartyItemData>& slot) { return std::pair(slot->NO, slot->DF); });
    }
    void Choose(int row, int df) { Do(fmt::format("tap Rows/{:03}\ntap Kind{}\ntap 決定\ngone Picking", row, df)); }
    void AwaitRow(int row, int df) {
        Game().WaitUntil([&] { return m_screen->Get(row)->ItemID() == df; }, "the row");
    }

    Handle<PartyItemManager> m_screen = Make<PartyItemManager>("UI/Storage/PartyItems");
    Ref<PartyItemInfo> m_info;
    std::optional<EPartyMode> m_request;
};

TEST_F(PartyItemTest, SlotsAreFilledAndEmptiedAndEveryChangeIsSaved) {
    // An empty slot says so and shows no item; a filled one shows its item's tile.
    const auto shows = [&](int row) {
        const Handle<SceneObject> slot = m_screen->Get(row)->Object();
        return std::pair(slot->FindChild("Empty")->IsActiveInHierarchy(),
                         slot->FindChild("Tile")->FindDescendant("Touch")->IsActiveInHierarchy());
    };
    EXPECT_EQ(shows(2), std::pair(true, false));
    Choose(2, kSalve);
    AwaitRow(2, kSalve);
    EXPECT_EQ(shows(2), std::pair(false, true));
    EXPECT_EQ(m_screen->Get(2)->Count(), Inventory()->FindRck(kSalve).Count());
    // Held, the slot's item shows its details.
    EXPECT_FALSE(SceneObject::FindFirst<ItemDetailWindow>());
    Hold(m_screen->Get(2)->Object()->FindChild("Tile")->FindDescendant("Touch")->Path(), 0.8f);
    Do("frames 2");
    ASSERT_TRUE(SceneObject::FindFirst<ItemDetailWindow>());
    Do("back\nseconds 1");

    // A kind that another slot of the tab holds is not offered, and a cancel saves nothing.
    Do(fmt::format("tap Rows/000\ntap Kind{}", kBall));
    EXPECT_FALSE(IsShown(fmt::format("Kind{}", kSalve)));
    Do("back\ngone Picking");
    EXPECT_EQ(Pairs(Fetch()->API->MANU->LIST), (List<std::pair<int, int>>{{3, kSalve}}));

    // The other tab may hold it too, in the slot of its category.
    Do("tap Auto\nwait 攻撃\ntap Rows/001\nwait Picking");
    EXPECT_FALSE(IsShown(fmt::format("Kind{}", kBall)));
    Do("back\ngone Picking");
    Choose(1, kSalve);
    AwaitRow(1, kSalve);

    Tap("Manual");
    Choose(2, kSalve);
    AwaitRow(2, 0);
    EXPECT_EQ(shows(2), std::pair(true, false));
    const Ref<PartyItemInfo> saved = Fetch()->API;
    EXPECT_TRUE(saved->MANU->LIST.empty());
    EXPECT_EQ(Pairs(saved->AUTO), (List<std::pair<int, int>>{{2, kSalve}}));

    Do("tap Bar/Back");
    Game().WaitUntil([&] { return m_request == EPartyMode::eNONE; }, "the screen to close");
    EXPECT_FALSE(m_screen->Object()->IsActive());
}

// A slot of the manual tab is headed by its number, one of the automatic tab by the category it takes: going back
// from the automatic tab leaves no category over a number.
TEST_F(PartyItemTest, AManualSlotShowsItsNumberAndAnAutomaticSlotItsCategory) {
    const auto heads = [&](int row) {
        const Handle<SceneObject> slot = m_screen->Get(row)->Object();
        return std::pair(slot->FindChild("Number")->IsActiveInHierarchy(),
                         slot->FindChild("Category")->IsActiveInHierarchy());
    };
    EXPECT_EQ(heads(1), std::pair(true, false));
    EXPECT_EQ(TextOf(m_screen->Get(1), "Number", "Index"), "2");
    Do("tap Auto\nwait 攻撃");
    EXPECT_EQ(heads(1), std::pair(false, true));
    Tap("Manual");
    EXPECT_EQ(heads(1), std::pair(true, false));
    EXPECT_FALSE(IsShown("攻撃"));
}

TEST_F(PartyItemTest, ARefusedSaveIsRolledBack) {
    Choose(0, kSalve);
    AwaitRow(0, kSalve);
    Refuse("item/Choose", "設定できません");
    Choose(0, kBall);
    Do("wait 設定できません\ntap OK");
    EXPECT_EQ(Pairs(m_info->MANU->LIST), (List<std::pair<int, int>>{{1, kSalve}}));

    // The next cancel is a cancel, and the next decision works.
    Do(fmt::format("tap Rows/001\ntap Kind{}\nback\ngone Picking", kBall));
    EXPECT_EQ(Pairs(Fetch()->API->MANU->LIST), (List<std::pair<int, int>>{{1, kSalve}}));
    Choose(1, kBall);
    AwaitRow(1, kBall);
}

TEST_F(PartyItemTest, TellsWhetherTheIngredientsAreCarried) {
    using enum PartyItemListItem::EAlterState;
    const auto stock = MakeRef<InventoryList>();
    stock->RCK = {Invent(1, 10060001, ECategory::eMATERIAL), Invent(2, 10050001, ECategory::eMATERIAL)};
    stock->CON = {Invent(3, 10060001, ECategory::eMATERIAL)};
    m_screen->Init(stock, m_info, nullptr, Windows());
    EXPECT_EQ(m_screen->IsAlter(kBall), eDISABLE);
    stock->RCK.Add(Invent(4, 10060001, ECategory::eMATERIAL));
    EXPECT_EQ(m_screen->IsAlter(kBall), eENABLE);
    EXPECT_EQ(m_screen->IsAlter(kPebble), eNONE);
    EXPECT_EQ(m_screen->IsAlter(1), eNONE);
}

// A row counts every salve the player has, worn ones too, while the slot's saved count is what the rucksack carries.
TEST_F(PartyItemTest, ARowCountsWhatIsHeldAndTheSlotWhatIsCarried) {
    const auto stock = MakeRef<InventoryList>();
    stock->RCK = {Invent(1, kSalve, ECategory::eRECOVERY)};
    stock->EQU = {Invent(2, kSalve, ECategory::eRECOVERY)};
    m_info->MANU->LIST = {MakeRef(PartyItemData{.NO = 1, .DF = kSalve})};
    m_screen->Init(stock, m_info, nullptr, Windows());
    EXPECT_EQ(TextOf(m_screen->Get(0), "Have", "Value"), "2");
    EXPECT_EQ(m_screen->Get(0)->Count(), 1);
}

// A slot is set to a kind of item, not to one held: its tile shows no stars, where it showed the one star of quality 0
// beside balls of two and three stars in the rucksack, as if one of one star were set.
TEST_F(PartyItemTest, ASlotsTileClaimsNoQuality) {
    const auto stock = MakeRef<InventoryList>();
    stock->RCK = {Invent(1, kBall, ECategory::eBOMB, 35), Invent(2, kBall, ECategory::eBOMB, 74)};
    m_info->MANU->LIST = {MakeRef(PartyItemData{.NO = 1, .DF = kBall})};
    m_screen->Init(stock, m_info, nullptr, Windows());
    const auto stars = [](const Handle<SceneObject>& tile) {
        return tile->FindDescendant("Stars")->IsActiveInHierarchy();
    };
    const Handle<SceneObject> slot = m_screen->Get(0)->Object()->FindChild("Tile");
    ASSERT_TRUE(slot && slot->IsActiveInHierarchy());
    EXPECT_FALSE(stars(slot));
    // A tile of a held ball, made after it, shows its grade's stars.
    const Handle<ItemBar> held = ItemBar::Create(m_screen->Object());
    held->Init(stock->RCK.At(1));
    EXPECT_TRUE(stars(held->Object()));
}
