/*
 * Taps its way through the item picker and checks the order of the entries, which of them are
 * selected, and what the picker hands back when it closes. The fixture owns one picker window and
 * one result slot: a test opens the window with m_onExit, acts on it, and Result() waits until the
 * callback has filled the slot. The items are mostly invented on the spot with ids counted from 1,
 * so an expected list of ids can be checked against the qualities passed to Stock. Plain openings,
 * deliveries and categories go through different Init calls but share the pages and the callback.
 */
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_item.h"
#include "game/items/picker/item_select_window.h"
#include "game/items/screens/storage_fixture.h"

using namespace UiDriver;

class PickerTest : public StorageTest {
protected:
    PickerTest() { m_picker->SetDetailRoot(Windows()); }

    // Ids from 1, in the order of the qualities given.
    static Items Stock(int df, ECategory category, const List<int>& qualities) {
        Items items;
        // The id is worked out before Add runs, while the list is still one shorter, so the first
        // item gets 1 and stock[i] has the id i + 1.
        for (const int quality : qualities) items.Add(Invent(items.Count() + 1, df, category, quality));
        return items;
    }
    // As the first page lists them.
    List<int64_t> FirstPage() const {
        // Reads the first page object found under the picker, so a check of the full order holds
        // only for stocks of up to six items.
        const auto rows = m_picker->GetInChildren<ItemSelectPage>()->GetAllInChildren<ItemBar>();
        return rows.Map([](const Handle<ItemBar>& row) { return row->Info()->ID; });
    }
    Items Result() {
        Game().WaitUntil([&] { return m_result.has_value(); }, "the picker's result");
        // Emptying the slot makes the next call wait for a new report instead of returning the
        // previous one.
        return *std::exchange(m_result, std::nullopt);
    }

    Handle<ItemSelectWindow> m_picker = Make<ItemSelectWindow>("UI/Storage/Picker");
    // Being unset means that nothing was reported yet. A reported list may itself be empty or
    // null, so the list alone could not tell this.
    std::optional<Items> m_result;
    Callback<Items> m_onExit = Unowned([this](Items items) { m_result = items; });
};

TEST_F(PickerTest, APickBeyondTheMaximumDropsTheOldestAndCancelRestores) {
    Items stock = Stock(kPebble, ECategory::eMATERIAL, {10, 40, 30, 20});
    // The crystal is of another kind than the selected pebble, so it must be missing from both
    // listings below.
    stock.Add(Invent(9, kCrystal, ECategory::eMATERIAL));
    m_picker->Init(true, stock, {stock[0]}, 2, m_onExit);
    EXPECT_EQ(FirstPage(), (List<int64_t>{2, 3, 4, 1}));
    // ID1 is selected at the start. ID2 fills the maximum of 2, and ID3 pushes out ID1 as the
    // oldest, which leaves 2 and 3.
    Do("wait 1/2\ntap ID2\ntap ID3\nwait 2/2");
    EXPECT_EQ(IDs(m_picker->Selection()), (List<int64_t>{2, 3}));
    EXPECT_FALSE(SceneObject::Find("ID1")->Get<ItemBar>()->Select());
    Tap("ID2");
    m_picker->Dismiss();
    EXPECT_EQ(IDs(Result()), (List<int64_t>{3}));

    // With false the qualities rise: 10, 20, 30, 40 are the ids 1, 4, 3, 2. Going back then
    // reports the opening selection and drops the tap on ID4, whereas Dismiss above reported the
    // current one.
    m_picker->Init(false, stock, {stock[0]}, 1, m_onExit);
    EXPECT_EQ(FirstPage(), (List<int64_t>{1, 4, 3, 2}));
    Do("tap ID4\nback");
    EXPECT_EQ(IDs(Result()), (List<int64_t>{1}));
}

