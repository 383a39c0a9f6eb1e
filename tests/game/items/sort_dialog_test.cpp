/*
 * Checks the dialogs that sort and filter items: the bar with its window, the equipment chooser
 * and panels, the chooser of sub-categories and the plain filter list. A dialog collects taps
 * while it is open, and the tests compare that state with what is reported, and for the bar also
 * stored, once it has closed. Closing is awaited with Gone on a text of the dialog, since a check
 * made earlier would still see the old values. m_changes counts the reports, so one too many is
 * noticed as well as one missing.
 */
#include <map>
#include <string>

#include "engine/device/preferences.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"
#include "game/items/sort/equipment_sort.h"
#include "game/items/sort/item_list_filter_window.h"
#include "game/items/sort/sort_bar.h"
#include "support/game_ui_fixture.h"

namespace {

using namespace UiDriver;

class SortDialogTest : public GameUiTest {
protected:
    Handle<SortBar> ShowBar() {
        const auto bar = Resources::Instantiate<SortBar>("UI/Item/SortBar", m_screen);
        // BAG is the start of the keys under which the choices are stored, as in BAGORDER. eNO is
        // passed twice on purpose: four sorts go in and three entries must come out.
        bar->Init("BAG", {ESortKind::eGET, ESortKind::eNO, ESortKind::eNAME, ESortKind::eNO},
                  {EFilterKind::eALL, EFilterKind::eHEAL}, Unowned([&changes = m_changes] { ++changes; }));
        return bar;
    }

    // Gives the ids of one column in the order of its entries. The column must exist, since the
    // result of the search is used unchecked.
    static std::vector<int> Entries(std::string_view column) {
        return SceneObject::Find(column)->GetAllInChildren<SortWindowItem>().Map(
            [](auto entry) { return entry->ID(); });
    }

