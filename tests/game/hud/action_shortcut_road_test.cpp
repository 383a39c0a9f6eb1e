// The action button at the lakeside: the avatar's reach offers the nearest gathering point on the HUD, a tap on the
// button gathers there, the popup shows what was gathered, and the button goes when nothing is within reach. Its item
// row switches between the point's own tool and a gathering tool from the rucksack.
#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_rect.h"
#include "engine/widgets/widget.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_action_shortcut_button.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_got_item_balloon.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/schema/inventory.h"
#include "game/tutorial/tutorial_manager.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"
#include "support/boxes.h"
#include "support/gathering_points.h"
#include "support/road_fixture.h"

namespace {

constexpr int kBrassPickaxe = 10440002;
constexpr int kSteelPickaxe = 10440003;
constexpr int kStonePos = 2;     // the stone by the path, which takes the brass pickaxe
constexpr int kOutcropPos = 33;  // the stone on the eastern shore's outcrop, which also takes the steel one

class ActionShortcutRoad : public RoadTest {
protected:
    void EnterLakeside() {
        RoadTest::EnterLakeside();
        GiveTheFieldInput();
    }

    static Handle<Game_UI_ActionShortcutManager> Shortcut() {
        return Game_UI_MA_Manager::GetInst()->m_actionShortcutManager;
    }
    static std::string ItemRowText() { return Shortcut()->m_scrButton->m_sUseItemLabel->text; }
    static std::string CountText() {
        const Handle<Label> count = Shortcut()->m_scrButton->m_sInventoryNum;
        return count->Object()->IsActiveInHierarchy() ? count->text : "";
    }
    // The remaining uses of every carried item of that id.
    static int UsesCarried(int df) {
        int uses = 0;
        for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->FindRck(df)) uses += item->QUA;
        return uses;
    }
    void Shot(const char* name) {
        if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/{}", folder, name));
    }
};

TEST_F(ActionShortcutRoad, OffersTheNearestPointAndGathersThereWhenTapped) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    EXPECT_FALSE(Shortcut()->m_scrButton->Object()->IsActive()) << "nothing within reach";

    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), 2);
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    EXPECT_EQ(Shortcut()->GetNowGimmick(), Handle<Game_Gimmick_Base>(stone));
    EXPECT_TRUE(Shortcut()->m_scrIcon->Object()->IsActiveInHierarchy());
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/action_button.png", folder));

    Do("tap 採掘");
    // Tapped, the button waits for the gathering to take over: a withdrawal meanwhile leaves it.
    EXPECT_TRUE(Shortcut()->m_scrButton->IsDecide());
    Shortcut()->SetNotify(false, nullptr, false);
    EXPECT_TRUE(Shortcut()->m_scrButton->Object()->IsActive());
    EXPECT_FALSE(Shortcut()->m_scrIcon->Object()->IsActive()) << "the icon was not tapped";
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered", 10);
    const Handle<Game_UI_GotItemBalloon> popup = Game_UI_MA_Manager::GetInst()->m_gotItemBaloon;
    Game().WaitUntil([&] { return popup->ShownRows() > 0; }, "the got-item popup", 5);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/got_item.png", folder));
    Game().StepSeconds(4);
    EXPECT_EQ(popup->ShownRows(), 0) << "it goes by itself";

    player->SetWarp_Pos(stone->Object()->Position() + Vec3(12, 0, 0));
    Do("seconds 1\ngone 採掘");
    EXPECT_EQ(Requests("spot/Pick"), 1);
}

// On the screen, in pixels: the avatar as the field's camera draws it, without the shadow at its feet, and the floating
// icon as the interface's camera draws it.
Box ScreenBox(const Game_Chara_MA_Player& player) {
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    const Handle<Camera> lens = Camera::ForLayer(player.GetModelRoot()->Layer());
    for (const Handle<MeshRenderer>& part : player.GetModelRoot()->GetAllInChildren<MeshRenderer>()) {
        const Bounds bounds = part->WorldBounds();
        if (bounds.isEmpty || part->Object()->Name() == "chara_shadow") continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec2 at(
                lens->WorldToScreen({corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                                     corner & 4 ? bounds.max.z : bounds.min.z}));
            box.min = glm::min(box.min, at);
            box.max = glm::max(box.max, at);
        }
    }
    return box;
}

