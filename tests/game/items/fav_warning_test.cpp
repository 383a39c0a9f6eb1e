/*
 * Checks the dialog that stands between a choice of items and the action on them. With no locked
 * item among them the action runs at once; otherwise the locked ones are listed and the action
 * waits for the player's answer. The fixture counts how often it ran.
 */
#include "game/items/picker/dialog_fav_warning.h"

#include "game/items/sample_items.h"

namespace {

using namespace Sample;
using namespace UiDriver;

class FavWarningTest : public ItemUiTest {
protected:
    void Guard(const InventoryList::Items& items) {
        DialogFavWarning::Guard(m_screen, items, Unowned([this] { ++m_actions; }));
        Step(2);
    }

    int m_actions = 0;
};

TEST_F(FavWarningTest, OnlyLockedItemsAreListedAndOnlyAcceptingGoesOn) {
    InventoryList::Items items{Owned({.ID = 1, .DF = kStone})};
    Guard(items);
    EXPECT_EQ(m_actions, 1);
    EXPECT_FALSE(IsShown("ロック中のアイテム"));

    for (int id = 2; id <= 8; ++id) items.Add(Owned({.ID = id, .DF = kHerb, .HLD = 1}));
    Guard(items);
    // Seven make two lines of six and one.
    const auto tiles = SceneObject::Find("Dialog_Lock_Warning")->GetAllInChildren<ItemBar>();
    ASSERT_EQ(tiles.Count(), 7);
    EXPECT_EQ(tiles.Map([](const Handle<ItemBar>& tile) { return tile->Info()->ID; }),
              (List<int64_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tiles[5]->Object()->Parent(), tiles[0]->Object()->Parent());
    EXPECT_NE(tiles[6]->Object()->Parent(), tiles[5]->Object()->Parent());
    Tap("キャンセル");
    Step(2);
    EXPECT_EQ(m_actions, 1);
    EXPECT_FALSE(IsShown("ロック中のアイテム"));

    // After a cancel the same items bring up the question again, and the count goes from 1 to 2
    // only through accepting.
    Guard(items);
    Tap("続ける");
    Step(2);
    EXPECT_EQ(m_actions, 2);
}

}  // namespace
