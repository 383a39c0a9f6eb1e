// Field items at the lakeside: the menu's page offers the carried heal items, counts what a use takes from the
// party's need, uses them through the server, and the room heals the party.
#include <gmock/gmock.h>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/effect_define.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/population/fairy_powder.h"
#include "game/hud/abnormal_state_icon_list.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_launcher_use_item.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_field_effect_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/inventory.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/game_fixture.h"
#include "support/road_fixture.h"

namespace {

constexpr int kPotion = 10490001;

// Counts the rucksack's entries of an item and not their quantities: one entry with a QTY of 50
// counts as 1. The tests take each entry as one item that a use can spend.
int Held(int df) {
    return GameStateManager::Instance()->Inventory()->FindRck(df).Count();
}

// The heal circles standing round avatars in the field.
int HealCircles() {
    // An effect may still be listed when it no longer exists, so an entry counts only if it is
    // set, exists and is a heal circle.
    int circles = 0;
    for (const auto& [id, effect] : PhotonView_MultiPlay::EffectList())
        circles += effect && effect->IsExist() && effect->EffectID() == static_cast<int>(eEffectKind::CureCircle);
    return circles;
}

class UseItemRoad : public RoadTest {
protected:
    // Hides the base's method to wait longer: the tests take the first member of the party
    // straight after this call, and on an empty list there would be none to take. The character
    // data is asked for first because it may be null until the player has joined the field.
    void EnterLakeside() {
        RoadTest::EnterLakeside();
        Game().WaitUntil(
            [] {
                return PhotonView_MultiPlay::CurrentCharaData() &&
                       PhotonView_MultiPlay::CurrentCharaData()->MemberList.Count() > 0;
            },
            "the party in the field");
    }
};

// Follows one potion from the page to the server and back. Exactly one member is hurt, so one
// potion is the whole need, and the test ends by checking that a single request was sent.
TEST_F(UseItemRoad, HealsAHurtMemberWithOnePotionThroughTheServer) {
    EnterLakeside();
    ASSERT_GT(Held(kPotion), 0) << "a new player carries potions";
    const int before = Held(kPotion);
    const Ref<MultiPlay_CharaMemberData> member = PhotonView_MultiPlay::CurrentCharaData()->MemberList.begin()->second;
    // A quarter of the maximum leaves room for a heal to show: with a maximum of 100 the member
    // stands at 25, and the wait further down passes at 26 or more.
    member->SetHP(member->HPMax() / 4);

    Do("tap メニュー\nseconds 1\ntap 回復\nwait 使う\nseconds 1");
    // The page shows the number carried beside what a use would leave, so with 5 potions both 5
    // and 4 must appear before anything is used.
    Do(fmt::format("wait {}\nwait {}", before, before - 1));
    // Pictures are taken only when the variable names a folder; no check depends on them.
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/use_item.png", folder));
    // The page's close button stands where the menu's own does: one button, not two side by side.
    const Handle<SceneObject> launcher = SceneObject::FindFirst<Game_UI_FieldLauncher>()->Object();
    const Box menuClose = BoxOf(*launcher->FindChild("Menu/Body/Frame/Close")->Get<Widget>());
    const Box pageClose = BoxOf(*launcher->FindChild("UseItemMenu/Frame/Close")->Get<Widget>());
    // Two boxes that contain each other have the same edges, so this asks for the same place and
    // the same size.
    EXPECT_TRUE(pageClose.Contains(menuClose) && menuClose.Contains(pageClose));
    Do("tap 使う");
    // The spent potion and the healed member are waited for one by one, as the rucksack and the
    // member's HP need not change in the same frame.
    Game().WaitUntil([&] { return Held(kPotion) == before - 1; }, "one potion used", 10);
    Game().WaitUntil([&] { return member->HP() > member->HPMax() / 4; }, "the member healed", 10);
    EXPECT_EQ(Requests("item/Heal"), 1);
}

// A close while the page is out shuts the page alone, and the next one the menu. The heal circle that a potion for the
// others draws round the avatar while the page offers it goes with the page.
TEST_F(UseItemRoad, AClosePressedOverThePageShutsThePageAndThenTheMenu) {
    EnterLakeside();
    const Ref<MultiPlay_CharaMemberData> member = PhotonView_MultiPlay::CurrentCharaData()->MemberList.begin()->second;
    member->SetHP(member->HPMax() / 4);
    Do("tap メニュー\nseconds 1\ntap 回復\nwait 使う\nseconds 1");
    const Handle<Game_UI_FieldLauncher> launcher = SceneObject::FindFirst<Game_UI_FieldLauncher>();
    const Handle<SceneObject> page = launcher->Object()->FindChild("UseItemMenu");
    ASSERT_TRUE(page && page->IsActive());
    EXPECT_EQ(HealCircles(), 1) << "the potion heals the others too";
    // The same call is made twice in this test, and what it shuts depends on whether the page is
    // out. The second after each gives the closing time to finish before the checks.
    launcher->Close();
    Do("seconds 1");
    EXPECT_FALSE(page->IsActive());
    EXPECT_EQ(HealCircles(), 0) << "the circle after the page shut";
    EXPECT_TRUE(launcher->IsOpen());
    EXPECT_TRUE(UiDriver::IsShown("回復"));
    launcher->Close();
    Do("seconds 1");
    EXPECT_FALSE(launcher->IsOpen());
    EXPECT_FALSE(UiDriver::IsShown("回復"));
}

// A single-target potion shows its range as one member's. While an unlocked potion is at hand it is used without a
// word; once only favourite-locked ones are left, the use asks first, and a no uses nothing.
TEST_F(UseItemRoad, ALockedPotionIsUsedOnlyAfterTheQuestionAndAnUnlockedOneWithout) {
    EnterLakeside();
    const List<Ref<InventoryInfo>> potions = GameStateManager::Instance()->Inventory()->FindRck(kPotion);
    ASSERT_GE(potions.Count(), 2);
    // The loop starts at 1 and so leaves one potion unlocked. At least two are needed, one for
    // each half of the test: with 5 carried, the first use leaves 4, the refused one still 4 and
    // the accepted one 3.
    for (int i = 1; i < potions.Count(); ++i) potions[i]->HLD = 1;
    const int before = Held(kPotion);
    const Ref<MultiPlay_CharaMemberData> member = PhotonView_MultiPlay::CurrentCharaData()->MemberList.begin()->second;
    member->SetHP(member->HPMax() / 4);
    Do("tap メニュー\nseconds 1\ntap 回復\nwait 使う\nseconds 1");
    const Handle<Game_UI_Launcher_UseItem> page = SceneObject::FindFirst<Game_UI_Launcher_UseItem>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_scrLabelAry[0]->text, "個人");
    Do("tap 使う");
    Game().WaitUntil([&] { return Held(kPotion) == before - 1; }, "the unlocked potion used", 10);
    EXPECT_EQ(Requests("item/Heal"), 1);
    EXPECT_FALSE(UiDriver::IsShown("保護設定されているアイテムを使用します\nよろしいですか？"));