Box ScreenBox(const UiRect& widget) {
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : widget.WorldCorners()) {
        const Vec2 at(Camera::ForLayer(widget.Object()->Layer())->WorldToScreen(corner));
        box.min = glm::min(box.min, at);
        box.max = glm::max(box.max, at);
    }
    return box;
}

// The icon floats beside the avatar, whichever side of her the point lies: by her side, at the height of her body,
// never high over her head, where it stood over a jelly or the path behind her, nor on her.
TEST_F(ActionShortcutRoad, TheFloatingIconStandsBesideTheAvatarOnWhicheverSideThePointLies) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), kStonePos);
    // Pixels between the avatar's side and the icon: it touches her, or nearly.
    constexpr float kBeside = 12;
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0 ? "the point on her right" : "the point on her left");
        player->SetWarp_Pos(stone->Object()->Position() + Vec3(side * 0.8f, 0, 0));
        Do("wait 採掘\nseconds 0.5");
        const Handle<Sprite> icon = Shortcut()->m_scrIcon->m_sButton->Object()->Get<Sprite>();
        ASSERT_TRUE(icon && icon->Object()->IsActiveInHierarchy());
        const Box avatar = ScreenBox(*player), mark = ScreenBox(*icon);
        ASSERT_LT(avatar.min.x, avatar.max.x);
        ASSERT_LT(mark.min.x, mark.max.x);
        const float middle = (mark.min.y + mark.max.y) / 2, across = (avatar.min.x + avatar.max.x) / 2;
        EXPECT_GT(middle, avatar.min.y) << "below her feet: " << middle << " under " << avatar.min.y;
        EXPECT_LT(middle, avatar.max.y) << "over her head: " << middle << " over " << avatar.max.y;
        EXPECT_GT(mark.min.x, across) << "on her: " << mark.min.x << " to " << mark.max.x << ", her middle at "
                                      << across;
        EXPECT_LT(mark.min.x - avatar.max.x, kBeside)
            << "away from her side: " << mark.min.x << ", her side at " << avatar.max.x;
        player->SetWarp_Pos(stone->Object()->Position() + Vec3(12, 0, 0));
        Do("seconds 1\ngone 採掘");
    }
}

// The first gathering after the practice wood's lesson, and not before it, shows a window and then waits for the
// button, which takes the tap, with the avatar still beside the same point: the tap ends the lesson and gathers.
TEST_F(ActionShortcutRoad, TheButtonWorksWhenTheGatheringLessonWaitsForItAtThePoint) {
    EnterLakeside();
    TutorialManager& tutorials = *TutorialManager::Instance();
    tutorials.SetFlag(eTutorial::Main03_Pickup001, false);
    tutorials.SetFlag(eTutorial::Main03_Pickup002, false);
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), 2);
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // Not before the practice wood's lesson.
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    EXPECT_FALSE(tutorials.IsExec());
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(12, 0, 0));
    Do("seconds 1\ngone 採掘");

    tutorials.SetFlag(eTutorial::Main03_Pickup001, true);
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait \"光っている場所の前で、アクションボタンを押すと採取できます。\"\ntap TutorialOK\nseconds 1");
    ASSERT_TRUE(tutorials.IsExec()) << "the lesson waits for the button";
    Do("tap 採掘");
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered", 10);
    EXPECT_FALSE(tutorials.IsExec());
    EXPECT_TRUE(tutorials.GetFlag(eTutorial::Main03_Pickup002));
}