TEST_F(PickerTest, ADeliveryStartsWithWhatIsMissedLeastAndNeverWithWhatIsWorn) {
    const Items stock = Stock(kSword, ECategory::eWEAPON, {5, 10, 60, 30});
    // The marks go on the shared items, so the picker sees them although the list is const. EC
    // marks the worn sword and HLD the favourite.
    stock[0]->EC = 1;
    stock[1]->HLD = 1;
    m_picker->InitDelivery(true, kSword, 3, 3, stock, m_onExit);
    // The plain swords of quality 30 and 60 come first, then the favourite of 10, then the worn
    // one of 5, so low quality does not outweigh either mark.
    EXPECT_EQ(FirstPage(), (List<int64_t>{4, 3, 2, 1}));
    EXPECT_EQ(IDs(m_picker->Selection()), (List<int64_t>{4, 3, 2}));
    Game().StepSeconds(1);
    EXPECT_TRUE(CanTap("ID2/Touch"));
    EXPECT_FALSE(CanTap("ID1/Touch"));
    Back();
    EXPECT_TRUE(Result().empty());

    // Four are asked for but only three are free, so the selection stays one short.
    m_picker->InitDelivery(true, kSword, 4, 4, stock, m_onExit);
    EXPECT_EQ(IDs(m_picker->Selection()), (List<int64_t>{4, 3, 2})) << "what is worn is never taken";
}

// A material's delivery starts from its worst, whatever order the list is shown in, and takes a favourite last.
TEST_F(PickerTest, AMaterialsDeliveryStartsWithItsWorstAndAFavouriteLast) {
    const Items stock = Stock(kPebble, ECategory::eMATERIAL, {50, 10, 30, 20});
    stock[3]->HLD = 1;
    for (const auto& [least, taken] :
         {std::pair{2, List<int64_t>{2, 3}}, {3, List<int64_t>{2, 3, 1}}, {4, List<int64_t>{2, 3, 1, 4}}}) {
        // For two items the picks are the qualities 10 and 30. The 20 lies between them but is a
        // favourite, so it joins only when all four are needed.
        m_picker->InitDelivery(true, kPebble, least, least, stock, m_onExit);
        EXPECT_EQ(FirstPage(), (List<int64_t>{1, 3, 2, 4})) << "the list itself is in the order asked for";
        EXPECT_EQ(IDs(m_picker->Selection()), taken) << least;
    }
}

// A delivery that asks for a quality starts from the worst of those good enough, and lists the others unpicked.
TEST_F(PickerTest, ADeliveryForAQualityStartsWithTheWorstGoodEnough) {
    const Items stock = Stock(kPebble, ECategory::eMATERIAL, {50, 10, 30, 20, 29});
    // The limit is inclusive: at 30 the item of 30 counts and the one of 29 does not. Asking for
    // three still picks two, as only 30 and 50 are good enough.
    for (const auto& [quality, least, taken] : {std::tuple{30, 1, List<int64_t>{3}},
                                                {30, 2, List<int64_t>{3, 1}},
                                                {30, 3, List<int64_t>{3, 1}},
                                                {0, 2, List<int64_t>{2, 4}},
                                                {60, 1, List<int64_t>{}}}) {
        m_picker->InitDelivery(false, kPebble, least, least, stock, m_onExit, quality);
        EXPECT_EQ(FirstPage(), (List<int64_t>{2, 4, 5, 3, 1}));
        EXPECT_EQ(IDs(m_picker->Selection()), taken) << quality << " " << least;
    }
}

// A kind's tile marks each grade that its items have: D below 30, B from 60, M at 100.
TEST_F(PickerTest, AKindsTileMarksTheGradesOfItsItems) {
    m_picker->InitKind(0, Stock(kPebble, ECategory::eMATERIAL, {10, 65, 100}), nullptr);
    const Handle<SceneObject> grades = SceneObject::Find(fmt::format("Kind{}", kPebble))->FindDescendant("Grades");
    for (const auto& [grade, shown] :
         {std::pair{"D", true}, {"C", false}, {"B", true}, {"A", false}, {"S", false}, {"M", true}})
        EXPECT_EQ(grades->FindChild(grade)->IsActive(), shown) << grade;
    Do("seconds 1");
    const Handle<Picture> icon =
        SceneObject::Find(fmt::format("Kind{}", kPebble))->FindDescendant("Icon")->Get<Picture>();
    EXPECT_TRUE(icon->texture) << "the kind's own picture";
    // A texture being set is not enough, since the placeholder picture would pass that check too.
    EXPECT_NE(icon->texture, Resources::Load<Texture>("UI/Item/Unknown"));
}

