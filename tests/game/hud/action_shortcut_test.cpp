// The action button's offer away from the field: what each kind of target shows, how a bomb target counts and picks
// the bomb it would throw, and what every target shows before the first battle brings the gathering tools.
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_ui_fixture.h"

namespace {

constexpr int kIceBomb = 10430001;
constexpr int kMegaIceBomb = 10430002;

template <class T>
Handle<Game_Gimmick_Base> Make(const char* name) {
    return SceneObject::Create(name)->Add<T>();
}

class ActionShortcutOffer : public GameUiTest {
protected:
    void SetUp() override {
        m_manager = Spawn("use: UI/Field/ActionShortcut")->Get<Game_UI_ActionShortcutManager>();
        ASSERT_TRUE(m_manager);
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, true);
        m_spring = SceneObject::Create("Spring")->Add<Game_Gimmick_FreezeObject>();
        m_spring->m_eNeedBombKind = eBombKind::Freeze;
        Carry({});
    }

    // The rucksack, as (id, item, locked, quality) rows.
    struct Carried {
        int64_t id;
        int df;
        int locked = 0;
        int quality = 0;
    };
    void Carry(const std::vector<Carried>& rows) {
        auto rck = List<Ref<InventoryInfo>>::Empty();
        for (const Carried& row : rows)
            rck.Add(
                MakeRef(InventoryInfo{.ID = row.id, .DF = row.df, .QTY = row.quality, .QUA = 1, .HLD = row.locked}));
        State().SetInventory(MakeRef(InventoryList{.RCK = rck}));
    }
    void Offer(Handle<Game_Gimmick_Base> target) { m_manager->SetNotify(true, target, true); }

    Game_UI_ActionShortcutButton& Button() const { return *m_manager->m_scrButton; }
    Game_UI_ActionShortcutIcon& Icon() const { return *m_manager->m_scrIcon; }
    // The count as a player reads it; empty while hidden.
    static std::string CountOf(const Game_UI_ActionButtonBase& widget) {
        return widget.m_sInventoryNum->Object()->IsActiveInHierarchy() ? widget.m_sInventoryNum->text : "";
    }
    static bool Greyed(const Game_UI_ActionButtonBase& widget) {
        return widget.m_goDisableIcon->IsActiveInHierarchy() && !widget.m_sButton->interactable;
    }

    Handle<Game_UI_ActionShortcutManager> m_manager;
    Handle<Game_Gimmick_FreezeObject> m_spring;
};

TEST_F(ActionShortcutOffer, ABombTargetCountsTheBombsItWouldThrowAndIsGreyedWithoutOne) {
    const struct {
        std::vector<Carried> carried;
        std::string count;
        int bomb;
    } cases[] = {
        {{}, "0", 0},
        {{{1, kIceBomb}}, "1", kIceBomb},
        {{{1, kIceBomb}, {2, kIceBomb}, {3, kMegaIceBomb}}, "2", kIceBomb},
        {{{3, kMegaIceBomb}}, "1", kMegaIceBomb},
    };
    for (const auto& c : cases) {
        Carry(c.carried);
        Offer(m_spring);
        EXPECT_EQ(CountOf(Button()), c.count) << c.carried.size();
        EXPECT_EQ(CountOf(Icon()), c.count);
        EXPECT_EQ(m_manager->UseItemDF(), c.bomb);
        EXPECT_EQ(Greyed(Button()), c.bomb == 0);
        EXPECT_EQ(Greyed(Icon()), c.bomb == 0);
        EXPECT_FALSE(Button().m_goChangeRoot->IsActiveInHierarchy()) << "a bomb has no item row";
        EXPECT_EQ(Button().m_sColorSprite->color, m_manager->m_cNormal);
    }
}

// A throw takes an unlocked bomb before a favourite-locked one, then the lowest quality; uses left do not count for a
// bomb, and of equals the first in the rucksack.
TEST_F(ActionShortcutOffer, TheBombThrownIsUnlockedFirstThenOfTheLowestQuality) {
    const struct {
        std::vector<Carried> carried;
        int64_t taken;
    } cases[] = {
        {{{1, kIceBomb, 1, 0}, {2, kIceBomb, 0, 40}}, 2},
        {{{1, kIceBomb, 0, 40}, {2, kIceBomb, 0, 10}, {3, kIceBomb, 0, 30}}, 2},
        {{{1, kIceBomb, 0, 10}, {2, kIceBomb, 0, 10}}, 1},
        {{{1, kIceBomb, 1, 50}, {2, kIceBomb, 1, 20}}, 2},
    };
    for (const auto& c : cases) {
        Carry(c.carried);
        State().Inventory()->RCK[0]->QUA = 9;  // the first has more uses left, which a bomb does not weigh
        Offer(m_spring);
        const Ref<InventoryInfo> taken = m_manager->GetUseItem();
        ASSERT_TRUE(taken) << c.carried.size();
        EXPECT_EQ(taken->ID, c.taken);
    }
    Carry({});
    Offer(m_spring);
    EXPECT_FALSE(m_manager->GetUseItem());
}