    Handle<SceneObject> m_screen = Resources::Instantiate("kit/Screen");
    int m_changes = 0;
};

// The name of each sub-category in the filters, as the game's table gives them; 1026 and those from 1052 have none.
TEST(SubcategoryNames, NameEachSubcategoryOfTheFilters) {
    // clang-format off
    const std::map<int, std::string> names{
        {0, "全部"}, {1001, "石"}, {1002, "結晶"}, {1003, "土"}, {1004, "砂"}, {1005, "液体"},
        {1006, "ゼラチン"}, {1007, "気体"}, {1008, "葉"}, {1009, "花"}, {1010, "枝"}, {1011, "根っこ"},
        {1012, "竹"}, {1013, "タマゴ"}, {1014, "キノコ"}, {1015, "羽毛"}, {1016, "蟲"}, {1017, "魚"},
        {1018, "ウロコ"}, {1019, "肉"}, {1020, "うに"}, {1021, "木の実"}, {1022, "果実"}, {1023, "野菜"},
        {1024, "貝"}, {1025, "毛皮"}, {1074, "ツメ"}, {1027, "糸"}, {1028, "コア"}, {1029, "骨"},
        {1030, "鉄くず"}, {1031, "カス"}, {1032, "神秘"}, {1033, "貴金属"}, {1034, "中間食材"}, {1035, "攻撃アイテム"},
        {1036, "ご飯"}, {1037, "布地"}, {1038, "インゴット"}, {1039, "薬品"}, {1040, "各キャラのオートマタ"}, {1041, "通常爆弾"},
        {1042, "成長爆弾"}, {1043, "凍結爆弾"}, {1044, "ピッケル"}, {1045, "虫あみ"}, {1046, "つりざお"}, {1047, "摘み取り軍手"},
        {1048, "風爆弾"}, {1049, "回復"}, {1050, "バフ"}, {1051, "特殊"}, {2001, "剣"}, {2002, "両手槌"},
        {2003, "長槍"}, {2004, "弓"}, {2005, "魔法の杖"}, {2006, "双剣"}, {2007, "大剣"}, {2008, "魔導書"},
        {2009, "メイス"}, {2010, "ナックル"}, {2011, "銃"}, {2012, "盾"}, {3001, "頭"}, {3002, "体"},
        {4001, "顔"}, {4002, "背中"}, {4003, "その他"}, {5001, "課金"}, {6001, "エメラルドのかけら"}, {6002, "プリムローズ"},
        {6003, "妖精のランタン"}, {6004, "銀のコイン"}, {6005, "耳栓"}, {6006, "限界石"},
    };
    // clang-format on
    for (const auto& [category, name] : names)
        EXPECT_EQ(ItemListFilterDefine::GetSubcategoryName(static_cast<ESubCategory>(category)), name) << category;
    // 1052 and 1073 are the ends of the unnamed stretch before 1074. A sub-category without a name
    // gives an empty text.
    for (const int category : {1026, 1052, 1073, 1097})
        EXPECT_EQ(ItemListFilterDefine::GetSubcategoryName(static_cast<ESubCategory>(category)), "") << category;
}

TEST_F(SortDialogTest, AChoiceTakesEffectWhenTheDialogHasClosedAndIsKept) {
    const auto bar = ShowBar();
    Tap("取得順");
    EXPECT_EQ(Entries("SortColumn"), (std::vector{0, 1, 16}));
    EXPECT_FALSE(IsShown("FilterColumn"));
    Tap("名前順");
    Tap("昇順↑");
    // The taps have changed only the dialog so far. The bar keeps its old sort until the dialog
    // has closed.
    EXPECT_EQ(bar->Sort(), ESortKind::eGET);
    Tap("決定");
    Step();
    // One frame after the confirmation the dialog is still on its way out, but its entries must
    // take no more taps.
    EXPECT_FALSE(CanTap("種類順"));
    Gone("決定");
    EXPECT_EQ(m_changes, 1);
    EXPECT_TRUE(IsShown("名前順"));
    // The arrow is turned by half a circle for the rising order. The angle may read as 180 or
    // -180, hence the absolute value.
    EXPECT_NEAR(std::abs(SceneObject::Find("Order")->LocalEuler().z), 180, 0.1);

    Tap("ALL");
    EXPECT_FALSE(IsShown("SortColumn"));
    Tap("回復");
    // Going back is no cancel here: the filter just tapped is applied and counted as the second
    // change.
    Back();
    Gone("決定");
    EXPECT_EQ(m_changes, 2);

    // Reads the stored preferences again, so the new bar shows what was really saved and not what
    // was left in memory.
    Preferences::Load();
    const auto next = ShowBar();
    EXPECT_EQ(std::tuple(next->Sort(), next->Filter(), next->Order()),
              std::tuple(ESortKind::eNAME, EFilterKind::eHEAL, EOrder::eASC));
}

// Only a category carries an icon: the orders and sorts show their names alone.
TEST_F(SortDialogTest, ChoicesWithoutACategoryShowNoIcon) {
    ShowBar();
    Tap("取得順");
    const auto entries = SceneObject::FindAll<SortWindowItem>();
    ASSERT_FALSE(entries.empty());
    for (const Handle<SortWindowItem>& entry : entries)
        EXPECT_FALSE(entry->Object()->FindChild("Icon")->IsActiveInHierarchy()) << entry->Object()->Path();
}

TEST_F(SortDialogTest, GoingBackToTheOpeningChoiceChangesNothing) {
    ShowBar();
    Tap("取得順");
    Tap("昇順↑");
    Tap("降順↓");
    Tap("Close");
    Gone("決定");
    // The order went up and down again and so equals the one at the opening. No report is made and
    // no key is written.
    EXPECT_EQ(m_changes, 0);
    EXPECT_FALSE(Preferences::HasKey("BAGORDER"));

    // The order alone is a change too.
    Tap("取得順");
    Tap("昇順↑");
    Tap("Close");
    Gone("決定");
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(Preferences::GetInt("BAGORDER", -1), static_cast<int>(EOrder::eASC));
}

TEST_F(SortDialogTest, ItIsWideOnlyWithBothLists) {
    const auto window = SortFilterWindow::Create(m_screen);
    window->Setup({ESortKind::eNO, ESortKind::eHP}, {EFilterKind::eMAN, EFilterKind::eALL});
    // eGET is not among the sorts offered. Sort() must still return it below, because no tap has
    // replaced it.
    window->Init(ESortKind::eGET, EOrder::eDESC, EFilterKind::eMAN, nullptr);
    EXPECT_EQ(Named<Widget>("Frame")->Width(), 998);
    const auto marked = window->GetAllInChildren<SortWindowItem>().FindAll([](auto entry) { return entry->Select(); });
    EXPECT_EQ(marked.Map([](auto entry) { return entry->ID(); }), (std::vector{52, 1}));
    Tap("ALL");
    EXPECT_EQ(window->Filter(), EFilterKind::eALL);
    EXPECT_EQ(window->Sort(), ESortKind::eGET);

    // The same window is set up again with an empty list of filters, which must shrink the frame
    // and not leave it wide.
    window->Setup({ESortKind::eNO}, List<EFilterKind>::Empty());
    EXPECT_EQ(Named<Widget>("Frame")->Width(), 520);
}

TEST_F(SortDialogTest, TheEquipmentChooserCollectsFiltersAndClosesOnASort) {
    const auto chooser = Resources::Instantiate<EquipmentSort>("UI/Item/EquipmentSort", m_screen);
    chooser->Init(1, {30003}, Unowned([&changes = m_changes] { ++changes; }));
    const auto filters = chooser->GetAllInChildren<EquipmentFilterListItem>();
    ASSERT_EQ(filters.Count(), 11);
    // The entries run from 30001 upwards, so the index 2 is the category 30003 that was passed as
    // already chosen.
    EXPECT_TRUE(filters[2]->IsOn());
    // The entries get names of their own so that a tap can find them.
    filters[2]->Object()->SetName("Third");
    filters[4]->Object()->SetName("Fifth");
    Tap("Fifth");
    EXPECT_EQ(chooser->Filter(), (std::vector{30003, 30005}));
    Tap("Third");
    Tap("すばやさ順");
    Gone("品質順");
    EXPECT_EQ(chooser->Sort(), 5);
    // Two filters were tapped and one sort. Only the sort closes the chooser and reports, so the
    // count is 1.
    EXPECT_EQ(m_changes, 1);

    // Null in place of the filters hides their entries but leaves the earlier choice alone, so
    // 30005 is still set at the end.
    chooser->Init(0, nullptr);
    EXPECT_FALSE(IsShown("Fifth"));
    Tap("品質順");
    Gone("品質順");
    EXPECT_EQ(chooser->Filter(), std::vector{30005});
}

TEST_F(SortDialogTest, TheEquipmentPanelsBuildTheirEntriesOnce) {
    const auto armor = Resources::Instantiate<EquipmentSortArmor>("UI/Item/EquipmentSortArmor", m_screen);
    Wait("魔法防御力");
    // The panel has already built its entries by itself when its text appears. This second call
    // must not add them again, which would give 12.
    armor->Init();
    EXPECT_EQ(armor->GetAllInChildren<EquipmentSortListItem>().Count(), 6);
    Destroy(armor->Object());

    const auto weapon = Resources::Instantiate<EquipmentSortWeapon>("UI/Item/EquipmentSortWeapon", m_screen);
    Wait("すばやさ");
    weapon->Init();
    EXPECT_EQ(weapon->GetAllInChildren<EquipmentSortListItem>().Count(), 6);
    const auto filters = weapon->GetAllInChildren<EquipmentFilterListItem>();
    ASSERT_EQ(filters.Count(), 11);
    // Eleven entries starting at 30001 end at 30011, and the icon's name is made from that same
    // number.
    EXPECT_EQ(filters.back()->Category(), 30011);
    EXPECT_EQ(filters.back()->Object()->FindChild("Icon")->Get<Sprite>()->sprite, "icon_item_category_30011");
}

TEST_F(SortDialogTest, TheSubCategoryChooserReportsItsSelectionHoweverItCloses) {
    const auto chooser = Resources::Instantiate<ItemListFilterWindow>("UI/Item/ItemListFilterWindow", m_screen);
    std::vector<int> reports;
    const auto report = Unowned([&](int category) { reports.push_back(category); });

    chooser->Init(ECategory::eMATERIAL, 1002, report);
    EXPECT_EQ(chooser->UseCount(), 98);
    // Nothing was tapped, so the report is the category passed at the opening, 1002.
    Back();  // while it is still coming in
    Gone("全部");

    chooser->Init(ECategory::eWEAPON, 2004, report);
    EXPECT_EQ(chooser->UseCount(), 12);
    Tap("メイス");
    Tap("Close");
    Gone("全部");

    // 2009 is a weapon's category and food offers only the entry for all. The selection therefore
    // falls back to 0, and that is reported.
    chooser->Init(ECategory::eFOOD, 2009, report);
    EXPECT_EQ(chooser->UseCount(), 1);
    Tap("決定");
    Gone("全部");
    EXPECT_EQ(reports, (std::vector{1002, 2009, 0}));

    // Accessories: all, face, back and the rest; only the sub-categories carry an icon.
    chooser->Init(ECategory::eACCESSORY, 0, report);
    // The entry for all is counted as well: one and three sub-categories make 4.
    ASSERT_EQ(chooser->UseCount(), 4);
    const std::pair<int, const char*> shown[] = {{0, "全部"}, {4001, "顔"}, {4002, "背中"}, {4003, "その他"}};
    for (int i = 0; i < 4; ++i) {
        const Handle<ItemListFilterItem> entry = chooser->Get(i);
        EXPECT_EQ(entry->Category(), shown[i].first);
        EXPECT_EQ(entry->Object()->FindDescendant("Caption")->Get<Label>()->text, shown[i].second);
        EXPECT_EQ(entry->Object()->FindDescendant("Icon")->IsActive(), shown[i].first != 0) << shown[i].second;
    }
}

// An entry with a category shows that category's icon; one without shows none.
TEST_F(SortDialogTest, AFiltersWindowRemembersTheTappedEntry) {
    const auto list = Resources::Instantiate<FiltersWindow>("UI/Item/FiltersWindow", m_screen);
    // An entry has an id of its own, here 7 and 3, apart from the category that chooses its icon.
    // The first argument marks the entry with the id 7.
    list->Init(7, {{7, "剣", 2001}, {3, "その他"}}, nullptr);
    const Handle<SceneObject> sword = list->Get(0)->Object()->FindChild("Icon");
    EXPECT_TRUE(sword->IsActive());
    EXPECT_EQ(sword->Get<Sprite>()->sprite, "icon_item_category_2001");
    EXPECT_FALSE(list->Get(1)->Object()->FindChild("Icon")->IsActive());
    Tap("その他");
    EXPECT_EQ(list->Select(), 3);
    // Only one entry may be marked at a time, so the tap on the second must take the mark from the
    // first.
    EXPECT_FALSE(list->Get(0)->Select());
}

}  // namespace