    // The reply gave the rucksack again, as the server keeps it.
    for (const Ref<InventoryInfo>& potion : GameStateManager::Instance()->Inventory()->FindRck(kPotion))
        potion->HLD = 1;
    // The first potion healed the member, and without anybody in need a use would take nothing, so
    // the member is hurt again.
    member->SetHP(member->HPMax() / 4);
    Do("seconds 1\ntap 回復\nwait 使う\nseconds 1\ntap 使う");
    // The question runs over two lines, but a line break ends a command in the script, so the star
    // stands for the rest of it. The two seconds after the refusal give a wrongly sent request
    // time to show in the counts below.
    Do("wait 保護設定されているアイテムを使用します*\ntap いいえ\nseconds 2");
    EXPECT_EQ(Requests("item/Heal"), 1);
    EXPECT_EQ(Held(kPotion), before - 1);
    // A refusal leaves the page open, so the use button can be tapped again without going back
    // through the menu.
    Do("tap 使う\nwait 保護設定されているアイテムを使用します*\ntap はい");
    Game().WaitUntil([&] { return Held(kPotion) == before - 2; }, "a locked potion used", 10);
    EXPECT_EQ(Requests("item/Heal"), 2);
}

TEST_F(UseItemRoad, TheMenuOffersHealAndCureByWhatIsCarriedAndSpendsAFairyPowder) {
    EnterLakeside();
    const int cures = Held(10930001);
    const int powders = Held(FairyPowder::kPowder);
    ASSERT_GT(powders, 0) << "a new player carries fairy powder";
    Do("tap メニュー\nseconds 1");
    const Handle<SceneObject> tiles =
        SceneObject::FindFirst<Game_UI_FieldLauncher>()->Object()->FindDescendant("Buttons");
    ASSERT_TRUE(tiles);
    EXPECT_TRUE(tiles->FindChild("Heal")->Get<Button>()->interactable);
    // Whether cure items are carried is not assumed: the button must be usable exactly when the
    // count is above zero.
    EXPECT_EQ(tiles->FindChild("Cure")->Get<Button>()->interactable, cures > 0) << "cure items carried: " << cures;

    Do("tap 妖精の粉\nwait はい\ntap はい");
    Do(std::string("wait ") + FairyPowder::kUsed);
    Game().WaitUntil([&] { return Held(FairyPowder::kPowder) == powders - 1; }, "one powder spent", 10);
    const Handle<SceneObject> inForce = tiles->FindDescendant("InForce");
    Game().WaitUntil([&] { return inForce->IsActive(); }, "the powder's time on its button", 10);
    // The pattern must match the whole text, so the time left has two digits on each side of the
    // colon, as in 09:59, and nothing around them.
    EXPECT_THAT(inForce->FindChild("Left")->Get<Label>()->text, testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]"));
    if (const char* folder = std::getenv("TEST_SHOTS"))
        Do(fmt::format("seconds 1\nshot {}/field_menu_fairy.png", folder));
}

