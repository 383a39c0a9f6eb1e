// The alchemy screen against a real sandbox: a new player at home, with every tutorial done.
#include <fmt/format.h>

#include <cstdlib>

#include "engine/animation/animator.h"
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/ui_tree.h"
#include "game/alchemy/alter_execute_window.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/alter_result_manager.h"
#include "game/alchemy/recipe_list_window.h"
#include "game/alchemy/skill_search_window.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_alchemy_info.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_look.h"
#include "game/multiplayer/fieldsync/game_chara_ma_multi_play.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"

using namespace UiDriver;
#include "sandbox/server/store.h"
#include "support/boxes.h"
#include "support/road_fixture.h"
#include "support/wealth.h"

namespace {

using Items = InventoryList::Items;

constexpr int kBlastBall = 10790001;  // one 10200001 and two pebbles
constexpr int kLakeCloth = 10370001;  // two of a material that a new player lacks
constexpr int kBasket = 40020001;     // four vines
constexpr int kVine = 10730001;

TEST(AlterResultVoice, OnlyAGreatSuccessCallsForTheLeadersOwnLine) {
    using Voice = ESystemVoiceID;
    EXPECT_EQ(AlterExecuteWindow::ResultVoice(true, true), Voice::eALTER_SUCCESS);
    EXPECT_EQ(AlterExecuteWindow::ResultVoice(true, false), Voice::eALTER_COMPLETE);  // a leader without that line
    EXPECT_EQ(AlterExecuteWindow::ResultVoice(false, true), Voice::eALTER_COMPLETE);
    EXPECT_EQ(AlterExecuteWindow::ResultVoice(false, false), Voice::eALTER_COMPLETE);
}

class AlterScreenTest : public RoadTest {
protected:
    AlterScreenTest() { GoHome(); }

    static Handle<AlterManager> Screen() { return Game_UI_Common::Alter(); }
    static Handle<RecipeListWindow> Recipes() { return Screen()->GetInChildren<RecipeListWindow>(Inactive::Include); }
    static Handle<AlterExecuteWindow> Window() {
        return Screen()->GetInChildren<AlterExecuteWindow>(Inactive::Include);
    }
    static Handle<Button> CategoryButton(const char* name) { return Part(name)->Get<Button>(); }

    // What the screen tells its opener. The screen outlives the test, and tells it once more when it is torn down.
    struct Report {
        bool execute = false;
        Items created;
        Items used;
        int count = 0;
    };

    void Open() {
        Screen()->Disp({Unowned([report = m_report](bool execute, Items created, Items used) {
            *report = {execute, created, used, report->count + 1};
        })});
        Do("wait 作りたいもののジャンルを選んでください\nseconds 1");
    }

    // "Parent/Child": a descendant of the screen, then a path below it.
    static Handle<SceneObject> Part(std::string_view path) {
        const auto slash = path.find('/');
        const Handle<SceneObject> first = Screen()->Object()->FindDescendant(path.substr(0, slash));
        return slash == std::string_view::npos ? first : first->FindChild(path.substr(slash + 1));
    }
    static std::string TextOf(std::string_view path) { return Part(path)->Get<Label>()->text; }

    Ref<Report> m_report = MakeRef<Report>();
};

TEST_F(AlterScreenTest, ASynthesisUsesUpThePicksAndTellsTheOpenerWhenTheScreenCloses) {
    EXPECT_FALSE(Screen()->IsActive());
    Open();
    EXPECT_TRUE(Screen()->IsActive());
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    const Items picks = Window()->Ingredients();
    ASSERT_EQ(picks.Count(), 3);
    ASSERT_TRUE(Window()->IsExecute());
    const int held = Window()->Pool().FindAll([](const auto& item) { return item->DF == kBlastBall; }).Count();

    Do("tap Run\nwait 完成！\nseconds 1\ntap OK\nseconds 1");
    EXPECT_TRUE(Window()->IsAlter());
    EXPECT_EQ(Window()->Pool().FindAll([](const auto& item) { return item->DF == kBlastBall; }).Count(), held + 1);
    for (const auto& used : picks) {
        EXPECT_FALSE(GameStateManager::Instance()->Inventory()->Find(used->ID, true)) << used->ID;
        EXPECT_FALSE(Window()->Pool().Exists([&](const auto& item) { return item->ID == used->ID; }));
    }

    // Back to the list, to the kinds, and out; a second press while it leaves does nothing.
    Do("tap やめる\nwait 発破玉\nseconds 1\nback\nwait 作りたいもののジャンルを選んでください\nseconds 1");
    EXPECT_EQ(m_report->count, 0);
    Screen()->OnBack();
    EXPECT_FALSE(CategoryButton("Equip")->IsEnabled()) << "no kind takes a tap while the screen leaves";
    Screen()->OnBack();
    Do("seconds 1");
    EXPECT_FALSE(Screen()->IsActive());
    EXPECT_EQ(m_report->count, 1);
    EXPECT_TRUE(m_report->execute);
    ASSERT_EQ(m_report->created.Count(), 1);
    EXPECT_EQ(m_report->created[0]->DF, kBlastBall);
    EXPECT_EQ(m_report->used.Count(), 3);
}

// While the synthesis window goes out after やめる none of its buttons takes a tap, and it takes them again once it has
// been opened anew.
TEST_F(AlterScreenTest, WhileTheSynthesisWindowLeavesItsButtonsTakeNoTap) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    const Handle<Button> run = Window()->Object()->FindDescendant("Run")->Get<Button>();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->IsEnabled());
    Tap("やめる");
    EXPECT_FALSE(run->IsEnabled());
    EXPECT_FALSE(CanTap("やめる"));
    Do("wait 発破玉\nseconds 1\ntap 発破玉\nwait やめる\nseconds 1");
    EXPECT_TRUE(run->IsEnabled());
}

// Leaving the academy during the lessons closes the screen at once, with a synthesis window that stands open.
TEST_F(AlterScreenTest, ClosingAllAtOnceTakesAnOpenSynthesisWindowWithIt) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    Screen()->AllClose();
    EXPECT_FALSE(Window()->Object()->IsActiveInHierarchy());
    Do("seconds 1");
    EXPECT_TRUE(Screen()->IsAllClose());
    EXPECT_FALSE(CanTap("やめる"));
}

// The page's back arrow over a synthesis window takes that window away with the recipes behind it, as its cancel
// does, rather than leaving it standing over the kinds.
TEST_F(AlterScreenTest, BackOverTheSynthesisWindowTakesItAwayWithTheRecipes) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    ASSERT_TRUE(Window()->Object()->IsActiveInHierarchy());
    Do("tap Bar/Back\nwait 作りたいもののジャンルを選んでください\ngone やめる\nseconds 1");
    EXPECT_FALSE(Window()->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(Recipes()->Object()->IsActiveInHierarchy());
    EXPECT_TRUE(Part("Titles/Choose")->IsActive());
}

// In a map area the player's avatar stirs a cauldron while the screen is open, which the room sees through the
// player's record; the cauldron goes once the screen has closed. At home nothing is told.
TEST_F(AlterScreenTest, InTheFieldTheAvatarStirsACauldronWhileTheScreenIsOpen) {
    Open();
    Do("back\nseconds 1");
    ASSERT_FALSE(Screen()->IsActive());
    Do("preference MapMulti 0\npreference CONTROLER 3\ntap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
            return field && field->IsMoveOK() && own && own->HasAvatar() && own->CharaMA->IsLoaded();
        },
        "the avatar in the field");
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    EXPECT_EQ(own->MotionID(), 0);

    Do("tap メニュー\nseconds 1\ntap Alchemy\nwait 作りたいもののジャンルを選んでください\nseconds 1");
    EXPECT_EQ(own->MotionID(), 1);
    const Handle<Animator> animator = own->CharaMA->GetAnimator();
    Game().WaitUntil(
        [&] { return animator->GetCurrentStateInfo().IsName("MenuAlchemy") && own->CharaMA->IsMotionParts(); },
        "the cauldron before the avatar");
    if (const char* folder = std::getenv("TEST_SHOTS")) {
        // The avatar, with the screen and the menu under it faded out for the shot: hiding them would end the motion.
        const List<Handle<Panel>> covers{
            Screen()->Object()->Get<Panel>(),
            SceneObject::FindFirst<Game_UI_FieldLauncher>()->Object()->FindChild("Menu")->Get<Panel>()};
        for (const Handle<Panel>& cover : covers) cover->alpha = 0;
        Do(std::string("shot ") + folder + "/alchemy_avatar.png");
        for (const Handle<Panel>& cover : covers) cover->alpha = 1;
    }

    Do("back\nseconds 1");
    EXPECT_FALSE(Screen()->IsActive());
    EXPECT_EQ(own->MotionID(), 0);
    Game().WaitUntil([&] { return !own->CharaMA->IsMotionParts(); }, "the cauldron put away");
}