// A new player carries brass pickaxes and keeps a steel one in the container. At the stone by the path the item row
// names the point's pickaxe; switched to the rucksack's tool it offers the brass pickaxe with its uses, and gathering
// with it costs one use, on the server too. The outcrop's stone wants the steel pickaxe, which the player does not
// carry: the button is greyed and takes no tap until the player goes back to the point's own tool.
TEST_F(ActionShortcutRoad, GathersWithAChosenToolAndNotWithOneThatIsNotCarried) {
    EnterLakeside();
    ASSERT_TRUE(Tutorial::IsDone(eTutorial::Main04_Battle011)) << "the gathering tools come with the first battle";
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const int uses = UsesCarried(kBrassPickaxe);
    ASSERT_GT(uses, 0);

    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), kStonePos);
    player->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    EXPECT_EQ(ItemRowText(), "ピッケル") << "the point's own tool";
    EXPECT_EQ(CountText(), "");
    // The row under the button, its switch too, runs clear of the menu's button beside it.
    const Handle<Game_UI_FieldLauncher> launcher = Game_UI_MA_Manager::GetInst()->m_launcher;
    const Handle<SceneObject> button = launcher ? launcher->Object()->FindChild("OpenMenu") : nullptr;
    ASSERT_TRUE(button);
    const Box menu = BoxOf(*button->Get<UiRect>());
    for (const Handle<UiRect>& part : Shortcut()->m_scrButton->m_goChangeRoot->GetAllInChildren<UiRect>())
        EXPECT_FALSE(BoxOf(*part).Overlaps(menu)) << part->Object()->Name() << " under メニュー";
    Do("tap ItemRow/Change\nsound menu_058\nseconds 0.5");
    EXPECT_FALSE(Shortcut()->IsNormalMode());
    EXPECT_EQ(ItemRowText(), "真鍮のピッケル");
    EXPECT_EQ(Shortcut()->GetUseItemLook(), Game_UI_ActionShortcutManager::ePickupToolLook::Fairy);
    EXPECT_EQ(Shortcut()->m_scrButton->m_sColorSprite->color, Shortcut()->m_cFairy);
    EXPECT_EQ(Shortcut()->m_scrIcon->m_sColorSprite->color, Shortcut()->m_cFairy);
    EXPECT_EQ(CountText(), std::to_string(uses));
    for (const Handle<Game_UI_ActionButtonBase> widget : {Handle<Game_UI_ActionButtonBase>(Shortcut()->m_scrButton),
                                                          Handle<Game_UI_ActionButtonBase>(Shortcut()->m_scrIcon)})
        EXPECT_TRUE(BoxOf(*widget->m_sInventoryNum).Overlaps(BoxOf(*widget->m_sButton->Object()->Get<Widget>())))
            << widget->Object()->Name() << ": the count stands on the button";
    Shot("gathering_tool.png");
    const Ref<InventoryInfo> chosen = Shortcut()->GetUseItem();
    ASSERT_TRUE(chosen);
    const int64_t chosenId = chosen->ID;
    const int chosenUses = chosen->QUA;
    Do("tap 採掘");
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered with the pickaxe", 10);
    EXPECT_EQ(UsesCarried(kBrassPickaxe), uses - 1);
    EXPECT_EQ(GameStateManager::Instance()->Inventory()->Find(chosenId, false)->QUA, chosenUses - 1);
    {
        sandbox::Store store(m_folder.Path() / "sandbox" / "accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(std::stoll(Preferences::GetString("USERID", "0")));
        ASSERT_TRUE(account);
        const Ref<InventoryInfo> booked = account->inventory.Find(chosenId, false);
        ASSERT_TRUE(booked);
        EXPECT_EQ(booked->QUA, chosenUses - 1) << "the server takes the same use";
    }

    // Over the shore road to the eastern shore, and up onto its outcrop.
    ASSERT_FALSE(GameStateManager::Instance()->Inventory()->FindRck(kSteelPickaxe).Count());
    player->SetWarp_Pos({19, 0, 5});
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return Game_Manager::StageID() == 2 && field && field->IsMoveOK();
        },
        "the eastern shore", 30);
    GiveTheFieldInput();
    Do("walkable");
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos({14, 3, 0});
    const Handle<Game_Item_PickUp_Base> outcrop = PickupAt(Game(), kOutcropPos);
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(outcrop->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5");
    EXPECT_FALSE(Shortcut()->IsNormalMode()) << "the choice stays from point to point";
    EXPECT_EQ(ItemRowText(), "鋼のピッケル");
    EXPECT_EQ(CountText(), "0");
    EXPECT_TRUE(Shortcut()->m_scrButton->m_goDisableIcon->IsActiveInHierarchy());
    EXPECT_FALSE(Shortcut()->GetUseItem());
    Shot("gathering_tool_missing.png");
    EXPECT_FALSE(Shortcut()->m_scrButton->m_sButton->AcceptsClicks()) << "a greyed button takes no tap";
    EXPECT_FALSE(Shortcut()->m_scrIcon->m_sButton->AcceptsClicks());

    Do("tap ItemRow/Change\nsound menu_059\nseconds 0.5");
    EXPECT_EQ(ItemRowText(), "ピッケル");
    EXPECT_EQ(Shortcut()->GetUseItemLook(), Game_UI_ActionShortcutManager::ePickupToolLook::Normal);
    EXPECT_EQ(Shortcut()->m_scrButton->m_sColorSprite->color, Shortcut()->m_cNormal);
    EXPECT_FALSE(Shortcut()->m_scrButton->m_goDisableIcon->IsActiveInHierarchy());
    Do("tap 採掘");
    Game().WaitUntil([&] { return outcrop->IsPicked(); }, "the outcrop's stone gathered", 10);
    EXPECT_EQ(UsesCarried(kBrassPickaxe), uses - 1) << "the point's own tool costs nothing";
}