TEST_F(UseItemRoad, TheCureTabShowsTheStatesAnItemCuresAndNeedsSomebodyAilingToUseIt) {
    EnterLakeside();
    constexpr int kPill = 10930001;  // cures sleep and poison
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    // An entry is added only if no pill is carried, so the page has something to show either way;
    // the expected numbers come from the count taken after this.
    if (Held(kPill) == 0) inventory->RCK.Add(MakeRef(InventoryInfo{.ID = 990001, .DF = kPill, .QTY = 50}));
    const int pills = Held(kPill);
    Do("tap メニュー\nseconds 1\ntap 治療\nwait 使う\nseconds 1");
    const Handle<Game_UI_Launcher_UseItem> page = SceneObject::FindFirst<Game_UI_Launcher_UseItem>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->m_goSelectObjAry[1]->IsActive()) << "the cure tab is the one shown";
    EXPECT_EQ(page->m_scrLabelAry[1]->text, "めざめの丸薬");
    EXPECT_EQ(page->m_scrLabelAry[2]->text, std::to_string(pills));
    // Label 2 gives the number carried and label 3 what a use would leave. With nobody ailing a
    // use takes none, so both show the same number and the use button below is barred.
    EXPECT_EQ(page->m_scrLabelAry[3]->text, std::to_string(pills)) << "nobody is ailing";
    int icons = 0;
    // Only active children are counted, so an icon that is present but hidden does not add to the
    // two expected.
    for (const Handle<SceneObject>& child : page->Object()->FindDescendant("States")->Children())
        if (child->IsActive() && child->Get<AbnormalStateIcon>()) ++icons;
    EXPECT_EQ(icons, 2) << "sleep and poison";
    EXPECT_FALSE(page->m_scrButtonAry[0]->interactable);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/use_item_cure.png", folder));
}

// The arrows page through the items of a range in the table's order, and both wrap: back from the first shows the
// last.
TEST_F(UseItemRoad, TheArrowsPageThroughTheItemsInTheTablesOrderAndWrapBothWays) {
    EnterLakeside();
    constexpr int kPie = 10360001, kStew = 10360002;
    // Both items get the same use and range, so that they share one round of pages with the
    // potion. They are added at the table's end, pie before stew, which makes the order potion,
    // pie, stew.
    for (const int df : {kPie, kStew})
        MasterData::FieldItem->List.Add(
            MakeRef(FieldItem{.iItemId = df, .eUse = eFieldItemUse::HPHeal, .eRange = eFieldItemRange::One}));
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    inventory->RCK.Add(MakeRef(InventoryInfo{.ID = 990001, .DF = kPie, .QTY = 50}));
    inventory->RCK.Add(MakeRef(InventoryInfo{.ID = 990002, .DF = kStew, .QTY = 50}));
    const auto name = [](int df) { return std::string(MasterData::Item->Find(df)->NAME); };
    Do("tap メニュー\nseconds 1\ntap 回復\nwait 使う\nseconds 1");
    const Handle<Game_UI_Launcher_UseItem> page = SceneObject::FindFirst<Game_UI_Launcher_UseItem>();
    ASSERT_TRUE(page);
    const Handle<Label> shown = page->m_scrLabelAry[1];
    ASSERT_EQ(shown->text, name(kPotion));
    const Handle<Button> next = page->m_scrArrowButton[0], prev = page->m_scrArrowButton[1];
    ASSERT_TRUE(next->Object()->IsActiveInHierarchy() && prev->Object()->IsActiveInHierarchy());
    // Three steps back and three forward each make a full round. Back from the potion wraps to the
    // stew, then comes the pie and the potion again; forward, the wrap is the last step, from the
    // stew to the potion.
    const struct {
        Handle<Button> arrow;
        int df;
    } steps[] = {{prev, kStew}, {prev, kPie}, {prev, kPotion}, {next, kPie}, {next, kStew}, {next, kPotion}};
    for (const auto& step : steps) {
        step.arrow->Click();
        EXPECT_EQ(shown->text, name(step.df)) << (step.arrow == next ? "next" : "back");
    }
}