TEST_F(AlterScreenTest, CookingIsLockedUntilItsTutorialUnlessTutorialsAreIgnored) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Cooking, false);
    Open();
    EXPECT_FALSE(CategoryButton("Food")->interactable);
    EXPECT_TRUE(Part("Food/Lock/Mark")->IsActive());
    EXPECT_TRUE(CategoryButton("Equip")->interactable);
    // Each kind shows its picture without the glow of its frame, which stays clear.
    for (const char* kind : {"Equip", "Material", "Food"})
        EXPECT_EQ(Part("Select/" + std::string(kind) + "/Glow")->Get<Sprite>()->Alpha(), 0) << kind;
    Screen()->OnBack();
    Do("seconds 1");

    Preferences::SetInt(GameDefine::sKEY_IGNORE_TUTORIAL, 1);
    Open();
    EXPECT_TRUE(CategoryButton("Food")->interactable);
}

// Until the first quest is cleared only the two recipes that the lessons teach take a tap, the salve under the name
// that the alchemy lesson asks for, whichever tile the list gives it.
TEST_F(AlterScreenTest, BeforeTheFirstQuestIsClearedOnlyTheTaughtRecipesTakeATap) {
    const auto lessonNames = [] {
        return SceneObject::FindAll<TutorialButton>().Map([](const auto& button) { return button->DummyName(); });
    };
    for (const bool cleared : {false, true}) {
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, cleared);
        Open();
        Do("tap 素材・アイテム\nwait 調合可\nseconds 1");
        EXPECT_TRUE(CanTap("いやしの軟膏")) << cleared;
        EXPECT_EQ(CanTap("発破玉"), cleared);
        if (!cleared) EXPECT_TRUE(lessonNames().Contains("Recipe_10490001"));
        Do("back\nwait 作りたいもののジャンルを選んでください\nseconds 1\nback\nseconds 1");
        ASSERT_FALSE(Screen()->IsActive());
    }
}

// A recipe tile opens its synthesis on a tap and, on a long press, the product's card, not its synthesis.
TEST_F(AlterScreenTest, ALongPressOnARecipeOpensTheProductsCardAndATapItsSynthesis) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\nseconds 1");
    const auto tiles = Recipes()->GetAllInChildren<RecipeListIconBase>();
    const auto tile = tiles.Find([](const auto& each) { return each->Recipe() && CanTap(each->Object()->Path()); });
    ASSERT_TRUE(tile);
    const std::string path(tile->Object()->Path());

    Hold(path, 1);
    Wait("ItemCard");
    Do("seconds 1");
    const Handle<SceneObject> card = SceneObject::Find("ItemCard");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->IsActiveInHierarchy());
    EXPECT_FALSE(Window()->Object()->IsActiveInHierarchy()) << "a long press opens no synthesis";
    Tap("ItemCard/Close");
    Do("seconds 1");

    Tap(path);
    Do("seconds 1");
    EXPECT_TRUE(Window()->Object()->IsActiveInHierarchy());
}

TEST_F(AlterScreenTest, TheOrderOfAKindIsKeptPerKindAndTab) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\nseconds 1");
    const List<Ref<RecipeInfo>> ascending = Recipes()->View()->Shown();
    ASSERT_GT(ascending.Count(), 2);
    Do("tap Sort\ntap 降順↓\ntap 決定\nseconds 1");
    EXPECT_EQ(Preferences::GetInt("RECIPE_eMATERIALeNONEORDER"), 1);
    List<Ref<RecipeInfo>> reversed = ascending;
    std::ranges::reverse(reversed);
    EXPECT_EQ(Recipes()->View()->Shown(), reversed);

    Do("back\nseconds 1\ntap 装備品\nwait 武器\nseconds 1");
    EXPECT_FALSE(Preferences::HasKey("RECIPE_eEQUIPeNONEORDER"));
    const auto first = Recipes()->View()->Shown();
    Do("back\nseconds 1\ntap 素材・アイテム\nseconds 1");
    EXPECT_EQ(Recipes()->View()->Shown().front()->DF, reversed.front()->DF);
    EXPECT_NE(first.front()->DF, reversed.front()->DF);
}

// The filter of what can be made keeps the recipes whose ingredients are all held, the other one the rest.
TEST_F(AlterScreenTest, TheFilterOfWhatCanBeMadeSplitsTheRecipesByTheIngredientsHeld) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\nseconds 1");
    const auto shown = [](int filter) {
        Preferences::SetInt("RECIPE_eMATERIALeNONEFILTER", filter);
        Recipes()->ChangeTab(ECategory::eNONE);
        return Recipes()->View()->Shown();
    };
    const List<Ref<RecipeInfo>> all = shown(static_cast<int>(EFilterKind::eALL));
    const List<Ref<RecipeInfo>> makeable = shown(static_cast<int>(EFilterKind::eALTER_OK));
    const List<Ref<RecipeInfo>> lacking = shown(static_cast<int>(EFilterKind::eALTER_NG));
    ASSERT_FALSE(makeable.empty());
    ASSERT_FALSE(lacking.empty());
    EXPECT_EQ(makeable.Count() + lacking.Count(), all.Count());
    for (const Ref<RecipeInfo>& recipe : makeable)
        EXPECT_TRUE(RecipeRules::IsEnableAlter(*ItemLook::Master(recipe->DF))) << recipe->DF;
    for (const Ref<RecipeInfo>& recipe : lacking)
        EXPECT_FALSE(RecipeRules::IsEnableAlter(*ItemLook::Master(recipe->DF))) << recipe->DF;
}

TEST_F(AlterScreenTest, TheEquipmentTabsSplitWeaponsFromProtectiveGear) {
    Open();
    Do("tap 装備品\nwait 武器\nseconds 1");
    const auto categories = [] {
        return Recipes()->View()->Shown().Map([](const auto& recipe) { return ItemLook::Master(recipe->DF)->CATEG; });
    };
    const int all = categories().Count();
    Do("tap 武器\nseconds 1");
    const List<ECategory> weapons = categories();
    ASSERT_FALSE(weapons.empty());
    for (const ECategory category : weapons) EXPECT_EQ(category, ECategory::eWEAPON);
    Do("tap 防具\nseconds 1");
    const List<ECategory> gear = categories();
    EXPECT_EQ(weapons.Count() + gear.Count(), all);
    const List<ECategory> protective{ECategory::eARMOR, ECategory::eSHIELD, ECategory::eHELM, ECategory::eACCESSORY};
    for (const ECategory category : protective) EXPECT_TRUE(gear.Contains(category)) << EnumName(category);
}

TEST_F(AlterScreenTest, AMissingIngredientLeavesItsSlotShortAndOffersWhereToFindIt) {
    Open();
    Screen()->Disp(kLakeCloth, Unowned([](bool, Items, Items) {}), false);
    Do("wait 2個不足\nseconds 1");
    EXPECT_FALSE(Window()->IsExecute());
    EXPECT_EQ(TextOf("Reason/Caption"), "材料不足");
    EXPECT_FALSE(Screen()->Object()->FindDescendant("Run")->Get<Button>()->interactable);
    Do("tap 2個不足\nwait HowtoGet");
}

// The "i" of a slot tells where the ingredient is found, whether or not the player has enough of it.
TEST_F(AlterScreenTest, TheInfoButtonOfAFilledSlotOffersWhereToFindTheIngredient) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1");
    const auto slots = Window()->GetAllInChildren<AlterExecuteMaterialInfo>();
    const auto filled = slots.Find([](const auto& slot) {
        return slot->IngredientInfo() && slot->Materials().Count() >= slot->IngredientInfo()->NC;
    });
    ASSERT_TRUE(filled);
    Tap(filled->Object()->FindChild("Detail")->Path());
    Do("wait HowtoGet");
}