// Until the first battle brings the gathering tools every target shows the plain plate with no item and no count, and
// can be used: a bomb target counts no bombs yet.
TEST_F(ActionShortcutOffer, BeforeTheFirstBattleNoTargetCountsAnItem) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle011, false);
    Offer(m_spring);
    EXPECT_EQ(CountOf(Button()), "");
    EXPECT_EQ(CountOf(Icon()), "");
    EXPECT_FALSE(Greyed(Button()));
    EXPECT_EQ(Button().m_sUseItemLabel->text, "---");
    EXPECT_EQ(Button().m_sColorSprite->color, m_manager->m_cNormal);
    m_manager->ChangeUseItemMode();
    EXPECT_TRUE(m_manager->IsNormalMode()) << "only a gathering point switches its tool";
}

// A target that takes no item shows no count and is never greyed, and the tool switch leaves it alone.
TEST_F(ActionShortcutOffer, ATargetThatTakesNoItemShowsNoCount) {
    const Handle<Game_Gimmick_Ship> boat = SceneObject::Create("Boat")->Add<Game_Gimmick_Ship>();
    Offer(boat);
    EXPECT_EQ(CountOf(Button()), "");
    EXPECT_FALSE(Greyed(Button()));
    EXPECT_FALSE(Button().m_goChangeRoot->IsActiveInHierarchy());
    EXPECT_EQ(Button().m_sName->text, "乗る");
    m_manager->ChangeUseItemMode();
    EXPECT_TRUE(m_manager->IsNormalMode());
    EXPECT_EQ(m_manager->GetUseItemLook(), Game_UI_ActionShortcutManager::ePickupToolLook::Normal);
}

TEST_F(ActionShortcutOffer, EachKindOfTargetHasItsPictureAndWord) {
    const auto point = [](ePickUpItemKind kind) {
        const Handle<Game_Item_PickUp_Base> pickup = SceneObject::Create("Point")->Add<Game_Item_PickUp_Base>();
        pickup->m_pickUpItemKind = kind;
        return Handle<Game_Gimmick_Base>(pickup);
    };
    const struct {
        Handle<Game_Gimmick_Base> target;
        const char* sprite;
        const char* word;
    } cases[] = {
        {point(ePickUpItemKind::Grass), "btn_icon_pick_up1", "採取"},
        {point(ePickUpItemKind::Stone), "btn_icon_pick_up2", "採掘"},
        {point(ePickUpItemKind::Fishing), "btn_icon_pick_up3", "釣り"},
        {point(ePickUpItemKind::CatchNet), "btn_icon_pick_up4", "採集"},
        {point(ePickUpItemKind::Tree), "btn_icon_pick_up1", "採取"},
        {Make<Game_Gimmick_BreakObject>("Rock"), "btn_icon_bom01", "爆弾"},
        {Make<Game_Gimmick_FreezeObject>("Spring"), "btn_icon_bom02", "爆弾"},
        {Make<Game_Gimmick_GrowObject>("Seed"), "btn_icon_bom03", "爆弾"},
        {Make<Game_Gimmick_WindObject>("Vent"), "btn_icon_bom04", "爆弾"},
        {Make<Game_Gimmick_RideWind>("Wind"), "btn_icon_move1", "飛ぶ"},
        {Make<Game_Gimmick_BoatMan>("Boatman"), "btn_icon_talk1", "会話"},
        {Make<Game_Gimmick_Check>("Sign"), "btn_icon_pick_up1", "調べる"},
        {Make<Game_Gimmick_Portal>("Portal"), "btn_icon_pick_up1", "開放"},
        {Make<Game_Gimmick_Ship>("Boat"), "btn_icon_pick_up1", "乗る"},
        {Make<Game_Gimmick_Carriage>("Carriage"), "", ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Game_UI_ActionButtonBase::GetSpriteName(c.target), c.sprite) << c.word;
        EXPECT_EQ(Game_UI_ActionButtonBase::GetActionName(c.target), c.word) << c.sprite;
    }
}

}  // namespace