// The count is worked out from a list of members passed in, so these cases need no field, menu or
// server.
class FieldUseItemCount : public GameTest {};

TEST_F(FieldUseItemCount, TakesOneForEachMemberInNeedOrOneForAll) {
    const auto member = [](int hp, int max) {
        const auto m = MakeRef<MultiPlay_CharaMemberData>();
        m->SetHPMax(max);
        m->SetHP(hp);
        return m;
    };
    // Three of the four are below their maximum, at 10, 50 and 1 of 100. An item for one member is
    // needed once for each of them, up to the number carried: 5 carried gives 3, and 2 carried
    // gives 2. An item for all is needed once however many are hurt.
    const List<Ref<MultiPlay_CharaMemberData>> party{member(10, 100), member(100, 100), member(50, 100),
                                                     member(1, 100)};
    const FieldItem one{.iItemId = 1, .eUse = eFieldItemUse::HPHeal, .eRange = eFieldItemRange::One};
    const FieldItem all{.iItemId = 2, .eUse = eFieldItemUse::HPHeal, .eRange = eFieldItemRange::All};
    using FieldUseItem::CountUseNum;
    EXPECT_EQ(CountUseNum(FieldUseItem::eItemMode::Heal, 5, one, party), 3) << "three in need";
    EXPECT_EQ(CountUseNum(FieldUseItem::eItemMode::Heal, 2, one, party), 2) << "no more than carried";
    EXPECT_EQ(CountUseNum(FieldUseItem::eItemMode::Heal, 5, all, party), 1);
    const List<Ref<MultiPlay_CharaMemberData>> healthy{member(100, 100)};
    EXPECT_EQ(CountUseNum(FieldUseItem::eItemMode::Heal, 5, one, healthy), 0) << "nobody needs it";
}

// A use takes unlocked instances before favourite-locked ones, and among each those with the fewest uses left, then
// the lowest trait; never more than it needs.
TEST(FieldUseItemTake, UnlockedFirstThenTheFewestUsesLeftThenTheLowestTrait) {
    const auto entry = [](int64_t id, int locked, int uses, int trait) {
        return MakeRef(InventoryInfo{.ID = id, .DF = kPotion, .QUA = uses, .TRT = trait, .HLD = locked});
    };
    // Entries 4 and 6 are alike in lock, uses and trait, so they show that a tie keeps the carried
    // order. Entry 5 has no uses left and still comes after every unlocked one, because the lock
    // is compared first.
    const List<Ref<InventoryInfo>> carried{entry(1, 1, 1, 0), entry(2, 0, 3, 0), entry(3, 0, 2, 9),
                                           entry(4, 0, 2, 4), entry(5, 1, 0, 0), entry(6, 0, 2, 4)};
    const auto ids = [](const List<Ref<InventoryInfo>>& taken) {
        return taken.Map([](const auto& item) { return item->ID; });
    };
    // The full order is 4, 6, 3, 2, 5, 1: trait 4 goes before the 9 of entry 3, and entry 2
    // follows with its 3 uses. Asking for 9 gives just the 6 there are, and asking for 0 gives an
    // empty list.
    const struct {
        int count;
        List<int64_t> taken;
    } cases[] = {
        {1, {4}}, {3, {4, 6, 3}}, {4, {4, 6, 3, 2}}, {5, {4, 6, 3, 2, 5}}, {9, {4, 6, 3, 2, 5, 1}}, {0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(FieldUseItem::TakeForUse(carried, c.count)), c.taken) << c.count;
}

}  // namespace