// A slot counts from its own items, which leave out the trait item, also after the player chose anew.
TEST_F(AlterScreenTest, ASlotCountsWithoutTheTraitItemAfterANewChoice) {
    // The player's items and two more of each ingredient, which only this screen sees.
    Items pool = GameStateManager::Instance()->Inventory()->AllAndContainerConditional();
    int64_t id = 9'000'000'000;
    for (const auto& material : MasterData::Item->Load(kBlastBall)->RSP)
        for (int i = 0; i < 2; ++i) pool.Add(MakeRef(InventoryInfo{.ID = ++id, .DF = material->DF, .QTY = 30}));
    Screen()->Disp(kBlastBall, pool, nullptr, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1");
    const auto slots = Window()->GetAllInChildren<AlterExecuteMaterialInfo>();
    const auto slot =
        slots.Find([](const auto& each) { return each->IngredientInfo() && each->Materials().Count() > 0; });
    ASSERT_TRUE(slot);
    const int need = slot->IngredientInfo()->NC;
    const auto chosen = [&](const Ref<InventoryInfo>& item) { return slot->Materials().Contains(item); };
    const Items spare = Window()->Pool().FindAll(
        [&](const auto& item) { return item->DF == slot->IngredientInfo()->DF && !chosen(item); });
    ASSERT_GE(spare.Count(), 2) << "a trait item and another to choose";
    const std::string amount = slot->Object()->FindChild("Amount")->Get<Label>()->text;
    // The trait slot is marked done only while it holds an item, and prompts for one while empty.
    const auto trait = slots.Find([](const auto& each) { return !each->IngredientInfo(); });
    ASSERT_TRUE(trait);
    const auto done = [&] { return trait->Object()->FindChild("Done")->IsActive(); };
    const auto prompt = [&] { return trait->Object()->FindChild("Prompt")->IsActive(); };
    EXPECT_FALSE(done());
    EXPECT_TRUE(prompt());

    Window()->OnExtraMaterialChange(spare[0]);
    EXPECT_TRUE(done());
    EXPECT_FALSE(prompt());
    const std::string withTrait = slot->Object()->FindChild("Amount")->Get<Label>()->text;
    EXPECT_NE(withTrait, amount) << "the trait item no longer counts";
    Window()->OnSelect(slot);
    Items next = slot->Materials();
    next[0] = spare[1];
    Window()->OnMaterialChange(next);
    EXPECT_EQ(slot->Object()->FindChild("Amount")->Get<Label>()->text, withTrait);
    EXPECT_EQ(slot->Materials().Count(), need);
    Window()->OnExtraMaterialChange(nullptr);
    EXPECT_FALSE(done());
    EXPECT_TRUE(prompt());
}

// The reason under the button names the first lack: spoons, then ingredients, then ether. The amount of a slot is red
// only while it is short, and choosing again what is chosen asks for no preview.
TEST_F(AlterScreenTest, TheReasonNamesTheFirstLackAndTheSameChoiceAsksNothing) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1");
    const Handle<AlterExecuteButton> button = Window()->GetInChildren<AlterExecuteButton>();
    ASSERT_TRUE(button);
    const MasterItem& product = *Window()->TargetItem();
    const struct {
        bool cost, spoon, material;
        const char* reason;
    } cases[] = {
        {false, false, false, "スプーン不足"},
        {false, true, false, "材料不足"},
        {false, true, true, "エーテル不足"},
        {true, true, true, "エーテル不足"},  // unchanged when nothing is short
    };
    for (const auto& [cost, spoon, material, reason] : cases) {
        button->Init(product, 0, EQuality{}, false, cost, spoon, material);
        EXPECT_EQ(TextOf("Reason/Caption"), reason);
    }

    const auto slots = Window()->GetAllInChildren<AlterExecuteMaterialInfo>();
    const auto filled = slots.Find([](const auto& slot) { return slot->IngredientInfo(); });
    ASSERT_TRUE(filled);
    EXPECT_TRUE(filled->Object()->FindChild("Amount")->Get<Label>()->text.starts_with("[00897BFF]"));

    const int previews = Requests("alchemy/Confirm");
    ASSERT_GT(previews, 0) << "opening asks for one";
    Window()->OnSelect(filled);
    Window()->OnMaterialChange(filled->Materials());
    Do("seconds 1");
    EXPECT_EQ(Requests("alchemy/Confirm"), previews);

    Screen()->Disp(kLakeCloth, Unowned([](bool, Items, Items) {}), false);
    Do("wait 2個不足\nseconds 1");
    const auto shortSlot = Window()->GetAllInChildren<AlterExecuteMaterialInfo>().Find(
        [](const auto& slot) { return slot->IngredientInfo() != nullptr; });
    ASSERT_TRUE(shortSlot);
    EXPECT_TRUE(shortSlot->Object()->FindChild("Amount")->Get<Label>()->text.starts_with("[FF4A4AFF]"));
}

// A trait item locked on its detail card, opened from the picker by a long press, shows its lock there once the card
// has closed.
TEST_F(AlterScreenTest, ATraitItemLockedOnItsCardShowsItsLockInThePicker) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap アイテム/材料から選ぶ\nseconds 1");
    const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
    ASSERT_TRUE(picker);
    const auto cell = picker->GetAllInChildren<SkillSearchInventoryItem>().Find(
        [](const auto& each) { return !each->IsDisable() && each->Inventory()->HLD == 0; });
    ASSERT_TRUE(cell);
    const Handle<SceneObject> lock = cell->GetInChildren<ItemBar>()->Object()->FindDescendant("Lock");
    EXPECT_FALSE(lock->IsActive());
    Hold(cell->Object()->Path(), 1);
    Wait("ItemCard");
    Tap("ロック");
    Game().WaitUntil([&] { return cell->Inventory()->HLD == 1; }, "the lock");
    Tap("ItemCard/Close");
    Do("seconds 1");
    EXPECT_TRUE(lock->IsActive());
}

// The extra item lends its trait for spoons; what the player cannot afford cannot be picked.
TEST_F(AlterScreenTest, AnExtraItemLendsTheProductItsTraitAndIsUsedUp) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap アイテム/材料から選ぶ\nseconds 1");
    const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
    ASSERT_TRUE(picker);
    const auto cells = picker->GetAllInChildren<SkillSearchInventoryItem>();
    const int spoons = GameStateManager::Instance()->Spoon();
    const auto costOf = [](const auto& cell) {
        const Ref<ActiveSkill> trait = MasterData::Skill->Find(cell->Inventory()->TRT);
        return trait->skillLV * trait->rarity;
    };
    // The dear one may lie below what the list shows: the player scrolls down to it.
    const auto dear = cells.Find([&](const auto& cell) { return costOf(cell) > spoons; });
    ASSERT_TRUE(dear);
    const std::string path(dear->Object()->Path());
    const std::string view = path.substr(0, path.find("/Rows/"));
    for (int drags = 0; drags < 5 && !CanTap(path); ++drags) Drag(view, {0, 120});
    Do("seconds 1");
    const auto cheap = cells.Find(
        [&](const auto& cell) { return costOf(cell) <= spoons && costOf(cell) > 0 && CanTap(cell->Object()->Path()); });
    ASSERT_TRUE(dear && cheap);
    EXPECT_TRUE(dear->IsDisable());
    Tap(dear->Object()->Path());
    EXPECT_FALSE(picker->GetInChildren<SkillSearchInventoryList>()->SelectItem());
    for (const auto& ingredient : Window()->Ingredients())
        EXPECT_FALSE(cells.Exists([&](const auto& cell) { return cell->Inventory()->ID == ingredient->ID; }));

    const Ref<InventoryInfo> extra = cheap->Inventory();
    Tap(cheap->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    EXPECT_EQ(TextOf("Spoon/Value"), std::to_string(costOf(cheap)));
    Do("tap Run\nwait 完成！\nseconds 1\ntap OK\nseconds 1");
    const Ref<InventoryInfo> product = Window()->CreateList().front();
    EXPECT_EQ(product->TRT, extra->TRT);
    EXPECT_TRUE(Window()->UseList().Exists([&](const auto& item) { return item->ID == extra->ID; }));
    EXPECT_FALSE(GameStateManager::Instance()->Inventory()->Find(extra->ID, true));
    EXPECT_EQ(GameStateManager::Instance()->Spoon(), spoons - costOf(cheap));
    EXPECT_TRUE(IsShown("特性を選ぶ")) << "the next synthesis starts without the extra item";
}

// A synthesis that is not possible asks for no preview; a trait item chosen for it is named in the preview all the
// same, as it decides the product's trait, and taken back again the preview names none.
TEST_F(AlterScreenTest, ATraitItemChosenWhileTheSynthesisIsNotPossibleIsNamedInThePreview) {
    Screen()->Disp(kLakeCloth, Unowned([](bool, Items, Items) {}), false);
    Do("wait 2個不足\nseconds 1");
    ASSERT_FALSE(Window()->IsExecute());
    const Ref<InventoryInfo> item = Window()->Pool().Find([](const auto& each) { return each->TRT > 0; });
    ASSERT_TRUE(item);
    const Ref<ActiveSkill> trait = MasterData::Skill->Find(item->TRT);
    ASSERT_TRUE(trait);
    const Handle<SceneObject> section = Window()->GetInChildren<AlterExecuteResultExtraSkill>()->Object();
    const auto shows = [&](const char* child) { return section->FindDescendant(child)->IsActiveInHierarchy(); };
    EXPECT_TRUE(shows("NoTrait"));

    const int previews = Requests("alchemy/Confirm");
    Window()->OnExtraMaterialChange(item);
    Do("seconds 1");
    EXPECT_EQ(Requests("alchemy/Confirm"), previews) << "nothing to preview";
    EXPECT_FALSE(shows("NoTrait"));
    EXPECT_TRUE(shows("FixSkill"));
    EXPECT_EQ(section->FindDescendant("FixName")->Get<Label>()->text, trait->name);

    Window()->OnExtraMaterialChange(nullptr);
    Do("seconds 1");
    EXPECT_TRUE(shows("NoTrait"));
    EXPECT_FALSE(shows("FixSkill"));
}