// A favourite-locked tool is used only once the player agrees; saying no gathers nothing and costs nothing.
TEST_F(ActionShortcutRoad, AsksBeforeGatheringWithAFavouriteLockedTool) {
    EnterLakeside();
    const Handle<Game_Item_PickUp_Base> stone = PickupAt(Game(), kStonePos);
    Game_Chara_MA_Player::GetInst()->SetWarp_Pos(stone->Object()->Position() + Vec3(0, 0, -1));
    Do("wait 採掘\nseconds 0.5\ntap ItemRow/Change\nseconds 0.5");

    // Beside the tool the action would take, a copy carried last: a locked one is passed over even with the fewest
    // uses left, an unlocked one with fewer uses is taken, one with none is not, and of the same uses the lower
    // quality, and of equals the earlier.
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    const Ref<InventoryInfo> unlocked = Shortcut()->GetUseItem();
    ASSERT_TRUE(unlocked);
    ASSERT_EQ(unlocked->HLD, 0);
    ASSERT_GT(unlocked->QUA, 1);
    const struct {
        int locked;
        int uses;
        int quality;
        bool taken;
    } copies[] = {
        {1, 1, unlocked->QTY, false},
        {0, 1, unlocked->QTY + 5, true},
        {0, 0, unlocked->QTY, false},
        {0, unlocked->QUA, unlocked->QTY + 1, false},
        {0, unlocked->QUA, unlocked->QTY, false},
    };
    for (const auto& copy : copies) {
        const auto other = MakeRef<InventoryInfo>(*unlocked);
        other->ID = 990001;
        other->HLD = copy.locked;
        other->QUA = copy.uses;
        other->QTY = copy.quality;
        inventory->Add(EStorageKind::eRUCK, {other});
        EXPECT_EQ(Shortcut()->GetUseItem()->ID, copy.taken ? other->ID : unlocked->ID)
            << copy.locked << " " << copy.uses << " " << copy.quality;
        inventory->Remove(other->ID);
    }

    for (const Ref<InventoryInfo>& item : inventory->FindRck(kBrassPickaxe)) item->HLD = 1;
    const int uses = UsesCarried(kBrassPickaxe);

    Do("tap 採掘\nwait 保護設定されているアイテムを使用します*\ntap いいえ\nseconds 2");
    EXPECT_EQ(Requests("spot/Pick"), 0);
    EXPECT_FALSE(stone->IsPicked());

    Do("wait 採掘\ntap 採掘\nwait 保護設定されているアイテムを使用します*\ntap はい");
    Game().WaitUntil([&] { return stone->IsPicked(); }, "the stone gathered with the locked pickaxe", 10);
    EXPECT_EQ(UsesCarried(kBrassPickaxe), uses - 1);
}

}  // namespace