TEST_F(PickerTest, RecycledPagesReachTheLastEntry) {
    const Items stock = Stock(kPebble, ECategory::eMATERIAL, List<int>::Filled(25, 50));
    // The first six entries fill exactly one page, so there is nothing to scroll down to.
    m_picker->Init(false, Items(ListStorage<Ref<InventoryInfo>>(stock.begin(), stock.begin() + 6)), {stock[0]}, 1,
                   m_onExit);
    EXPECT_FALSE(IsShown("Tray/Down"));

    m_picker->Init(false, stock, {stock[0]}, 1, m_onExit);
    EXPECT_TRUE(IsShown("Tray/Down"));
    // At six to a page, 25 entries need five pages, the last with one entry. Four page objects at
    // most may exist, so the last page has to reuse one.
    for (int i = 0; i < 5; ++i) Drag("0,-140", {0, 280});
    Tap("ID25");
    EXPECT_EQ(IDs(m_picker->Selection()), (List<int64_t>{25}));
    EXPECT_LE(m_picker->GetAllInChildren<ItemSelectPage>().Count(), 4);
}

// A page holds six entries, and each entry stands on one page only.
TEST_F(PickerTest, EachEntryStandsOnOnePageOnly) {
    const Items stock = Stock(kPebble, ECategory::eMATERIAL, List<int>::Filled(8, 50));
    m_picker->Init(false, stock, {stock[0]}, 1, m_onExit);
    std::vector<std::vector<int64_t>> pages;
    for (const Handle<ItemSelectPage>& page : m_picker->GetAllInChildren<ItemSelectPage>())
        pages.push_back(
            page->GetAllInChildren<ItemBar>().Map([](const Handle<ItemBar>& row) { return row->Info()->ID; }));
    // Sorting makes the check independent of the order in which the page objects hang under the
    // picker.
    std::ranges::sort(pages);
    EXPECT_EQ(pages, (std::vector<std::vector<int64_t>>{{1, 2, 3, 4, 5, 6}, {7, 8}}));
}

TEST_F(PickerTest, ACategoryOffersItsKindsAndThenTheirItems) {
    const int category = static_cast<int>(MasterData::Item->Load(kPebble)->GEN);
    const int64_t id = Inventory()->FindRck(kPebble).front()->ID;
    m_picker->Init(true, nullptr, 1, category, m_onExit);
    // Going back from the items to the kinds keeps the selection, and the kind's tile is marked
    // for it.
    Do(fmt::format("tap Kind{0}\nwait 湖畔の丸石\ntap ID{1}\ntap Frame/Back\nwait Kind{0}", kPebble, id));
    const auto tiles = m_picker->GetAllInChildren<ItemSelectPageKindItem>();
    ASSERT_EQ(tiles.Count(), 1);
    EXPECT_TRUE(tiles[0]->Select());
    EXPECT_EQ(IDs(m_picker->Selection()), (List<int64_t>{id}));
    Tap("Frame/Close");
    // This opening was given null as its selection, and closing gives that same null back, not an
    // empty list.
    EXPECT_TRUE(Result().IsNull());
}

TEST_F(PickerTest, WithoutAnInventoryItStaysShutAndReportsACancel) {
    // This opening has to ask the server for the inventory. When that is refused, the callback
    // must still run with the opening selection, or the caller would wait for ever.
    Refuse("inventory/Summary", "混み合っています");
    const Items before{Invent(1, kPebble, ECategory::eMATERIAL)};
    m_picker->Init(true, MakeRef(Items(before)), 1, 0, m_onExit);
    EXPECT_EQ(Result(), before);
    EXPECT_FALSE(m_picker->Object()->IsActive());
}