// A synthesis made with a trait item that leaves too few ingredients for another gives a preview that names neither
// the spent trait nor the quality of the items used up: the panel starts again from the product alone.
TEST_F(AlterScreenTest, AfterASynthesisWithATraitItemThePreviewNoLongerNamesItsTrait) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1");
    ASSERT_TRUE(Window()->IsExecute());
    const Items picks = Window()->Ingredients();
    const int spoons = GameStateManager::Instance()->Spoon();
    const Ref<InventoryInfo> extra = Window()->Pool().Find([&](const auto& item) {
        const Ref<ActiveSkill> trait = item->TRT > 0 ? MasterData::Skill->Find(item->TRT) : nullptr;
        return trait && trait->skillLV * trait->rarity <= spoons && item->EC == 0 && item->HLD == 0 &&
               !picks.Exists([&](const auto& pick) { return pick->DF == item->DF; });
    });
    ASSERT_TRUE(extra);
    // Only one synthesis' worth of the ingredients is at hand.
    Items pool = picks;
    pool.Add(extra);
    Window()->Init(kBlastBall, pool, {}, false);
    Window()->OnExtraMaterialChange(extra);
    Do("seconds 1");
    const Handle<SceneObject> section = Window()->GetInChildren<AlterExecuteResultExtraSkill>()->Object();
    const auto shows = [&](const char* child) { return section->FindDescendant(child)->IsActiveInHierarchy(); };
    ASSERT_TRUE(Window()->IsExecute());
    ASSERT_TRUE(shows("FixSkill")) << "the preview names the chosen trait";

    Do("tap Run\nwait 完成！\nseconds 1\ntap OK\nseconds 1");
    ASSERT_EQ(Window()->CreateList().Count(), 1);
    EXPECT_EQ(Window()->CreateList().front()->TRT, extra->TRT);
    EXPECT_FALSE(Window()->IsExecute()) << "the ingredients are used up";
    EXPECT_TRUE(IsShown("特性を選ぶ"));
    EXPECT_TRUE(shows("NoTrait"));
    EXPECT_FALSE(shows("FixSkill"));
    EXPECT_FALSE(shows("MultiBar"));
    const Handle<SceneObject> stars =
        Window()->GetInChildren<AlterExecuteResultInfo>()->Object()->FindDescendant("Stars");
    EXPECT_FALSE(stars->GetAllInChildren<Sprite>().Exists([](const auto& star) {
        return star->Object()->IsActiveInHierarchy();
    })) << "no quality is foreseen";
}

// A trait item is pickable while the spoons reach its price, which is its caller's where the caller names one.
TEST_F(AlterScreenTest, ATraitItemIsPickableWhileTheSpoonsReachThePriceItsCallerNames) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap アイテム/材料から選ぶ\nseconds 1");
    const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(IsShown("装備品から選ぶ")) << "the list takes the place of the first page";
    const auto shown = [&] {
        return picker->GetAllInChildren<SkillSearchInventoryItem>().FindAll(
            [](const auto& cell) { return cell->Object()->IsActiveInHierarchy() && cell->Inventory(); });
    };
    const Handle<SkillSearchInventoryItem> cell = shown().Find([](const auto& cell) {
        const Ref<ActiveSkill> trait = MasterData::Skill->Find(cell->Inventory()->TRT);
        return trait && trait->skillLV * trait->rarity > 1;
    });
    ASSERT_TRUE(cell);
    const Ref<InventoryInfo> item = cell->Inventory();
    const Ref<ActiveSkill> trait = MasterData::Skill->Find(item->TRT);
    const int price = trait->skillLV * trait->rarity;

    struct Case {
        int spoons;
        std::optional<SpoonCosts> costs;
        bool pickable;
    };
    const Case cases[] = {
        {price, std::nullopt, true},
        {price - 1, std::nullopt, false},
        {price, SpoonCosts{{item->ID, price + 1}}, false},
        {price - 1, SpoonCosts{{item->ID, price - 1}}, true},
        {price, SpoonCosts{{item->ID + 1, price + 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} spoons, {} prices", c.spoons, c.costs ? c.costs->size() : 0));
        HoldWealth(EWealthKind::eSPOON, c.spoons);
        picker->Init(shown().Map([](const auto& each) { return each->Inventory(); }), nullptr,
                     Unowned([](Ref<InventoryInfo>) {}), nullptr, c.costs);
        picker->OnSelectFromMaterial();
        Do("seconds 1");
        const Handle<SkillSearchInventoryItem> now =
            shown().Find([&](const auto& each) { return each->Inventory()->ID == item->ID; });
        ASSERT_TRUE(now);
        EXPECT_EQ(!now->IsDisable(), c.pickable);
    }

    // The caller's pick is marked; tapped again it is taken back, and deciding then reports none.
    std::optional<Ref<InventoryInfo>> reported;
    HoldWealth(EWealthKind::eSPOON, price);
    picker->Init(shown().Map([](const auto& each) { return each->Inventory(); }), item,
                 Unowned([&reported](Ref<InventoryInfo> pick) { reported = pick; }), nullptr, std::nullopt);
    picker->OnSelectFromMaterial();
    Do("seconds 1");
    const Handle<SkillSearchInventoryItem> picked =
        shown().Find([&](const auto& each) { return each->Inventory()->ID == item->ID; });
    ASSERT_TRUE(picked && picked->Select());
    picked->OnTap();
    EXPECT_FALSE(picked->Select());
    picker->OnDecide();
    Do("seconds 1");
    ASSERT_TRUE(reported.has_value());
    EXPECT_FALSE(*reported);
}

// An order chosen on one tab of the equipment keeps to that tab, and the page of chosen trait kinds keeps its own.
TEST_F(AlterScreenTest, ATraitItemListsOrderKeepsToItsTabAndItsPage) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap 装備品から選ぶ\nseconds 1");
    const auto order = [] { return TextOf("Items/Sort/Caption"); };
    const std::string plain = order();
    ASSERT_NE(plain, "名前順");
    Do("tap Items/Sort\nwait 名前順\ntap 名前順\ntap Close\nseconds 1");
    EXPECT_EQ(order(), "名前順");
    Do("tap Tabs/Weapon\nseconds 1");
    EXPECT_EQ(order(), plain) << "the weapons keep their own";
    Do("tap Tabs/All\nseconds 1");
    EXPECT_EQ(order(), "名前順") << "and all the equipment its own";
    Do("back\nseconds 1\ntap 装備の特性から探す\nseconds 1\ntap 攻撃力アップ\ntap KindsDecide\nseconds 1");
    EXPECT_EQ(order(), plain) << "the chosen kinds' page keeps its own";
}

// A trait item list for which no order has been kept shows its items in descending order, as if that were kept.
TEST_F(AlterScreenTest, ATraitItemListWithNoOrderKeptShowsItDescending) {
    const std::string key = "SKILLSEARCH_eNONEeMATERIALORDER";
    Preferences::DeleteKey(key);
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ");
    const auto shown = [this] {
        Do("tap アイテム/材料から選ぶ\nseconds 1");
        const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
        const List<int64_t> ids =
            picker->GetInChildren<SkillSearchInventoryList>()->Shown().Map([](const auto& item) { return item->ID; });
        Do("back\nseconds 1");
        return ids;
    };
    const List<int64_t> plain = shown();
    ASSERT_GT(plain.Count(), 1);
    Preferences::SetInt(key, 1);
    EXPECT_EQ(shown(), plain);
    Preferences::SetInt(key, 0);
    EXPECT_NE(shown(), plain) << "the ascending order shows the list the other way";
    Preferences::DeleteKey(key);
}

TEST_F(AlterScreenTest, TheTraitKindsAreKeptOnTheWayBackFromTheItemsButNotFromTheStart) {
    // A second large category of equipment traits, which the page does not show first.
    const auto large = MakeRef<SkillLargeCategRecord>();
    large->iID = 3;
    large->sName = "耐性";
    MasterData::Skill->LargeCategoryName.Add(large);
    const auto resistance = MakeRef<SkillCategRecord>();
    resistance->iID = 7;
    resistance->iLargeCategory = 3;
    resistance->sName = "毒耐性";
    MasterData::Skill->CategoryList.Add(resistance);
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap 装備の特性から探す\nseconds 1");
    const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
    const Handle<SkillSearchCategoryList> kinds = picker->GetInChildren<SkillSearchCategoryList>();
    Do("tap 攻撃力アップ\ntap KindsDecide\nseconds 1");
    EXPECT_EQ(picker->Status(), SkillSearchWindow::EStatus::eITEMLIST);
    const auto shown = picker->GetInChildren<SkillSearchInventoryList>()->Shown();
    ASSERT_FALSE(shown.empty());
    for (const auto& item : shown) EXPECT_EQ(MasterData::Skill->Find(item->TRT)->category, 1);

    Do("back\nseconds 1");
    EXPECT_EQ(kinds->Select(), List<int>{1});
    Do("tap すべて選択\nseconds 1");
    const List<int> equipmentKinds =
        MasterData::Skill->CategoryList.FindAll([](const auto& row) { return row->iInventoryKind == 0; })
            .Map([](const auto& row) { return row->iID; });
    EXPECT_EQ(kinds->Select(), equipmentKinds) << "of every large category";
    // Each chosen kind shows as a chip, and clearing them all takes every chip away.
    const auto chips = [&] { return kinds->GetAllInChildren<SkillSearchSelectSkillItem>().Count(); };
    EXPECT_EQ(chips(), equipmentKinds.Count());
    Do("tap すべて解除\nseconds 1");
    EXPECT_TRUE(kinds->Select().empty());
    EXPECT_EQ(chips(), 0);
    Do("back\nseconds 1\ntap 装備の特性から探す\nseconds 1");
    EXPECT_TRUE(kinds->Select().empty());
}

TEST_F(AlterScreenTest, TheTraitCandidatesShowTheirChanceAndWhetherOneIsCertain) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const auto trait = Window()->GetInChildren<AlterExecuteResultExtraSkill>();
    const auto candidate = [](int df, int weight, const char* chance, int raised = 1) {
        return MakeRef(AlchemyConfirm::CandidateSkill{.DF = df, .LW = weight, .EV = raised, .LWP = chance});
    };
    const auto shownRows = [] {
        return Window()->GetInChildren<AlterCandidateSkillList>()->GetAllInChildren<AlterCandidateSkillItem>();
    };
    const auto preview = MakeRef(AlchemyConfirm::Item{.DF = kBlastBall});

    preview->TRC = {candidate(4001, 1, "0.5"), candidate(4002, 1, "0.5", 0)};
    trait->Init(preview);
    EXPECT_FALSE(Part("Trait/FixSkill")->IsActive());
    EXPECT_TRUE(Part("Trait/MultiBar")->IsActive());
    EXPECT_FALSE(Part("Trait/RankUp")->IsActive()) << "the raised mark belongs to a single candidate";
    Do("tap 候補を見る\nseconds 1");
    ASSERT_EQ(shownRows().Count(), 2);
    for (const auto& row : shownRows()) {
        EXPECT_EQ(row->Object()->FindChild("Rate")->Get<Label>()->text, "50%");
        EXPECT_FALSE(row->Object()->FindChild("Fix")->IsActive());
    }
    // Only the candidate that the synthesis raises carries the raised mark.
    EXPECT_TRUE(shownRows()[0]->Object()->FindChild("RankUp")->IsActive());
    EXPECT_FALSE(shownRows()[1]->Object()->FindChild("RankUp")->IsActive());
    Do("back\nseconds 1");

    preview->TRC = {candidate(4002, 1, "1", 0)};
    trait->Init(preview);
    EXPECT_FALSE(Part("Trait/RankUp")->IsActive());
    preview->TRC = {candidate(4002, 1, "1")};
    trait->Init(preview);
    EXPECT_TRUE(Part("Trait/RankUp")->IsActive());
    EXPECT_TRUE(Part("Trait/FixSkill")->IsActive());
    EXPECT_EQ(TextOf("Trait/FixSkill/FixName"), std::string(MasterData::Skill->Find(4002)->name));
    Do("tap 候補を見る\nseconds 1");
    ASSERT_EQ(shownRows().Count(), 1);
    EXPECT_TRUE(shownRows()[0]->Object()->FindChild("Fix")->IsActive());
    EXPECT_EQ(shownRows()[0]->Object()->FindChild("Rate")->Get<Label>()->text, "100%");
    // Opened a second time, it closes by its button as the first time.
    Do("tap Candidates/Frame/Close\nseconds 1");
    EXPECT_FALSE(Window()->GetInChildren<AlterCandidateSkillList>()) << "closed";

    preview->TRC = nullptr;
    trait->Init(preview);
    EXPECT_TRUE(Part("Trait/NoTrait")->IsActive());
    EXPECT_FALSE(Part("Trait/TraitList")->IsActive());
}

// The grade of the made item in stars, worked from its quality: 85 is an A of four stars, 95 an S of five, 100 the top
// grade, whose five stars take the second mark. The points row shows only when the synthesis gained some.
TEST_F(AlterScreenTest, TheResultShowsTheGradesStarsAndThePointsOnlyWhenSomeWereGained) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), true);
    Do("wait 完成予想\nseconds 1\ntap Run\nwait 完成！\nseconds 1");
    const Handle<AlterResultManager> result = Screen()->GetInChildren<AlterResultManager>();
    ASSERT_TRUE(result);
    const auto made = [](int quality) {
        const auto item = MakeRef<InventoryInfo>();
        item->ID = 999;
        item->DF = kBlastBall;
        item->CATEG = static_cast<int>(ECategory::eBOMB);
        item->QTY = quality;
        return item;
    };
    const auto stars = [&] {
        std::string shown;
        for (int i = 1; i <= 5; ++i) {
            const Handle<SceneObject> star = result->Object()->FindDescendant(fmt::format("Star{}", i));
            if (star->IsActive()) shown += star->FindChild("Mark")->Get<Sprite>()->sprite.substr(17) + " ";
        }
        return shown;
    };
    const Handle<SceneObject> points = result->Object()->FindDescendant("Points");
    // The grade's own line of text: A, S and the top grade.
    const struct {
        int quality;
        int64_t total;
        const char* stars;
        const char* text;
    } cases[] = {
        {45, 0, "01 01 ", "RankC"},
        {85, 0, "01 01 01 01 ", "RankA"},
        {95, 1234, "01 01 01 01 01 ", "RankS"},
        {100, 1234, "02 02 02 02 02 ", "RankMAX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        result->Init(made(c.quality), 1, c.total, nullptr);
        EXPECT_EQ(stars(), c.stars);
        // However many there are, the stars stand centred on their backing, as the grade's line does, where two stood
        // left of it.
        float left = 1e9f, right = -1e9f;
        for (int i = 1; i <= 5; ++i) {
            const Handle<SceneObject> star = result->Object()->FindDescendant(fmt::format("Star{}", i));
            if (!star->IsActive()) continue;
            const Box box = BoxOf(*star->FindChild("Mark")->Get<UiRect>());
            left = std::min(left, box.min.x);
            right = std::max(right, box.max.x);
        }
        const Box backing = BoxOf(*result->Object()->FindDescendant("Backing")->FindChild("Fill")->Get<UiRect>());
        // Within a unit of the backing's 444.
        EXPECT_NEAR((left + right) / 2, (backing.min.x + backing.max.x) / 2, (backing.max.x - backing.min.x) / 444);
        EXPECT_EQ(points->IsActive(), c.total > 0);
        for (const char* text : {"RankD", "RankC", "RankB", "RankA", "RankS", "RankMAX"})
            EXPECT_EQ(result->Object()->FindDescendant(text)->IsActive(), std::string_view(text) == c.text) << text;
        // A bomb is an item: the item's shade, not the equipment's.
        EXPECT_TRUE(result->Object()->FindDescendant("ItemShade")->IsActive());
        EXPECT_FALSE(result->Object()->FindDescendant("EquipShade")->IsActive());
    }
    EXPECT_EQ(points->FindChild("Total")->Get<Label>()->text, "1,234");
    EXPECT_EQ(points->FindChild("Gain")->Get<Label>()->text,
              Format::Number(MasterData::Item->Find(kBlastBall)->ALT->EXP, "N0"));
}

TEST_F(AlterScreenTest, ALevelGainedShowsTheLevelUpAfterTheResult) {
    {
        sandbox::Store store(m_folder.Path() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(GameStateManager::Instance()->iUserID);
        account->alchemy.EXP = account->alchemy.EXN - 1;
        store.SaveAccount(*account);
    }
    const int before = GameStateManager::Instance()->sAlchemyInfo->LV;
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), true);
    Do("wait 完成予想\nseconds 1\ntap Run\nwait 完成！\nseconds 1\ntap OK\nwait 錬金レベルアップ！\nseconds 1");
    EXPECT_EQ(GameStateManager::Instance()->sAlchemyInfo->LV, before + 1);
    const Handle<AlterLvUpWindow> levelUp = Screen()->GetInChildren<AlterLvUpWindow>();
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->Object()->FindChild("Frame/Before")->Get<Label>()->text, std::to_string(before));
    EXPECT_EQ(levelUp->Object()->FindChild("Frame/After")->Get<Label>()->text, std::to_string(before + 1));

    // Opened for one synthesis, the screen closes once the level-up has gone.
    Do("tap Frame/OK\ngone 錬金レベルアップ！\nseconds 2");
    EXPECT_FALSE(Screen()->IsActive());

    // A rise that reaches alchemy level 5, 10 or 30 from below tells the attribution service, once for each.
    const auto told = [&](int from, int to) {
        testing::internal::CaptureStderr();
        levelUp->Init(from, to, nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        std::string levels;
        for (std::size_t at = said.find("錬金レベル"); at != std::string::npos; at = said.find("錬金レベル", at + 1))
            levels += said.substr(at + std::string("錬金レベル").size(), said.find('_', at) - at - 15) + " ";
        return levels;
    };
    EXPECT_EQ(told(4, 5), "5 ");
    EXPECT_EQ(told(5, 6), "");
    EXPECT_EQ(told(4, 30), "5 10 30 ");
    EXPECT_EQ(told(9, 10), "10 ");
    EXPECT_EQ(told(10, 29), "");
    EXPECT_EQ(told(29, 31), "30 ");
}

// Once a synthesis has been shown, the alchemy level starts the first lesson of what it unlocks that is due and not yet
// done: cooking from 5, the forge and then the trait change from 7, material enhancement from 10.
TEST_F(AlterScreenTest, TheAlchemyLevelStartsTheFirstUnlockLessonThatIsDueAndNotDone) {
    using enum eTutorial;
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const List<eTutorial> unlocks{First_Unlock_Cooking, First_Unlock_CompositeForge, First_Unlock_ChangeSPSkill,
                                  First_Unlock_CompositeItem};
    const struct {
        int level;
        int done;  // how many of the unlocks, in their order, are done already
        eTutorial started;
    } cases[] = {
        {4, 0, EnumMax},
        {5, 0, First_Unlock_Cooking},
        {6, 1, EnumMax},
        {7, 1, First_Unlock_CompositeForge},
        {7, 2, First_Unlock_ChangeSPSkill},
        {9, 3, EnumMax},
        {10, 3, First_Unlock_CompositeItem},
        {30, 0, First_Unlock_Cooking},
    };
    const Handle<TutorialManager> tutorials = TutorialManager::Instance();
    for (const auto& c : cases) {
        for (int i = 0; i < unlocks.Count(); ++i) tutorials->SetFlag(unlocks[i], i < c.done);
        GameStateManager::Instance()->sAlchemyInfo->LV = c.level;
        Window()->OnUpdateStatus();
        EXPECT_EQ(tutorials->GetNowTutorial(), c.started) << "level " << c.level << ", " << c.done << " done";
        tutorials->ForceEnd();
        Do("seconds 0.5");
    }
}

// A recipe of fewer ingredients than the one made before it uses only its own, also once an item comes in for it (from
// the popup that tells where to find one): the slot that it leaves hidden holds the earlier recipe's picks still.
TEST_F(AlterScreenTest, ARecipeOfFewerIngredientsUsesNoneOfTheRecipeBefore) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    ASSERT_EQ(Window()->Ingredients().Count(), 3) << "a bomb of two kinds of ingredient";
    const auto vine = [](int64_t id) { return MakeRef(InventoryInfo{.ID = id, .DF = kVine, .CATEG = 11, .QTY = 30}); };
    Window()->Init(kBasket, Items{vine(1), vine(2), vine(3), vine(4)}, nullptr, false);
    const auto kinds = [] { return Window()->Ingredients().Map([](const auto& item) { return item->DF; }); };
    EXPECT_EQ(kinds(), (List<int>{kVine, kVine, kVine, kVine}));
    const auto more = MakeRef<InventoryList>();
    more->RCK.Add(vine(5));
    Window()->UpdateMaterial(more, 0, 0);
    EXPECT_EQ(kinds(), (List<int>{kVine, kVine, kVine, kVine}));
}

// A slot marks each grade that its picks hold, and only those: D below 30, C below 60, B below 80, A below 90, S
// below 100, and MAX.
TEST_F(AlterScreenTest, ASlotMarksTheGradesOfItsPicks) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const auto marked = [](List<int> qualities) {
        Items pool = Items::Empty();
        for (const int quality : qualities)
            pool.Add(MakeRef(InventoryInfo{.ID = pool.Count() + 1, .DF = kVine, .CATEG = 11, .QTY = quality}));
        Window()->Init(kBasket, pool, nullptr, false);
        const Handle<SceneObject> grades =
            Window()->GetInChildren<AlterExecuteMaterialGraph>()->Object();  // the first slot's
        std::string shown;
        for (int i = 0; i < grades->ChildCount(); ++i)
            if (grades->Child(i)->IsActive()) shown += grades->Child(i)->Name() + " ";
        return shown;
    };
    EXPECT_EQ(marked({10, 20, 29, 0}), "D ");
    EXPECT_EQ(marked({30, 59, 60, 79}), "C B ");
    EXPECT_EQ(marked({80, 89, 90, 99}), "A S ");
    EXPECT_EQ(marked({100, 45, 100, 5}), "D C MAX ");
}

// A trait item locked as a favourite is asked about like a locked ingredient.
TEST_F(AlterScreenTest, UsingUpALockedTraitItemAsksFirst) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\ntap アイテム/材料から選ぶ\nseconds 1");
    const auto cells = Screen()->GetInChildren<SkillSearchWindow>()->GetAllInChildren<SkillSearchInventoryItem>();
    const auto cheap =
        cells.Find([](const auto& cell) { return !cell->IsDisable() && CanTap(cell->Object()->Path()); });
    ASSERT_TRUE(cheap);
    const Ref<InventoryInfo> extra = cheap->Inventory();
    Tap(cheap->Object()->Path());
    Do("tap Items/Decide\nseconds 1");
    ASSERT_FALSE(Window()->Ingredients().Exists([](const auto& item) { return item->HLD > 0; }));
    extra->HLD = 1;
    const int alters = Requests("home/alchemy/Alter");
    Do("tap Run\nwait ロック中のアイテム\ntap Answers/No\ngone ロック中のアイテム\nseconds 1");
    EXPECT_EQ(Requests("home/alchemy/Alter"), alters);
}

TEST_F(AlterScreenTest, UsingUpALockedItemAsksFirst) {
    const Items pebbles = GameStateManager::Instance()->Inventory()->FindAll(10010001, false);
    ASSERT_FALSE(pebbles.empty());
    bool locked = false;
    NetworkManager::InventoryHold(pebbles[0]->ID, Unowned([&](Ref<ResponseDataCommon>) { locked = true; }));
    Game().WaitUntil([&] { return locked; }, "the lock");
    pebbles[0]->HLD = 1;

    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    ASSERT_TRUE(Window()->Ingredients().Exists([&](const auto& item) { return item->ID == pebbles[0]->ID; }))
        << "a locked item is taken when there is no other";
    const int alters = Requests("home/alchemy/Alter");
    Do("tap Run\nwait ロック中のアイテム\ntap Answers/No\ngone ロック中のアイテム\nseconds 1");
    EXPECT_EQ(Requests("home/alchemy/Alter"), alters);
    Do("tap Run\nwait ロック中のアイテム\ntap 続ける\nwait 完成！");
    EXPECT_EQ(Requests("home/alchemy/Alter"), alters + 1);
}

TEST_F(AlterScreenTest, TheEffectSparksAtWhatWentInAndReusesItsSparks) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const auto effect = Window()->GetInChildren<AlterExecuteEffect>(Inactive::Include);
    const auto isOn = [&](const char* anchor) {
        const Handle<SceneObject> spark = effect->Object()->FindChild(anchor);
        return spark->ChildCount() > 0 && spark->Child(0)->IsActive();
    };
    EXPECT_FALSE(effect->Object()->IsActive()) << "no sparks, nor a great success, before a synthesis runs";
    effect->Action(2, false, true);
    EXPECT_TRUE(isOn("SparkS0") && isOn("SparkS1") && isOn("SparkEther"));
    EXPECT_FALSE(isOn("SparkS2") || isOn("SparkExtra"));
    EXPECT_TRUE(Part("Sparks/Great")->IsActive() && Part("Sparks/GreatCaption")->IsActive());
    EXPECT_FALSE(Part("Sparks/Done")->IsActive());

    effect->Action(1, true, false);
    EXPECT_EQ(effect->IngredientEffectCount(), 2);
    EXPECT_TRUE(isOn("SparkS0") && isOn("SparkExtra"));
    EXPECT_FALSE(isOn("SparkS1"));
    EXPECT_TRUE(Part("Sparks/Done")->IsActive());
    EXPECT_FALSE(Part("Sparks/Great")->IsActive() || Part("Sparks/GreatCaption")->IsActive());
}

// The result opens in the frame in which the synthesis ends, and its item card lies where the product was: a great
// success's mark stands whole over the result, clear of its card and its words, and goes with it.
// A lesson's arrow at 調合する, in the window's lower right corner, lies whole on the screen and off the window's other
// buttons, where it stood right of the button with its tail cut by the screen's edge. Opened from the recipes, as the
// lesson opens it, the list stays behind the window, and its tiles, which nobody sees there, do not push the arrow
// off the screen either.
TEST_F(AlterScreenTest, ALessonsArrowAtTheSynthesisButtonLiesWholeOnTheScreenAndOffTheOtherButtons) {
    for (const bool fromTheList : {false, true})
        for (const Vec2& size : {Vec2(1136, 640), Vec2(1280, 720), Vec2(960, 640)}) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << (fromTheList ? " from the list" : ""));
            ::Screen::SetDisplaySize(static_cast<int>(size.x), static_cast<int>(size.y));
            if (fromTheList) {
                Open();
                Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
            } else {
                Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
                Do("wait 完成予想\nseconds 1");
            }
            const Handle<SceneObject> run = Part("Run");
            const Handle<SceneObject> arrow =
                Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), run, false, false, true);
            arrow->Add<TutorialArrow>();
            const Rect shown = UiRoot::ScreenRect();
            const Box screen{shown.Min() * UiRoot::Scale(), shown.Max() * UiRoot::Scale()};
            const Handle<SceneObject> picture = arrow->FindChild("Arrow");
            for (int frame = 0; frame < 15; ++frame) {
                Do("frames 1");
                // The picture may lie aslant: what it covers are the points of its own rectangle.
                const std::array<Vec3, 4> corners = picture->Get<UiRect>()->WorldCorners();
                const auto at = [&](float u, float v) {
                    return Vec2(corners[0] + (corners[1] - corners[0]) * v + (corners[3] - corners[0]) * u);
                };
                const auto inside = [](const Box& box, Vec2 point) {
                    return point.x > box.min.x && point.x < box.max.x && point.y > box.min.y && point.y < box.max.y;
                };
                // Its head, across the picture's upper half, and the shaft below it, a third of its width.
                const std::pair<float, float> shape[] = {{0.5f, 0.9f},  {0.35f, 0.7f}, {0.5f, 0.7f},  {0.65f, 0.7f},
                                                         {0.2f, 0.55f}, {0.5f, 0.55f}, {0.8f, 0.55f}, {0.4f, 0.4f},
                                                         {0.6f, 0.4f},  {0.4f, 0.15f}, {0.6f, 0.15f}, {0.5f, 0.03f}};
                for (const auto& [u, v] : shape) {
                    const Vec2 point = at(u, v);
                    EXPECT_TRUE(screen.Contains(Box{point, point})) << "frame " << frame << ": off the screen";
                    for (const Handle<Button>& button : Window()->Object()->GetAllInChildren<Button>())
                        if (button->Object() != run && button->Object()->IsActiveInHierarchy())
                            EXPECT_FALSE(inside(BoxOf(*button->Object()->Get<UiRect>()), point))
                                << "frame " << frame << ": over " << button->Object()->Name();
                }
            }
            DestroyImmediate(arrow);
            Do("tap やめる\nseconds 1");
            Screen()->OnBack();
            Do("seconds 1");
            if (fromTheList) {
                Screen()->OnBack();
                Do("seconds 1");
            }
        }
}

TEST_F(AlterScreenTest, AGreatSuccessIsMarkedOverTheResultClearOfItsCardAndGoesWithIt) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1\ntap Run\nwait 完成！");
    // As a reply that tells of a great success sets it, in the frame in which the result opens.
    Window()->GetInChildren<AlterExecuteEffect>(Inactive::Include)->Action(1, false, true);
    Do("seconds 1");
    const Handle<SceneObject> mark = Part("Sparks/GreatCaption");
    const Handle<AlterResultManager> result = SceneObject::FindAll<AlterResultManager>().front();
    ASSERT_TRUE(mark->IsActiveInHierarchy() && result);
    const std::span<const UiTree::Item> drawn = UiTree::Items();
    const auto place = [&](const SceneObject& object) {
        for (int i = 0; i < static_cast<int>(drawn.size()); ++i)
            if (drawn[i].object == &object) return i;
        return -1;
    };
    const int markAt = place(*mark);
    ASSERT_GE(markAt, 0);
    const Box markBox = BoxOf(*mark->Get<UiRect>());
    int checked = 0;
    for (int i = 0; i < static_cast<int>(drawn.size()); ++i) {
        const SceneObject& other = *drawn[i].object;
        if (!drawn[i].widget || !other.IsWithin(result->Object()) || !other.Get<Label>()) continue;
        if (other.Get<Label>()->text.empty()) continue;
        ++checked;
        EXPECT_LT(i, markAt) << other.Name() << " over the mark";
        EXPECT_FALSE(markBox.Overlaps(BoxOf(*other.Get<UiRect>()))) << other.Name() << ": " << other.Get<Label>()->text;
    }
    EXPECT_GT(checked, 5) << "the card's and the result's words";
    Do("tap OK\ngone 完成！\nseconds 1");
    EXPECT_FALSE(mark->IsActiveInHierarchy());
}

// The screen behind the result is only dimmed: the grade, its stars, the points, the mark of a great success and OK
// stand on a filled backing drawn over the whole synthesis window, where its trait and its help button showed through
// between them.
TEST_F(AlterScreenTest, TheResultStandsOnABackingThatHidesTheSynthesisBehind) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1\ntap Run\nwait 完成！");
    Window()->GetInChildren<AlterExecuteEffect>(Inactive::Include)->Action(1, false, true);
    Do("seconds 1");
    const Handle<AlterResultManager> result = SceneObject::FindAll<AlterResultManager>().front();
    const Handle<SceneObject> backing = result->Object()->FindDescendant("Backing");
    ASSERT_TRUE(backing && backing->IsActiveInHierarchy());
    const Handle<SceneObject> fill = backing->FindChild("Fill");
    ASSERT_TRUE(fill);
    EXPECT_FLOAT_EQ(fill->Get<Sprite>()->color.a, 1.f) << "the synthesis shows through";
    const Box behind = BoxOf(*fill->Get<UiRect>());
    int words = 0;
    for (const Handle<UiRect>& widget : result->Object()->FindDescendant("Front")->GetAllInChildren<UiRect>()) {
        if (widget->Object()->IsWithin(backing) || widget->Size() == Vec2(0)) continue;
        const Handle<Label> label = widget->Object()->Get<Label>();
        // The ribbon's title stands on the backing's top edge, as a window's does.
        const bool title = widget->Object()->Name() == "Caption" && widget->Object()->Parent()->Name() == "Ribbon";
        if (!label || label->text.empty() || title) continue;
        ++words;
        EXPECT_TRUE(behind.Contains(BoxOf(*widget))) << label->text << " off its backing";
    }
    EXPECT_GE(words, 4) << "the grade, the two points and OK";
    const Handle<SceneObject> mark = Part("Sparks/GreatCaption");
    ASSERT_TRUE(mark->IsActiveInHierarchy());
    EXPECT_TRUE(behind.Contains(BoxOf(*mark->Get<UiRect>()))) << "the great success's mark off the backing";

    const std::span<const UiTree::Item> drawn = UiTree::Items();
    int fillAt = -1;
    for (int i = 0; i < static_cast<int>(drawn.size()); ++i)
        if (drawn[i].object == fill.Get()) fillAt = i;
    ASSERT_GE(fillAt, 0);
    for (int i = fillAt; i < static_cast<int>(drawn.size()); ++i) {
        const SceneObject& other = *drawn[i].object;
        if (drawn[i].widget && other.IsWithin(Window()->Object()) && !other.IsWithin(result->Object()) &&
            other.Get<UiRect>() && other.Get<UiRect>()->Size() != Vec2(0) && &other != mark.Get())
            EXPECT_FALSE(behind.Overlaps(BoxOf(*other.Get<UiRect>()))) << other.Name() << " drawn over the backing";
    }
}

// The column under the preview, the player's level, its gauge and the quality order, stands clear of the preview's
// border, where the level's words lay on that border, and high enough over the synthesis button for a lesson's arrow
// to come down onto it; the help stands beside the order, clear of it and of the trait box.
TEST_F(AlterScreenTest, TheColumnUnderThePreviewStandsClearOfItsBorderAndOfEachOther) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const float unit = UiRoot::Scale();
    const auto box = [](const char* path) { return BoxOf(*Part(path)->Get<UiRect>()); };
    const struct {
        const char *above, *below;
        float gap;
    } column[] = {
        {"Execute/Preview", "Execute/AlchemyLevel/LevelCaption", 3},
        {"Execute/Preview", "Execute/AlchemyLevel/PlayerLevel", 3},
        {"Execute/AlchemyLevel/LevelCaption", "Execute/AlchemyLevel/Progress", 1},
        {"Execute/AlchemyLevel/Progress", "Execute/Order", 4},
        {"Execute/AlchemyLevel/Progress", "Execute/HelpButton", 4},
        // The arrow's picture reaches this far from the button at its farthest swing.
        {"Execute/Order", "Execute/Run", 108},
    };
    for (const auto& c : column)
        EXPECT_GE((box(c.above).min.y - box(c.below).max.y) / unit, c.gap) << c.below << " under " << c.above;
    const Box help = box("Execute/HelpButton");
    EXPECT_GE((box("Execute/Order").min.x - help.max.x) / unit, 4) << "the help against the order";
    // The extra ingredient's slot, where a trait item goes.
    float traitRight = std::numeric_limits<float>::lowest();
    for (const Handle<UiRect>& widget : Part("Execute/Slots/S4")->GetAllInChildren<UiRect>())
        traitRight = std::max(traitRight, BoxOf(*widget).max.x);
    EXPECT_GE((help.min.x - traitRight) / unit, 4) << "the help against the trait box";
}

// A locked kind keeps its lock on the picture and says what opens it below the card's words, inside the card, where
// it was written across the picture.
TEST_F(AlterScreenTest, ALockedKindSaysWhatOpensItClearOfItsPicture) {
    Open();
    Do("wait 作りたいもののジャンルを選んでください\nseconds 1");
    const Handle<SceneObject> food = Part("Select/Food");
    food->Get<AlterCategoryButton>()->SetEnable(false);
    Do("frames 2");
    const Handle<SceneObject> caption = food->FindChild("Lock/Caption");
    ASSERT_TRUE(caption->IsActiveInHierarchy());
    ASSERT_EQ(caption->Get<Label>()->text, "錬金レベル5で解放");
    const Box words = BoxOf(*caption->Get<UiRect>());
    EXPECT_TRUE(BoxOf(*food->Get<UiRect>()).Contains(words)) << "off the card";
    for (const char* part : {"Icon", "Disc", "Caption", "Info"})
        EXPECT_FALSE(words.Overlaps(BoxOf(*food->FindChild(part)->Get<UiRect>()))) << "over " << part;
}

TEST_F(AlterScreenTest, TheLevelDisplayAnnouncesNothingWithoutARiseAndKeepsItsLevelWithoutData) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const auto level = Window()->GetInChildren<Game_UI_AlchemyInfo>();
    const std::string shown = std::to_string(GameStateManager::Instance()->sAlchemyInfo->LV);
    EXPECT_EQ(TextOf("AlchemyLevel/PlayerLevel"), shown);
    bool closed = false;
    level->StartUpdateStatus(Unowned([&] { closed = true; }));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Part("Execute/LevelUp")->IsActive());

    // The gauge fills over the level's own span of experience.
    GameStateManager::Instance()->sAlchemyInfo = MakeRef(AlchemyUserInfo{.LV = 3, .EXP = 150, .EXN = 300, .EXB = 100});
    level->UpdateStatus();
    EXPECT_EQ(TextOf("AlchemyLevel/PlayerLevel"), "3");
    EXPECT_FLOAT_EQ(Part("AlchemyLevel/Progress")->Get<ProgressBar>()->Value(), 0.25f);

    GameStateManager::Instance()->sAlchemyInfo = nullptr;
    level->UpdateStatus();
    EXPECT_EQ(TextOf("AlchemyLevel/PlayerLevel"), "3");
}

// Before the first quest is cleared a synthesis opens no level-up, yet the gauge takes in the points it gained.
TEST_F(AlterScreenTest, DuringTheLessonsTheLevelGaugeTakesInASynthesisPoints) {
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 完成予想\nseconds 1");
    const Handle<ProgressBar> gauge = Part("AlchemyLevel/Progress")->Get<ProgressBar>();
    const float before = gauge->Value();
    Do("tap Run\nwait 完成！\nseconds 1\ntap OK\nseconds 1");
    const AlchemyUserInfo& now = *GameStateManager::Instance()->sAlchemyInfo;
    EXPECT_FLOAT_EQ(gauge->Value(), static_cast<float>(now.EXP - now.EXB) / static_cast<float>(now.EXN - now.EXB));
    EXPECT_GT(gauge->Value(), before);
    EXPECT_FALSE(Part("Execute/LevelUp")->IsActive());
}

// Favourites are taken last, the best of them first; the other order takes the worst.
TEST_F(AlterScreenTest, TheAutomaticChoiceLeavesFavouritesForLastInEitherOrder) {
    const auto vine = [](int64_t id, int quality, int locked) {
        return MakeRef(InventoryInfo{.ID = id, .DF = kVine, .CATEG = 11, .QTY = quality, .HLD = locked});
    };
    const Items pool{vine(1, 40, 0), vine(2, 90, 1), vine(3, 20, 0), vine(4, 60, 1), vine(5, 10, 0), vine(6, 70, 2)};
    Screen()->Disp(kBasket, pool, nullptr, Unowned([](bool, Items, Items) {}), false);
    const auto ids = [] { return Window()->Ingredients().Map([](const auto& item) { return item->ID; }); };
    EXPECT_EQ(ids(), (List<int64_t>{1, 3, 5, 2}));
    Window()->OnSwitchSort();
    EXPECT_EQ(ids(), (List<int64_t>{5, 3, 1, 4}));
    EXPECT_EQ(TextOf("Execute/Order/Value"), "[c][08FFC1FF]低い");
    Window()->OnSwitchSort();

    // The server knows none of these, so it refuses the preview, and the window closes with the screen.
    Do("seconds 2");
    EXPECT_GE(Requests("home/alchemy/Confirm"), 1);
    EXPECT_FALSE(Window()->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(Screen()->IsActive());
}

}  // namespace

// The quality order's choice (高い or 低い) stands on the face of its button under the caption, clear of the button's
// rim, which the player saw it sit on.
TEST_F(AlterScreenTest, TheQualityOrdersChoiceStandsInsideItsButton) {
    Open();
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    const Handle<SceneObject> order = Window()->Object()->FindDescendant("Order");
    ASSERT_TRUE(order);
    const UiRect& button = *order->Get<UiRect>();
    const Box face = BoxOf(button);
    // The button's sprite draws its rim and shadow in the lowest few units of its rectangle.
    constexpr float kRim = 7;
    const float unit = (face.max.y - face.min.y) / button.Size().y;
    for (const char* name : {"Value", "Caption"}) {
        const Box text = BoxOf(*order->FindDescendant(name)->Get<UiRect>());
        EXPECT_GE((text.min.y - face.min.y) / unit, kRim) << name << " sits on the button's lower rim";
        EXPECT_GE((face.max.y - text.max.y) / unit, 2) << name << " stands out of the button's top";
    }
    const Box value = BoxOf(*order->FindDescendant("Value")->Get<UiRect>());
    const Box caption = BoxOf(*order->FindDescendant("Caption")->Get<UiRect>());
    EXPECT_FALSE(value.Overlaps(caption)) << "the choice covers its caption";
}

// A recipe made for the first time is no longer new: the badge of its kind counts one fewer when the kinds come back,
// also when the back key takes the synthesis and the recipes away before the fresh list has come.
TEST_F(AlterScreenTest, TheKindsBadgeCountsTheFreshListAfterASynthesis) {
    Open();
    const int before = std::stoi(TextOf("Material/Badge/Caption"));
    Do("tap 素材・アイテム\nwait 調合可\ntap 発破玉\nwait やめる\nseconds 1");
    ASSERT_EQ(Recipes()->GetNewRecipeNum(EAlterKind::eMATERIAL), before);
    Do("tap Run\nwait 完成！\nseconds 1\ntap OK\nseconds 1\ntap Bar/Back\nwait "
       "作りたいもののジャンルを選んでください\nseconds 1");
    EXPECT_EQ(TextOf("Material/Badge/Caption"), std::to_string(before - 1));
}

// The trait picker opens from the synthesis, whose body lies below the screen's title bar; it stands whole inside the
// screen, where the player saw its lower edge cut off by the window's.
TEST_F(AlterScreenTest, TheTraitPickerStandsWholeInsideTheScreen) {
    Screen()->Disp(kBlastBall, Unowned([](bool, Items, Items) {}), false);
    Do("wait 特性を選ぶ\nseconds 1\ntap 特性を選ぶ\nwait 装備品から選ぶ\nseconds 1");
    const Handle<SkillSearchWindow> picker = Screen()->GetInChildren<SkillSearchWindow>();
    ASSERT_TRUE(picker);
    const Box screen = BoxOf(*Screen()->Object()->FindChild("Backdrop")->Get<UiRect>());
    const Box frame = BoxOf(*picker->Object()->FindChild("Frame")->Get<UiRect>());
    EXPECT_TRUE(screen.Contains(frame)) << "the frame spans " << frame.min.y << " to " << frame.max.y << ", the screen "
                                        << screen.min.y << " to " << screen.max.y;
}
