#include <fmt/format.h>

#include <limits>
#include <set>

#include "engine/animation/clip_player.h"
#include "engine/base/copy.h"
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/texture.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/game_define.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equipment_model.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/items/row/item_bar.h"
#include "game/items/screens/storage_fixture.h"
#include "game/messages/home/growth.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/stats.h"
#include "game/party/gema_ui_member_in.h"
#include "game/party/party_edit_formation.h"
#include "game/party/party_edit_manager.h"
#include "game/party/party_top_manager.h"
#include "game/party/skill_list_window.h"
#include "game/party/training_food_window.h"
#include "game/party/training_manager.h"
#include "game/party/training_potion_window.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_window.h"
#include "support/boxes.h"
#include "support/records.h"
#include "support/sounds_heard.h"

using namespace UiDriver;

namespace {

Formation Form(std::initializer_list<std::array<int, 3>> entries) {
    Formation form = Formation::Empty();
    for (const auto& [no, df, ia] : entries) form.Add(MakeRef(FormationInfo{no, df, ia}));
    return form;
}

// Slot, character and item use, ordered by slot.
std::vector<std::array<int, 3>> Slots(const Formation& form) {
    std::vector<std::array<int, 3>> slots;
    for (const Ref<FormationInfo>& entry : form) slots.push_back({entry->NO, entry->DF, entry->IA});
    std::sort(slots.begin(), slots.end());
    return slots;
}

}  // namespace

TEST(FormationRuleTest, ACharacterIsPlacedMovedOrSwappedAndTheLeaderSlotNeverEmpties) {
    struct Case {
        const char* what;
        int chara, slot;
        bool placed;
        std::vector<std::array<int, 3>> after;
    };
    // Slot 1 holds 1, slot 2 holds 2 without item use, slot 4 is empty; 9 stands outside.
    const Case cases[] = {
        {"a newcomer into an empty slot", 9, 4, true, {{1, 1, 1}, {2, 2, 0}, {3, 3, 1}, {4, 9, 1}}},
        {"a newcomer replaces the occupant", 9, 2, true, {{1, 1, 1}, {2, 9, 1}, {3, 3, 1}}},
        {"two members trade slots and keep their item use", 2, 3, true, {{1, 1, 1}, {2, 3, 1}, {3, 2, 0}}},
        {"a member moves into an empty slot", 2, 4, true, {{1, 1, 1}, {3, 3, 1}, {4, 2, 1}}},
        {"the leader may not leave slot 1 empty", 1, 4, false, {{1, 1, 1}, {2, 2, 0}, {3, 3, 1}}},
        {"the leader trades with a member", 1, 2, true, {{1, 2, 0}, {2, 1, 1}, {3, 3, 1}}},
    };
    for (const Case& test : cases) {
        Formation form = Form({{1, 1, 1}, {2, 2, 0}, {3, 3, 1}});
        EXPECT_EQ(PartyEditFormation::PlaceChara(form, test.chara, test.slot), test.placed) << test.what;
        EXPECT_EQ(Slots(form), test.after) << test.what;
    }
}

TEST(FormationRuleTest, TwoSlotsSwapButTheLeaderIsNeverMovedIntoAnEmptySlot) {
    struct Case {
        int selected, tapped;
        bool changed;
        std::vector<std::array<int, 3>> after;
    };
    const Case cases[] = {
        {1, 2, true, {{1, 2, 1}, {2, 1, 1}}},  // the leader changes
        {2, 4, true, {{1, 1, 1}, {4, 2, 1}}},  // a member moves to an empty slot
        {4, 2, true, {{1, 1, 1}, {4, 2, 1}}},  // the same, chosen the other way round
        {1, 4, false, {{1, 1, 1}, {2, 2, 1}}}, {4, 1, false, {{1, 1, 1}, {2, 2, 1}}},
        {3, 4, false, {{1, 1, 1}, {2, 2, 1}}},
    };
    for (const Case& test : cases) {
        Formation form = Form({{1, 1, 1}, {2, 2, 1}});
        EXPECT_EQ(PartyEditFormation::SwapSlots(form, test.selected, test.tapped), test.changed)
            << test.selected << " and " << test.tapped;
        EXPECT_EQ(Slots(form), test.after) << test.selected << " and " << test.tapped;
    }
}

TEST(FormationRuleTest, TheFirstNewcomerGreetsElseANewLeaderSpeaks) {
    using Voice = ESystemVoiceID;
    const Formation now = Form({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    const struct {
        const char* what;
        Formation next;
        int df;
        Voice voice;
    } cases[] = {
        {"a newcomer in slot 2", Form({{1, 1, 1}, {2, 7, 1}, {3, 3, 1}}), 7, Voice::eNICE_MEET_YOU},
        {"a newcomer who leads", Form({{1, 7, 1}, {2, 2, 1}, {3, 3, 1}}), 7, Voice::eREADER},
        {"only the first newcomer", Form({{1, 1, 1}, {2, 7, 1}, {3, 8, 1}}), 7, Voice::eNICE_MEET_YOU},
        {"a member takes the lead", Form({{1, 2, 1}, {2, 1, 1}, {3, 3, 1}}), 2, Voice::eREADER},
        {"a member moves behind", Form({{1, 1, 1}, {3, 2, 1}, {2, 3, 1}}), 0, Voice::eREADER},
        {"an empty slot ends the search", Form({{1, 2, 1}, {2, 0, 1}, {3, 9, 1}}), 2, Voice::eREADER},
    };
    for (const auto& c : cases) {
        const PartyEditFormation::Greeting greeting = PartyEditFormation::GreetingOf(now, c.next);
        EXPECT_EQ(greeting.df, c.df) << c.what;
        if (c.df > 0) EXPECT_EQ(greeting.voice, c.voice) << c.what;
    }
    // The player's own character, number 1, greets like any other when it comes back into the party.
    const PartyEditFormation::Greeting back =
        PartyEditFormation::GreetingOf(Form({{1, 2, 1}, {2, 3, 1}}), Form({{1, 2, 1}, {2, 3, 1}, {3, 1, 1}}));
    EXPECT_EQ(back.df, 1);
    EXPECT_EQ(back.voice, Voice::eNICE_MEET_YOU);
}

// The launcher opens the menu as here; the player's state and the sandbox are real.
class PartyMenuTest : public StorageTest {
protected:
    void Open() {
        Game_UI_Common::Party()->Init(Unowned([this] { ++m_closed; }), EPartyMode::eEDIT);
        Do("wait アイテム設定");
    }
    static Handle<PartyTopManager> Menu() { return Game_UI_Common::Party(); }
    static const Formation& Now() { return GameStateManager::Instance()->sParty->FRM; }
    static Handle<PartyEditFormation> Editor() {
        return Windows()->GetInChildren<PartyEditFormation>(Inactive::Include);
    }
    // The roster row of that character.
    static std::string RowOf(int df) {
        const int index = Editor()->Roster().FindIndex([df](const auto& member) { return member->DF == df; });
        return fmt::format("Roster/View/Rows/{:05}", index);
    }
    static Ref<PartyMember> Outsider() {
        return GameStateManager::Instance()->sParty->MMB.Find([](const Ref<PartyMember>& member) {
            return !Now().Exists([&](const auto& entry) { return entry->DF == member->DF; });
        });
    }
    // What the server answers to that formation.
    int Choose(const Formation& form) {
        std::optional<int> err;
        NetworkManager::PartyMemberChoose(form, Unowned([&](Ref<ResponseDataCommon> res) { err = res->ERR; }));
        Game().WaitUntil([&] { return err.has_value(); }, "the reply");
        return *err;
    }
    int m_closed = 0;
};

TEST_F(PartyMenuTest, PagesOpenFromTheMenuAndEachLeavesBackToTheLastOne) {
    Open();
    EXPECT_EQ(Menu()->ModeTree(), List<EPartyMode>{EPartyMode::eEDIT});

    Do("tap アイテム設定\nwait 手動アイテム");
    EXPECT_EQ(Menu()->ModeTree(), (List<EPartyMode>{EPartyMode::eEDIT, EPartyMode::eITEM_SET}));
    Do("back\nwait メンバー編成");
    Do("seconds 1");
    EXPECT_EQ(Menu()->ModeTree(), List<EPartyMode>{EPartyMode::eEDIT});

    // A card's equipment button opens the equipment screen on that character.
    const int second = Now().Find([](const auto& entry) { return entry->NO == 2; })->DF;
    Tap("Place2/Card/Equip");
    Game().WaitUntil([] { return Menu()->ModeTree().Count() == 2; }, "the equipment screen");
    EXPECT_EQ(Menu()->ModeTree().back(), EPartyMode::eEQUIPMENT);
    EXPECT_EQ(Menu()->TargetCharaDF(), second);
    Do("wait 装備\nseconds 1");
    Screenshot::Save("party_equipment.png");
    Do("back");
    Game().WaitUntil([] { return Menu()->ModeTree().Count() == 1; }, "the party page again");
    EXPECT_EQ(Menu()->TargetCharaDF(), 1);

    EXPECT_EQ(m_closed, 0);
    Do("seconds 1\nback\ngone メンバー編成");
    Game().WaitUntil([this] { return m_closed > 0; }, "the menu to close");
    EXPECT_EQ(m_closed, 1);
    EXPECT_FALSE(Menu()->Object()->IsActive());
    EXPECT_TRUE(Menu()->ModeTree().empty());
}

// The cards and the page's buttons go out before the formation editor comes in, and come back after it has gone. A
// member edit while the editor shows and a second back while it goes do nothing, and back while the cards are still
// going brings them back without the editor.
TEST_F(PartyMenuTest, TheFormationEditorComesInOnlyOnceTheCardsAndButtonsHaveGone) {
    Open();
    Do("seconds 1");
    const Handle<PartyEditManager> screen = Windows()->GetInChildren<PartyEditManager>();
    const Handle<SceneObject> menu = screen->Object()->FindDescendant("Menu");
    const Handle<SceneObject> place = screen->Object()->FindDescendant("Place4");
    const auto alpha = [](const Handle<SceneObject>& object) { return object->Get<Panel>()->alpha; };
    ASSERT_EQ(alpha(menu), 1);
    ASSERT_EQ(alpha(place), 1);

    // A card's model fades with its card.
    const auto modelFade = [&] {
        const auto parts = place->FindDescendant("Model")->GetAllInChildren<Renderer>(Inactive::Include);
        return parts.empty() ? -1.0f : parts[0]->fade;
    };
    ASSERT_EQ(modelFade(), 1);

    Tap("Menu/MemberEdit");
    Do("frames 2");
    EXPECT_GT(alpha(menu), 0);
    EXPECT_LT(alpha(menu), 1);
    EXPECT_LT(alpha(place), 1);
    EXPECT_EQ(modelFade(), alpha(place));
    EXPECT_FALSE(Editor()->Object()->IsActive()) << "the editor came in over the cards";
    Screenshot::Save("party_cards_out.png");
    Game().WaitUntil([] { return Editor()->Object()->IsActive(); }, "the formation editor");
    EXPECT_FALSE(menu->IsActive()) << "its clear buttons would still take taps";
    EXPECT_FALSE(place->IsActive());
    Do("seconds 1");

    const Handle<PartyEditFormationMember> slot2 = Editor()->GetAllInChildren<PartyEditFormationMember>().Find(
        [](const auto& slot) { return slot->Index() == 2; });
    Editor()->OnChooseSetTarget(slot2);
    screen->OnMemberChange();
    Do("frames 2");
    EXPECT_TRUE(slot2->IsSelected()) << "the editor was opened again";
    Editor()->OnChooseSetTarget(slot2);

    screen->OnCancel();
    Do("frames 1");
    screen->OnCancel();
    Game().WaitUntil([&] { return screen->Status() == PartyEditManager::EStatus::eDISP; }, "the cards");
    EXPECT_FALSE(Editor()->Object()->IsActive());
    Do("frames 4");
    EXPECT_TRUE(place->IsActive());
    EXPECT_LT(alpha(place), 1) << "the last card comes in last";
    EXPECT_LT(alpha(menu), 1);
    EXPECT_EQ(modelFade(), alpha(place));
    Screenshot::Save("party_cards_in.png");
    Do("seconds 1");
    EXPECT_EQ(alpha(place), 1);
    EXPECT_EQ(modelFade(), 1);
    EXPECT_EQ(alpha(menu), 1);
    EXPECT_EQ(m_closed, 0) << "the second back closed the party menu";
    EXPECT_TRUE(screen->Object()->IsActive());

    Tap("Menu/MemberEdit");
    Do("frames 1");
    screen->OnCancel();
    Do("seconds 1");
    EXPECT_EQ(screen->Status(), PartyEditManager::EStatus::eDISP);
    EXPECT_FALSE(Editor()->Object()->IsActive());
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(alpha(menu), 1);
    EXPECT_EQ(alpha(place), 1);
    EXPECT_TRUE(CanTap("Menu/MemberEdit"));
}

// A party of one character has nobody to change places with: the member edit button is off.
TEST_F(PartyMenuTest, APartyOfOneCharacterCannotOpenTheMemberEdit) {
    Open();
    Do("seconds 1");
    ASSERT_TRUE(CanTap("Menu/MemberEdit"));
    const Ref<PartyInfo> party = DeepCopy(GameStateManager::Instance()->sParty);
    const int leader = party->GetLeaderID();
    party->MMB = party->MMB.FindAll([leader](const Ref<PartyMember>& member) { return member->DF == leader; });
    party->FRM = party->FRM.FindAll([leader](const Ref<FormationInfo>& slot) { return slot->DF == leader; });
    ASSERT_EQ(party->MMB.Count(), 1);
    Windows()->GetInChildren<PartyEditManager>()->Init(party, {});
    Do("seconds 1");
    EXPECT_FALSE(CanTap("Menu/MemberEdit"));
}

// Training from a roster row: the formation editor goes out before the page closes, and the party mode opens on it
// again afterwards, without the main page's buttons.
TEST_F(PartyMenuTest, TrainingFromTheFormationEditorComesBackToIt) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    const Handle<PartyEditManager> screen = Windows()->GetInChildren<PartyEditManager>();
    Tap("Rows/00000/Training");
    Do("frames 1");
    EXPECT_TRUE(Editor()->Object()->IsActive()) << "the editor is still going out";
    EXPECT_TRUE(screen->Object()->IsActive());
    Game().WaitUntil([] { return Menu()->ModeTree().Count() == 2; }, "the training page");
    EXPECT_EQ(Menu()->ModeTree().back(), EPartyMode::eTRAINING);
    EXPECT_EQ(Menu()->TargetCharaDF(), Editor()->Roster()[0]->DF);
    Do("wait 限界突破\nseconds 1\nback");
    Game().WaitUntil([] { return Menu()->ModeTree().Count() == 1; }, "the party page again");
    Do("wait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    EXPECT_EQ(screen->Status(), PartyEditManager::EStatus::eSELECT);
    EXPECT_FALSE(IsShown("アイテム設定"));
    EXPECT_FALSE(IsShown("Place1/Card/Info"));
}

TEST_F(PartyMenuTest, TheFormationChangesOnlyAsTheServerSavesIt) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    Screenshot::Save("party_formation.png");
    EXPECT_FALSE(IsShown("Slot1/Remove"));

    // An outsider chosen, then slot 2: it takes the place of that slot's character, who leaves the party.
    const Ref<PartyMember> outsider = Outsider();
    ASSERT_TRUE(outsider);
    const int before = Now().Find([](const auto& entry) { return entry->NO == 2; })->DF;
    Tap(RowOf(outsider->DF));
    Do("wait 配置するスロットを選んでください");
    Tap("Slots/Slot2");
    Game().WaitUntil([&] { return Now().Exists([&](const auto& e) { return e->NO == 2 && e->DF == outsider->DF; }); },
                     "the newcomer in slot 2");
    EXPECT_FALSE(Now().Exists([&](const auto& entry) { return entry->DF == before; }));
    EXPECT_EQ(GameStateManager::Instance()->sParty->GetMember(before)->ROLE->ROLETYPE, MemberRole::kFree);
    EXPECT_EQ(GameStateManager::Instance()->sParty->GetMember(outsider->DF)->ROLE->ROLETYPE, MemberRole::kInParty);

    // Two slots make the newcomer the leader.
    const int leader = Now().Find([](const auto& entry) { return entry->NO == 1; })->DF;
    Tap("Slots/Slot2");
    Tap("Slots/Slot1");
    Game().WaitUntil([&] { return Now().Exists([&](const auto& e) { return e->NO == 1 && e->DF == outsider->DF; }); },
                     "the new leader");
    EXPECT_TRUE(Now().Exists([&](const auto& entry) { return entry->NO == 2 && entry->DF == leader; }));

    // A member is removed; the back button shows the cards of the saved party.
    Tap("Slot4/Remove");
    Game().WaitUntil([] { return Now().Count() == 3; }, "three members");
    Do("seconds 1\nback\nwait アイテム設定");
    EXPECT_FALSE(IsShown("Place4/Card/Info"));
    EXPECT_TRUE(IsShown("Place4/Card/None"));
}

// The editor opens to its own sound alone: a slot left empty fills in silence, with no closing sound after it.
TEST_F(PartyMenuTest, AnEmptySlotFillsInSilence) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    Tap("Slot4/Remove");
    Game().WaitUntil([] { return Now().Count() == 3; }, "three members");
    Do("seconds 1\nback\nwait アイテム設定\nseconds 1");
    const std::set<std::string> heard = HeardAfter([] { Tap("メンバー編成"); }, 45);
    EXPECT_TRUE(IsShown("入れ替えるキャラかスロットを選んでください"));
    EXPECT_FALSE(heard.contains("system_003")) << testing::PrintToString(heard);
}

// The grow badge on a roster row marks a member who can grow now, and no other.
TEST_F(PartyMenuTest, OnlyAMemberWhoCanGrowWearsTheGrowBadge) {
    Open();
    // One member at its level's cap, its last grade and its last meal.
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyMember> grown = state->sParty->MMB.back();
    grown->LV = grown->LVCAP;
    grown->GRD = state->sLimitbreakLimit ? state->sLimitbreakLimit->MAX_LV : 99;
    grown->FDM = 99;
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    int cannot = 0;
    for (const Handle<PartyEditFormationTarget>& row : Editor()->GetAllInChildren<PartyEditFormationTarget>()) {
        const int df = row->Info()->DF;
        const bool grows = GameUtil::IsGrowBadge(df);
        if (!grows) ++cannot;
        EXPECT_EQ(row->Object()->FindChild("Training/Grow")->IsActive(), grows) << df;
    }
    ASSERT_GT(cannot, 0) << "a member who cannot grow";
}

// Every slot and roster row shows its character's weapon, and only slot 1 is the leader's.
TEST_F(PartyMenuTest, SlotsAndRowsShowTheWeaponAndOnlySlotOneLeads) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください\nseconds 1");
    const auto weaponIcon = [](const Ref<PartyMember>& member) {
        const Ref<InventoryInfo> weapon = GameStateManager::Instance()->Inventory()->Find(member->EQU->WR, false);
        return UIDefine::GetCategoryIconName(MasterData::Item->Load(weapon->DF)->GEN);
    };
    const auto shownIcon = [](const Handle<SceneObject>& weapon) {
        return weapon->IsActive() ? weapon->FindChild("Category")->Get<Sprite>()->sprite : std::string("(hidden)");
    };
    const auto slots = Editor()->GetAllInChildren<PartyEditFormationMember>();
    ASSERT_EQ(slots.Count(), 4);
    for (const Handle<PartyEditFormationMember>& slot : slots) {
        SCOPED_TRACE(slot->Index());
        EXPECT_EQ(slot->Object()->FindChild("Info/Role/Caption")->Get<Label>()->text,
                  slot->Index() == 1 ? "LEADER" : "MEMBER");
        EXPECT_EQ(shownIcon(slot->Object()->FindChild("Info/Weapon")), weaponIcon(slot->Info()));
    }
    const auto rows = Editor()->GetAllInChildren<PartyEditFormationTarget>();
    ASSERT_FALSE(rows.empty());
    for (const Handle<PartyEditFormationTarget>& row : rows)
        EXPECT_EQ(shownIcon(row->Object()->FindChild("Weapon")), weaponIcon(row->Info())) << row->Info()->DF;
}

// Which roster rows can be chosen: every one while no slot is selected; not the occupant of the selected slot; and with
// an empty slot selected, not the leader, who cannot leave slot 1 empty.
TEST_F(PartyMenuTest, TheRowsThatCanBeChosenFollowTheSelectedSlot) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください");
    Tap("Slot4/Remove");
    Game().WaitUntil([] { return Now().Count() == 3; }, "three members");
    const auto slot = [](int no) {
        return Editor()->GetAllInChildren<PartyEditFormationMember>().Find(
            [no](const auto& each) { return each->Index() == no; });
    };
    const auto inSlot = [](int no) { return Now().Find([no](const auto& entry) { return entry->NO == no; })->DF; };
    const int leader = inSlot(1);
    const int second = inSlot(2);
    const List<int> everyone = DFs(GameStateManager::Instance()->sParty->MMB);
    const auto choosable = [&](int except) {
        for (const int df : everyone) EXPECT_EQ(Editor()->IsEnableSelect(df), df != except) << df;
    };
    choosable(0);
    Editor()->OnChooseSetTarget(slot(2));
    choosable(second);
    Editor()->OnChooseSetTarget(slot(2));
    Editor()->OnChooseSetTarget(slot(4));
    choosable(leader);
    EXPECT_FALSE(NetworkManager::IsExec()) << "selecting alone sends nothing";

    // The leader does not move to an empty slot: the tapped slot is selected in its place, and nothing is sent.
    Editor()->OnChooseSetTarget(slot(4));
    Editor()->OnChooseSetTarget(slot(1));
    ASSERT_TRUE(slot(1)->IsSelected());
    Editor()->OnChooseSetTarget(slot(4));
    EXPECT_TRUE(slot(4)->IsSelected());
    EXPECT_FALSE(slot(1)->IsSelected());
    EXPECT_EQ(inSlot(1), leader);
    EXPECT_FALSE(NetworkManager::IsExec());
}

// The slot deselected while its change is being saved: the reply still saves the change and clears the choice.
TEST_F(PartyMenuTest, ASlotDeselectedBeforeTheReplyLeavesNothingChosen) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください");
    const Ref<PartyMember> outsider = Outsider();
    ASSERT_TRUE(outsider);
    Tap(RowOf(outsider->DF));
    Tap("Slots/Slot2");
    ASSERT_TRUE(NetworkManager::IsExec()) << "the change was saved before the slot could be deselected";
    const auto slots = Editor()->GetAllInChildren<PartyEditFormationMember>();
    Editor()->OnChooseSetTarget(slots.Find([](const auto& slot) { return slot->Index() == 2; }));
    Game().WaitUntil([&] { return Now().Exists([&](const auto& e) { return e->NO == 2 && e->DF == outsider->DF; }); },
                     "the newcomer in slot 2");
    Do("wait 入れ替えるキャラかスロットを選んでください");
    EXPECT_FALSE(IsShown("配置するスロットを選んでください"));
}

// A slot and then a character chosen: while the change is saved, the editor asks for no slot again.
TEST_F(PartyMenuTest, ASlotThenACharacterAsksForNothingMoreWhileItSaves) {
    Open();
    Do("tap メンバー編成\nwait 入れ替えるキャラかスロットを選んでください");
    const Ref<PartyMember> outsider = Outsider();
    ASSERT_TRUE(outsider);
    Tap("Slots/Slot2");
    Tap(RowOf(outsider->DF));
    ASSERT_TRUE(NetworkManager::IsExec());
    EXPECT_FALSE(IsShown("配置するスロットを選んでください"));
    Game().WaitUntil([&] { return Now().Exists([&](const auto& e) { return e->NO == 2 && e->DF == outsider->DF; }); },
                     "the newcomer in slot 2");
    Do("wait 入れ替えるキャラかスロットを選んでください");
}

TEST_F(PartyMenuTest, TheServerRefusesAFormationThatBreaksItsRules) {
    const Formation saved = Now();
    List<int> owned = GameStateManager::Instance()->sParty->MMB.Map([](const auto& member) { return member->DF; });
    ASSERT_GT(owned.Count(), GameDefine::iPARTY_MAX);
    const struct {
        const char* what;
        Formation form;
    } refused[] = {
        {"more than the party's maximum",
         Form({{1, owned[0], 1}, {2, owned[1], 1}, {3, owned[2], 1}, {4, owned[3], 1}, {5, owned[4], 1}})},
        {"no leader", Form({{2, owned[0], 1}, {3, owned[1], 1}})},
        {"a character twice", Form({{1, owned[0], 1}, {2, owned[0], 1}})},
        {"a slot twice", Form({{1, owned[0], 1}, {1, owned[1], 1}})},
        {"a character not owned", Form({{1, owned[0], 1}, {2, 987654, 1}})},
        {"nobody", Formation::Empty()},
    };
    for (const auto& [what, form] : refused) {
        EXPECT_GT(Choose(form), 0) << what;
        EXPECT_EQ(Slots(Now()), Slots(saved)) << what;
    }
    EXPECT_EQ(Choose(Form({{1, owned[1], 0}, {3, owned[0], 1}})), 0);
    EXPECT_EQ(Slots(Now()), (std::vector<std::array<int, 3>>{{1, owned[1], 0}, {3, owned[0], 1}}));
}

TEST(LimitBreakPriceTest, EachGradeCostsWhatTheCurveAddsThereAndTheFirstItsOwnValue) {
    const Formula curve{.G = 2, .M = 100000, .R = 8, .B = 1000};
    // Below the first grade nothing has been paid, although the square of a negative level would count.
    EXPECT_EQ(curve.GetIncrease(0), 1000);
    EXPECT_EQ(curve.GetIncrease(1), 2546 - 1000);
    EXPECT_EQ(curve.GetIncrease(2), 7187 - 2546);
}

TEST_F(PartyMenuTest, ALimitBreakTakesItsPriceInBadgesAndRaisesTheLevelCap) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(training);
    EXPECT_EQ(Menu()->ModeTree().back(), EPartyMode::eTRAINING);
    const Ref<GrowCharaData> avatar = training->Current();
    ASSERT_EQ(avatar->CH->DF, GameUtil::kPlayerDF);
    const int kind = avatar->INFO->EXC->DF;
    const Formula& curve = *GameStateManager::Instance()->sLimitbreakEXPCoef;
    const auto held = [kind] { return GameStateManager::Instance()->GetWealth(kind); };
    const auto grade = [] { return GameStateManager::Instance()->sParty->GetMember(GameUtil::kPlayerDF)->GRD; };
    const int start = held(), cap = avatar->CH->STT->LVCAP;
    ASSERT_EQ(grade(), 0);
    ASSERT_GE(start, curve.GetIncrease(0) + curve.GetIncrease(1));
    ASSERT_LT(start, curve.GetIncrease(0) + curve.GetIncrease(1) + curve.GetIncrease(2));

    // A limit break is offered only below the grade that the level-limit table allows at most.
    const int top = avatar->LV_LIMIT->MAX_LV;
    ASSERT_GE(top, 3);
    for (const auto& [at, offered] : {std::pair{top - 1, true}, {top, false}, {top + 1, false}}) {
        avatar->CH->STT->GRD = at;
        EXPECT_EQ(training->ExceedPrice().has_value(), offered) << "grade " << at << " of " << top;
        if (offered) EXPECT_EQ(training->ExceedPrice(), curve.GetIncrease(at));
    }
    avatar->CH->STT->GRD = 0;

    // The count of badges and the price beside it rest in the same ink, readable on the card.
    const auto figure = [&](const char* name) {
        return training->Object()->FindDescendant("Exceed")->FindChild(std::string(name) + "/Value")->Get<Label>();
    };
    for (int next = 1; next <= 2; ++next) {
        EXPECT_EQ(training->ExceedPrice(), curve.GetIncrease(next - 1));
        Do("tap Menu/Exceed\ntap 限界突破する\ntap はい\nwait 限界突破！\nwait Frame/OK\ntap Frame/OK\ngone "
           "限界突破！");
        Game().WaitUntil([&] { return grade() == next; }, "the limit break");
        Game().WaitUntil([&] { return training->Current()->CH->STT->GRD == next; }, "the page to show it");
        EXPECT_EQ(training->Current()->CH->STT->LVCAP, cap + 10 * next);
        // The count of badges held comes down to what is left.
        Do("reads Exceed/Held/Value " + Format::Number(held(), "N0"));
        EXPECT_EQ(figure("Held")->color, figure("Price")->color) << "after limit break " << next;
    }
    EXPECT_EQ(held(), start - curve.GetIncrease(0) - curve.GetIncrease(1));
    Screenshot::Save("party_training.png");

    // Too few badges for the third: the window shows how many are missing, as a positive number, and sends nothing;
    // the server would refuse.
    const int missing = curve.GetIncrease(2) - held();
    Do("tap Menu/Exceed\ntap 限界突破する\nwait 限界キャンディが不足しています\nwait " + Format::Number(missing, "N0") +
       "\ngone はい\ntap Confirm/Frame/Cancel\ngone 限界キャンディが不足しています\nback\ngone 次の限界突破");
    EXPECT_EQ(grade(), 2);
    std::optional<int> err;
    NetworkManager::ExceedApply(GameUtil::kPlayerDF, Unowned([&](Ref<ExceedResultResponse> res) { err = res->ERR; }));
    Game().WaitUntil([&] { return err.has_value(); }, "the refusal");
    EXPECT_GT(*err, 0);
    EXPECT_EQ(grade(), 2);
    EXPECT_EQ(held(), start - curve.GetIncrease(0) - curve.GetIncrease(1));

    Do("wait 限界突破の素材が足りません。\ntap OK\ngone OK\nseconds 1\nback\nwait メンバー編成");
    Game().WaitUntil([] { return Menu()->ModeTree().Count() == 1; }, "the party page again");
}

// A refused course leaves the page with its menu; a course that names one dish twice takes two items for it.
// The training page gives its first lesson once it has come in, and only the first time.
// The training page runs round the members both ways, and asks for a character only the first time it shows it.
TEST_F(PartyMenuTest, TheTrainingPageRunsRoundTheMembersBothWays) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> page = SceneObject::FindFirst<TrainingManager>();
    ASSERT_TRUE(page);
    const Handle<Label> place = page->Object()->FindDescendant("Count")->Get<Label>();
    const std::string start = place->text;
    const int at = std::stoi(start), count = std::stoi(start.substr(start.find('/') + 1));
    ASSERT_GT(count, 1);
    const int asked = Requests("grow/chara/Show");
    for (int i = at; i <= count; ++i)
        EXPECT_TRUE(HeardAfter([&] { page->OnNextChara(); }).contains("system_001")) << "on to member " << i;
    EXPECT_EQ(place->text, fmt::format("1/{}", count)) << "on from the last";
    EXPECT_TRUE(HeardAfter([&] { page->OnPrevChara(); }).contains("system_001")) << "back";
    EXPECT_EQ(place->text, fmt::format("{0}/{0}", count)) << "back from the first";
    EXPECT_EQ(Requests("grow/chara/Show"), asked + count - 1) << "each other character once";

    // The food button is offered while fewer courses are eaten than the grade allows: one a grade, all three beyond.
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Cooking, true);
    const Handle<Button> food = page->Object()->FindDescendant("Menu")->FindChild("Food")->Get<Button>();
    const Ref<CharaStatus> status = page->Current()->CH->STT;
    for (const auto& [grade, eaten, offered] :
         {std::tuple{0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 2, false}, {2, 3, false}, {5, 2, true}}) {
        status->GRD = grade;
        status->FDM = eaten;
        page->OnNextChara();
        page->OnPrevChara();
        EXPECT_EQ(food->interactable, offered) << "grade " << grade << ", " << eaten << " eaten";
    }
}

// The stats card of the training page holds its level, what is left to the next one, the stats and the two buttons one
// under the other, apart and inside its frame, where the level stood against its top and the buttons over a stat.
TEST_F(PartyMenuTest, TheTrainingCardsLevelStatsAndButtonsStandApartInsideIt) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> page = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(page);
    const Handle<SceneObject> card = page->Object()->FindDescendant("Status");
    const Handle<UiRect> frame = card->Get<UiRect>();
    const Box inside = BoxOf(*frame);
    const float margin = 8 * (inside.max.y - inside.min.y) / frame->Size().y;
    const auto boxOf = [&](const char* path) { return BoxOf(*card->FindChild(path)->Get<UiRect>()); };
    Box stats{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    int rows = 0;
    for (const Handle<UiRect>& row : card->FindChild("Params/Rows")->GetAllInChildren<UiRect>()) {
        if (row->Object()->Parent()->Name() != "Rows" || row->Size().y <= 0) continue;
        stats = {glm::min(stats.min, BoxOf(*row).min), glm::max(stats.max, BoxOf(*row).max)};
        ++rows;
    }
    ASSERT_EQ(rows, 6) << "HP, the attacks, the defences and すばやさ";
    const std::vector<std::pair<const char*, Box>> parts = {{"the level", boxOf("Level/Now")},
                                                            {"the rest to the next level", boxOf("Level/Rest")},
                                                            {"the stats", stats},
                                                            {"キャラクエスト", boxOf("CharaQuests")},
                                                            {"スキル", boxOf("Skills")}};
    for (const auto& [name, box] : parts) {
        EXPECT_GE(box.min.x - inside.min.x, margin) << name;
        EXPECT_GE(inside.max.x - box.max.x, margin) << name;
        EXPECT_GE(box.min.y - inside.min.y, margin) << name;
        EXPECT_GE(inside.max.y - box.max.y, margin) << name;
        for (const auto& [other, otherBox] : parts)
            if (name != other) EXPECT_FALSE(box.Overlaps(otherBox)) << name << " over " << other;
    }
    Screenshot::Save("training_card.png");
}

// The training page's スキル asks the server for the member's detail and shows its skills; a reply that reports no
// error but brings no detail, or the detail without the inventory, leaves the page as it was, and the next tap asks
// again.
TEST_F(PartyMenuTest, TheSkillButtonShowsTheMembersSkillsAndAReplyWithoutTheDetailChangesNothing) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> page = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(page && page->Current());
    const auto listShown = [] {
        const Handle<SkillListWindow> list = SceneObject::FindFirst<SkillListWindow>();
        return list && list->Object()->IsActiveInHierarchy();
    };
    constexpr const char* kDetail = "party/member/Show";
    PartyMemberShowResponse withoutInventory;
    withoutInventory.ERR = 0;
    withoutInventory.API = MakeRef(PartyMemberShow{.CH = DeepCopy(page->Current()->CH)});
    const int asked = Requests(kDetail);
    int spoiled = 0;
    for (const auto& [name, body] : {std::pair{"without the detail", MessagePack::Encode(ResponseDataCommon{.ERR = 0})},
                                     std::pair{"without the inventory", MessagePack::Encode(withoutInventory)}}) {
        SCOPED_TRACE(name);
        Proxy().Spoil(kDetail, FaultProxy::Answer(body));
        Tap("Status/Skills");
        Game().WaitUntil([&] { return Requests(kDetail) > asked + spoiled; }, "the member's detail asked");
        ++spoiled;
        Do("seconds 1");
        EXPECT_FALSE(listShown());
        EXPECT_TRUE(CanTap("Status/Skills"));
    }

    Tap("Status/Skills");
    Do("wait キャラスキル\nseconds 1");
    EXPECT_TRUE(listShown());
    EXPECT_EQ(Requests(kDetail), asked + spoiled + 1);
    EXPECT_TRUE(Reads("NamePlate", GameUtil::GetCharacterName(page->Current()->CH->DF)));
}

// Training opened from a card shows that card's member, not the first of the party.
TEST_F(PartyMenuTest, TrainingOpensOnTheMemberWhoseCardWasTapped) {
    Open();
    const Ref<FormationInfo> second = Now().Find([](const Ref<FormationInfo>& entry) { return entry->NO == 2; });
    ASSERT_TRUE(second);
    Tap("Place2/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> page = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(page && page->Current());
    EXPECT_EQ(page->Current()->CH->DF, second->DF);
    const Ref<MasterChara> row = MasterData::Chara->Load(second->DF);
    ASSERT_TRUE(row);
    EXPECT_EQ(page->Object()->FindDescendant("Chara")->FindChild("Name")->Get<Label>()->text, std::string(row->NAME));
}

// A card's switch of automatic items flips its member's setting and saves the whole formation.
TEST_F(PartyMenuTest, ACardsItemSwitchFlipsItsMembersAutomaticItems) {
    Open();
    Do("seconds 1");
    const Handle<PartyEditManager> screen = Windows()->GetInChildren<PartyEditManager>();
    const Handle<PartyEditMemberInfo> card =
        screen->Object()->FindDescendant("Place1")->GetInChildren<PartyEditMemberInfo>();
    ASSERT_TRUE(card && card->Info());
    const int df = card->Info()->DF;
    const auto use = [df] { return Now().Find([df](const auto& entry) { return entry->DF == df; })->IA; };
    const int before = use();
    const int saved = Requests("member/Choose");
    for (const int expected : {before < 1 ? 1 : 0, before < 1 ? 0 : 1}) {
        screen->OnSwitchUsetItem(card);
        Do("seconds 1");
        EXPECT_EQ(use(), expected);
    }
    EXPECT_EQ(Requests("member/Choose"), saved + 2);
}

TEST_F(PartyMenuTest, TheTrainingPageGivesItsFirstLessonOnce) {
    TutorialManager& tutorials = *TutorialManager::Instance();
    tutorials.SetFlag(eTutorial::First_Training, false);
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破");
    Game().WaitUntil([&] { return tutorials.IsExec(); }, "the lesson");
    Do("wait キャラクターを育てる画面です。限界突破でレベルの上限を上げ、ポーションや料理で強くします。\nseconds 1");
    // The lesson names the page it stands over, and its text stays clear of the picture and the OK button.
    const Handle<SceneObject> lesson = TutorialWindow::Instance()->Object();
    const auto box = [&](const char* name) { return BoxOf(*lesson->FindDescendant(name)->Get<UiRect>()); };
    for (const auto& [size, shot] : {std::pair{"1024 768", "training_first_lesson_1024.png"},
                                     std::pair{"1280 640", "training_first_lesson_1280.png"},
                                     std::pair{"1136 640", "training_first_lesson.png"}}) {
        Do(fmt::format("screen {}\nframes 2\nshot {}", size, shot));
        EXPECT_TRUE(IsShown("育成")) << size;
        const Box text = box("DetailText");
        EXPECT_TRUE(box("Frame").Contains(text)) << size;
        EXPECT_FALSE(text.Overlaps(box("PictureFrame"))) << size;
        EXPECT_FALSE(text.Overlaps(box("TutorialOK"))) << size;
        EXPECT_EQ(lesson->FindDescendant("DetailText")->Get<Label>()->LineCount(), 3) << size << ": a phrase a line";
    }
    Do("tap TutorialOK");
    Game().WaitUntil([&] { return tutorials.IsEnd(); }, "the lesson's end");
    EXPECT_TRUE(tutorials.GetFlag(eTutorial::First_Training));
    Do("tap Menu/Food\nwait 食べたコース\ntap 閉じる\nwait Menu/Food\nseconds 1");
    EXPECT_FALSE(tutorials.IsExec()) << "not again when the page comes back";
}

// While training is still locked, the padlock on a card's training button leaves the button's word readable.
TEST_F(PartyMenuTest, TheLockOnATrainingButtonLeavesItsWordClear) {
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_Training, false);
    Open();
    Do("seconds 1");
    const Handle<SceneObject> place = Windows()->FindDescendant("Place1");
    ASSERT_TRUE(place);
    const Handle<SceneObject> button = place->FindDescendant("Card")->FindChild("Training");
    ASSERT_TRUE(button);
    const Handle<SceneObject> mark = button->FindChild("Lock")->FindChild("Mark");
    ASSERT_TRUE(mark && mark->IsActiveInHierarchy());
    const Handle<Label> caption = button->FindChild("Caption")->Get<Label>();
    // The word's own extent, around the middle of the caption's rectangle.
    const Box area = BoxOf(*caption);
    const float scale = (area.max.x - area.min.x) / caption->LocalRect().width;
    const Vec2 middle = (area.min + area.max) * 0.5f, half = caption->TextSize() * scale * 0.5f;
    const Box word{middle - half, middle + half};
    EXPECT_FALSE(BoxOf(*mark->Get<UiRect>()).Overlaps(word));
    Screenshot::Save("party_training_locked.png");
}

// The page shows the character itself, in its waiting motion, and a tap on it plays an action; the next character
// brings its own model.
// Each card's character stands under its grade, whose stars a limit break adds: the first one stood on the crown of
// the leader's head.
TEST_F(PartyMenuTest, ACardsCharacterStandsUnderItsGradesStars) {
    Open();
    Do("seconds 1");
    const auto cards = Windows()->GetInChildren<PartyEditManager>()->Object()->GetAllInChildren<PartyEditMemberInfo>();
    int shown = 0;
    for (const Handle<PartyEditMemberInfo>& card : cards) {
        if (!card->Info()) continue;
        Game().WaitUntil([&] { return card->Model() && card->Model()->IsLoaded(); }, "the card's model");
        Bounds body;
        for (const Handle<MeshRenderer>& part : card->Model()->Object()->GetAllInChildren<MeshRenderer>())
            body.Encapsulate(part->WorldBounds());
        ASSERT_FALSE(body.isEmpty);
        const Handle<SceneObject> grade = card->Object()->FindChild("Info/Grade");
        ASSERT_TRUE(grade);
        // A star is 34 tall at the grade's own scale.
        const float starsFoot = grade->Position().y - 17 * grade->WorldScale().y;
        EXPECT_LT(body.max.y, starsFoot) << card->Info()->DF << "'s head under the stars";
        ++shown;
    }
    EXPECT_GE(shown, 3);
}

TEST_F(PartyMenuTest, TheTrainingPageShowsTheCharactersModelWhichATapSetsActing) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破");
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>();
    const Handle<EquipmentModel> preview = training->Model();
    ASSERT_TRUE(preview);
    Game().WaitUntil([&] { return preview->Chara() && preview->Chara()->IsLoaded(); }, "the model");
    const Handle<Game_Chara_Equip_Base> first = preview->Chara();
    const auto lookOf = [&] {
        return GameUtil::ConvertFromCharaDetail(training->Current()->CH, List<Ref<InventoryInfo>>::Empty())->charaId;
    };
    EXPECT_EQ(first->GetMakeCharaData()->charaId, lookOf());
    Do("frames 2");
    EXPECT_TRUE(first->GetLegacyAnimation()->IsPlaying("extra_000"));
    EXPECT_FALSE(first->IsPlayDirection());
    Tap("Chara/Preview/Tap");
    EXPECT_TRUE(first->IsPlayDirection());

    Tap("Chara/Next");
    Game().WaitUntil([&] { return preview->Chara() && preview->Chara() != first && preview->Chara()->IsLoaded(); },
                     "the next character's model");
    EXPECT_EQ(preview->Chara()->GetMakeCharaData()->charaId, lookOf());
    Do("seconds 1\nshot training_page_model.png");
    // It stands clear of the name plate below it, which it would otherwise be drawn over.
    Bounds body;
    for (const Handle<MeshRenderer>& part : preview->Chara()->Object()->GetAllInChildren<MeshRenderer>())
        body.Encapsulate(part->WorldBounds());
    const Box plate = BoxOf(*training->Object()->FindDescendant("NamePlate")->Get<Widget>());
    ASSERT_FALSE(body.isEmpty);
    EXPECT_GT(body.min.y, plate.max.y) << "the model's feet stand on the name plate";

    // The potion window covers the page, and the model, which would draw in front of it, goes until it closes.
    Do("tap Menu/Potion\nwait おすすめ");
    EXPECT_FALSE(preview->Object()->IsActiveInHierarchy());
    Do("tap Potions/Close\nwait Menu/Potion");
    EXPECT_TRUE(preview->Object()->IsActiveInHierarchy());
    const Handle<Panel> menu = training->Object()->FindDescendant("Menu")->Get<Panel>();
    EXPECT_LT(menu->alpha, 1) << "the trainings rise back in";
    Do("seconds 1");
    EXPECT_EQ(menu->alpha, 1);
    Game().WaitUntil([&] { return preview->Chara() && preview->Chara()->IsLoaded(); }, "the model again");
}

// The page arrows are drawn whole: the round button looks the same at its two edges, and the stats card beside the
// next arrow does not cover its right one.
TEST_F(PartyMenuTest, TheTrainingPagesArrowsAreDrawnWhole) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(training);
    const Bitmap shot = Screenshot::Take();
    // The screenshot is drawn at its own size, which need not be the screen's.
    const Vec2 perPixel = Vec2(shot.width, shot.height) / Screen::Size();
    for (const char* name : {"Prev", "Next"}) {
        const Handle<SceneObject> arrow = training->Object()->FindDescendant("Chara")->FindChild(name);
        ASSERT_TRUE(arrow) << name;
        const Handle<Camera> ui = Camera::ForLayer(arrow->Layer());
        const Box box = BoxOf(*arrow->Get<UiRect>());
        const Vec2 low = Vec2(ui->WorldToScreen(Vec3(box.min, 0))) * perPixel,
                   high = Vec2(ui->WorldToScreen(Vec3(box.max, 0))) * perPixel;
        const int y = shot.height - 1 - Math::RoundToInt((low.y + high.y) / 2);
        // On the middle row, inside the round face and clear of its rim on either side.
        const int inset = Math::RoundToInt((high.x - low.x) / 6);
        const Pixel left = shot.At(Math::RoundToInt(low.x) + inset, y);
        const Pixel right = shot.At(Math::RoundToInt(high.x) - 1 - inset, y);
        const auto near = [](const Pixel& a, const Pixel& b) {
            return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
        };
        EXPECT_TRUE(near(left, right)) << name << ": left edge " << int(left.r) << "," << int(left.g) << ","
                                       << int(left.b) << ", right edge " << int(right.r) << "," << int(right.g) << ","
                                       << int(right.b);
    }
}

// A dish slot shows the dish's small picture and the number of the least grade.
TEST_F(PartyMenuTest, ADishSlotShowsTheSmallPictureAndTheGradesNumber) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1\ntap Menu/Food\nwait 食べたコース");
    const Handle<TrainingFoodWindow> window = Windows()->GetInChildren<TrainingFoodWindow>();
    ASSERT_TRUE(window);
    const Ref<GrowCharaData> avatar = Windows()->GetInChildren<TrainingManager>()->Current();
    const auto common = MakeRef<ResponseDataCommon>();
    common->INV = MakeRef<InventoryList>();
    common->INV->Init();

    // The least grades are the master table's: this test sets them on the avatar's first course.
    const Ref<MasterChara> master = MasterData::Chara->Load(avatar->CH->DF);
    ASSERT_TRUE(master && !master->FDM.empty() && !master->FDM[0]->FD.empty());
    const auto& dish = master->FDM[0]->FD[0];
    const auto info = MakeRef<FoodInfo>(
        FoodInfo{MakeRef(FoodInfo::Food{master->FDM[0]->NO, {MakeRef(FoodInfo::RequestInfo{dish->DF, 1, 1})}})});
    struct Case {
        int quality;
        const char* grade;
    };
    for (const Case c : {Case{30, "2"}, Case{1, "1"}, Case{95, "5"}, Case{100, "6"}}) {
        dish->QTY = c.quality;
        window->UpdateInfo(avatar, common, info);
        EXPECT_EQ(window->Slots()[0]->m_sQualityNum->text, c.grade) << "quality " << c.quality;
    }
    const Handle<Picture> picture = window->Slots()[0]->m_txItemPic;
    Game().WaitUntil([&] { return static_cast<bool>(picture->texture); }, "the dish's picture");
    EXPECT_EQ(picture->texture->name, fmt::format("icon_item_s_{:08}", dish->DF));
    Do("seconds 1\nshot training_food_slots.png");

    // None is held: the shortage shows, and the slot's parts stand apart from each other inside it.
    const Handle<TrainingFoodItem> slot = window->Slots()[0];
    ASSERT_TRUE(slot->m_sLackMark->Object()->IsActiveInHierarchy());
    EXPECT_EQ(slot->m_sLackMark->text, "1個不足");
    const Box whole = BoxOf(*slot->Object()->Get<Widget>());
    const std::pair<const char*, Box> parts[] = {
        {"picture", BoxOf(*picture)},
        {"grade", BoxOf(*slot->m_sQualityNum->Object()->Parent()->Get<Widget>())},
        {"count", BoxOf(*slot->m_sNeedNum)},
        {"shortage", BoxOf(*slot->m_sLackMark)},
        {"make", BoxOf(*slot->m_sAlterButton->Object()->Get<Widget>())},
    };
    for (size_t i = 0; i < std::size(parts); ++i) {
        EXPECT_TRUE(whole.Contains(parts[i].second)) << parts[i].first << " leaves the slot";
        for (size_t j = i + 1; j < std::size(parts); ++j)
            EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second)) << parts[i].first << " covers " << parts[j].first;
    }
    // The note stands on a line of its own, with room above and below it to read apart from the count and the button.
    const Box& count = parts[2].second;
    const Box& shortage = parts[3].second;
    const Box& make = parts[4].second;
    const float room = (shortage.max.y - shortage.min.y) / 3;
    EXPECT_GE(count.min.y - shortage.max.y, room) << "the shortage crowds the count";
    EXPECT_GE(shortage.min.y - make.max.y, room) << "the shortage crowds the button";

    // The count is red only while fewer are held than the dish takes: exactly enough is enough.
    const std::pair<int, const char*> counts[] = {
        {0, "[FF4A4AFF][c]1[-][/c]/0"}, {1, "[00897BFF][c]1[-][/c]/1"}, {2, "[00897BFF][c]1[-][/c]/2"}};
    for (const auto& [held, shown] : counts) {
        common->INV->RCK.Clear();
        for (int i = 0; i < held; ++i)
            common->INV->RCK.Add(MakeRef(InventoryInfo{.ID = 9000 + i, .DF = dish->DF, .QTY = dish->QTY}));
        window->UpdateInfo(avatar, common, info);
        EXPECT_EQ(window->Slots()[0]->m_sNeedNum->text, shown) << held << " held";
    }
}

// A character eats the courses up to the last of its grade. The avatar's three courses belong to grades 0, 1 and 2, so
// the limit is one course a grade, and a grade beyond them opens all three. A course the server offers as 0 is locked:
// the window shows its notice and no dish, and asking to eat tells the player that nothing can be eaten now.
TEST_F(PartyMenuTest, ACourseLockedAtTheGradeOffersNoDishAndNoMeal) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1\ntap Menu/Food\nwait 食べたコース\nseconds 1");
    const Handle<TrainingFoodWindow> window = Windows()->GetInChildren<TrainingFoodWindow>();
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>();
    ASSERT_TRUE(window && training);
    const Ref<GrowCharaData> avatar = training->Current();
    const Ref<CharaStatus> status = avatar->CH->STT;
    const Ref<MasterChara> master = MasterData::Chara->Load(avatar->CH->DF);
    ASSERT_TRUE(master && master->FDM.Count() == 3);
    const auto common = MakeRef<ResponseDataCommon>();
    common->INV = MakeRef<InventoryList>();
    common->INV->Init();
    // The server offers the course by its number, 0 for none, with a line for each of its dishes.
    const auto offer = [&](int course) {
        List<Ref<FoodInfo::RequestInfo>> dishes;
        if (course > 0)
            for (const auto& dish : master->FDM[course - 1]->FD)
                dishes.Add(MakeRef(FoodInfo::RequestInfo{dish->DF, dish->QTY, 1}));
        return MakeRef<FoodInfo>(FoodInfo{MakeRef(FoodInfo::Food{course, dishes})});
    };

    struct Case {
        int grade, eaten, course;
        const char* limit;
        int dishes;
    };
    for (const Case& c : {
             Case{0, 0, 1, "1", 1},
             Case{0, 1, 0, "1", 0},
             Case{1, 1, 2, "2", 2},
             Case{2, 2, 3, "3", 2},
             Case{2, 3, 0, "[c][FF5C5CFF]3", 0},
             Case{5, 2, 3, "3", 2},
         }) {
        status->GRD = c.grade;
        status->FDM = c.eaten;
        window->UpdateInfo(avatar, common, offer(c.course));
        const std::string what = fmt::format("grade {}, {} eaten", c.grade, c.eaten);
        const bool lock = c.course == 0;
        EXPECT_EQ(window->m_sNow->text, std::to_string(c.eaten)) << what;
        EXPECT_EQ(window->m_sMaxNum->text, c.limit) << what;
        EXPECT_EQ(window->IsLock(), lock) << what;
        EXPECT_EQ(window->m_goInfo->IsActive(), lock) << what;
        for (int i = 0; i < window->Slots().Count(); ++i)
            EXPECT_EQ(window->Slots()[i]->Object()->IsActive(), i < c.dishes) << what << ", slot " << i;
        EXPECT_FALSE(window->m_sExecuteButton->interactable) << what << ": no dish held";
    }

    // Asking to eat a course with a dish missing, then with none on offer.
    training->OnExecuteFood();
    Do("wait ご飯が足りません\nseconds 1\ntap OK\ngone ご飯が足りません");
    window->UpdateInfo(avatar, common, offer(0));
    training->OnExecuteFood();
    Do("wait もう食べられません\nseconds 1\ntap OK\ngone もう食べられません");
    EXPECT_EQ(Requests("grow/food/Apply"), 0);
}

TEST_F(PartyMenuTest, ARefusedCourseBringsTheMenuBackAndADishNamedTwiceTakesTwoItems) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1");
    Refuse("home/grow/food/Info", "いまは食べられません");
    Do("tap Menu/Food\nwait いまは食べられません\ntap OK\ngone いまは食べられません\nwait Menu/Food");
    EXPECT_TRUE(CanTap("ポーション"));

    const Handle<TrainingFoodWindow> window = Windows()->GetInChildren<TrainingFoodWindow>(Inactive::Include);
    ASSERT_TRUE(window);
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>();
    const Ref<GrowCharaData> avatar = training->Current();
    constexpr int kStew = 10360002;
    const auto course = MakeRef<FoodInfo>(FoodInfo{MakeRef(FoodInfo::Food{
        3, {MakeRef(FoodInfo::RequestInfo{kStew, 30, 1}), MakeRef(FoodInfo::RequestInfo{kStew, 30, 1})}})});
    const auto stews = [](std::initializer_list<int> qualities) {
        const auto common = MakeRef<ResponseDataCommon>();
        common->INV = MakeRef<InventoryList>();
        common->INV->Init();
        int64_t id = 900;
        for (const int quality : qualities)
            common->INV->RCK.Add(MakeRef(InventoryInfo{.ID = ++id, .DF = kStew, .QTY = quality}));
        return common;
    };
    window->UpdateInfo(avatar, stews({50, 60}), course);
    EXPECT_FALSE(window->IsLack());
    EXPECT_EQ(window->Feeds(), (List<int64_t>{901, 902}));
    window->Execute();
    const auto& flashes = window->m_agoExecuteFoodEffect;
    ASSERT_EQ(flashes.Count(), 3);
    EXPECT_TRUE(flashes[0]->IsActive() && flashes[1]->IsActive()) << "a flash over each dish eaten";
    EXPECT_FALSE(flashes[2]->IsActive()) << "and none over the empty slot";
    window->UpdateInfo(avatar, stews({50, 20}), course);
    EXPECT_TRUE(window->IsLack());
    EXPECT_EQ(window->Feeds(), (List<int64_t>{901}));
    // The least quality itself suits, one below it does not.
    window->UpdateInfo(avatar, stews({29, 30}), course);
    EXPECT_TRUE(window->IsLack());
    EXPECT_EQ(window->Feeds(), (List<int64_t>{902}));

    // One stew: the cheapest that is not a favourite, and a favourite only when nothing else suits.
    // The second course asks for a pie, which is missing here, and a stew.
    const auto single = MakeRef<FoodInfo>(FoodInfo{MakeRef(FoodInfo::Food{
        2, {MakeRef(FoodInfo::RequestInfo{10360001, 1, 1}), MakeRef(FoodInfo::RequestInfo{kStew, 1, 1})}})});
    const Ref<ResponseDataCommon> two = stews({50, 30});
    window->UpdateInfo(avatar, two, single);
    EXPECT_EQ(window->Feeds(), (List<int64_t>{902}));
    two->INV->RCK[1]->HLD = 1;
    window->UpdateInfo(avatar, two, single);
    EXPECT_EQ(window->Feeds(), (List<int64_t>{901}));
    two->INV->RCK[0]->HLD = 1;
    window->UpdateInfo(avatar, two, single);
    EXPECT_EQ(window->Feeds(), (List<int64_t>{902}));
}

TEST_F(PartyMenuTest, JoinedCompanionsArePresentedOneAfterTheOther) {
    const Handle<Gema_UI_MemberIn> popup = Gema_UI_MemberIn::Create(Game_UI_Common::Instance()->m_trAlwaysRoot);
    EXPECT_TRUE(Gema_UI_MemberIn::IsDisp());
    popup->Init({3, 4, 5});
    Do("wait リゼット\nseconds 1");
    Screenshot::Save("party_member_in.png");
    // A tap during the in-animation moves on as well.
    Do("tap 次へ\nwait ガレン\ntap 次へ\nwait ミルカ");
    EXPECT_EQ(popup->Count(), 2);
    EXPECT_TRUE(Gema_UI_MemberIn::IsDisp());
    Do("seconds 1\ntap 次へ\ngone ミルカ");
    Game().WaitUntil([] { return !Gema_UI_MemberIn::IsDisp(); }, "the popup to go");
    EXPECT_FALSE(popup);
}

// A run of the notices holds the waiting dialog back until the new member's presentation has gone.
TEST_F(PartyMenuTest, AQueuedDialogWaitsForTheNewMembersPresentation) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    state->sMemberDFList = {3};
    state->vPopupList = {MakeRef(PopupInfo{.MSG = "倉庫が広がりました"})};
    state->DispAllNotice(false);
    Do("wait リゼット\nseconds 2");
    EXPECT_TRUE(Gema_UI_MemberIn::IsDisp());
    EXPECT_FALSE(IsShown("倉庫が広がりました"));
    Do("tap 次へ\nwait 倉庫が広がりました");
    EXPECT_FALSE(Gema_UI_MemberIn::IsDisp());
    EXPECT_TRUE(state->sMemberDFList.empty());
}

TEST_F(PartyMenuTest, FedPotionsAreUsedUpAndTheirExperienceCounts) {
    GameStateManager::Instance()->SetUseContainerItem(true);
    const auto potions = [] {
        return Inventory()->AllAndContainer().FindAll(
            [](const auto& item) { return static_cast<ECategory>(item->CATEG) == ECategory::eGROW_CHARA; });
    };
    ASSERT_FALSE(potions().empty());
    const int64_t potion = potions().front()->ID;
    const auto avatar = [] { return GameStateManager::Instance()->sParty->GetMember(GameUtil::kPlayerDF); };
    const int experience = avatar()->EXP;
    const int level = avatar()->LV;

    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1\ntap Menu/Potion\nwait 効果低い順\nseconds 1");
    const Handle<TrainingPotionWindow> window = Windows()->GetInChildren<TrainingPotionWindow>();
    EXPECT_FALSE(IsShown("ポーションがありません"));
    Do("tap おすすめ");
    EXPECT_EQ(window->Feeds(), List<int64_t>{potion});
    Do("tap リセット");
    EXPECT_TRUE(window->Feeds().empty());
    Do("tap おすすめ\nseconds 1");
    Screenshot::Save("party_potions.png");
    Do("tap 使う");
    Game().WaitUntil([&] { return avatar()->EXP > experience; }, "the experience");
    Game().WaitUntil([&] { return window->FeedEffect()->IsActive(); }, "the feed's effect");
    const Handle<SceneObject> secondEffect = window->Object()->FindDescendant("LevelUpEffect2");
    ASSERT_TRUE(secondEffect);
    const bool gained = avatar()->LV != level;
    EXPECT_EQ(std::pair(window->LevelUpEffect()->IsActive(), secondEffect->IsActive()), std::pair(gained, gained))
        << "level " << level << " to " << avatar()->LV;
    EXPECT_FALSE(potions().Exists([&](const auto& item) { return item->ID == potion; }));
    EXPECT_TRUE(FetchInventory()->Find(potion, true) == nullptr);
    EXPECT_TRUE(window->Feeds().empty());

    // A level gained waits for the level-up effect's moment; a feed without one goes on at once.
    int modified = 0;
    window->Execute(false, Unowned([&] { ++modified; }));
    EXPECT_EQ(modified, 1);
    EXPECT_FALSE(window->LevelUpEffect()->IsActive());
    EXPECT_FALSE(secondEffect->IsActive());
    EXPECT_TRUE(window->FeedEffect()->IsActive());
    window->Execute(true, Unowned([&] { ++modified; }));
    EXPECT_EQ(modified, 1) << "not before the effect's moment";
    EXPECT_TRUE(window->LevelUpEffect()->IsActive());
    EXPECT_TRUE(secondEffect->IsActive());
    Do("seconds 0.4");
    Screenshot::Save("party_potion_level_up.png");
    Do("seconds 0.6");
    EXPECT_EQ(modified, 2);

    // The same potion again: the server has none of it.
    std::optional<int> err;
    NetworkManager::PotionApply(GameUtil::kPlayerDF, {potion},
                                Unowned([&](Ref<PotionResultResponse> res) { err = res->ERR; }));
    Game().WaitUntil([&] { return err.has_value(); }, "the refusal");
    EXPECT_GT(*err, 0);
}

// The potion window lists the weakest potions first until the order is switched, which it keeps for the next opening,
// and favourites after all others either way; it takes at most twenty, never recommends a favourite, and takes none
// more once the chosen ones reach the level cap, darkening the others until one is put back.
TEST_F(PartyMenuTest, PotionsAreListedByStrengthWithFavouritesLastAndChosenUpToTwentyAndTheCap) {
    Open();
    Tap("Place1/Card/Training");
    Do("wait 限界突破\nseconds 1\ntap Menu/Potion\nwait 効果低い順\nseconds 1");
    const Handle<TrainingPotionWindow> window = Windows()->GetInChildren<TrainingPotionWindow>();
    const Handle<TrainingManager> training = Windows()->GetInChildren<TrainingManager>(Inactive::Include);
    ASSERT_TRUE(window && training && training->Current());
    const Ref<CharaStatus> status = training->Current()->CH->STT;
    const int df = training->Current()->CH->DF;
    // The level now spans `width` from the experience held, each level after it one point, the cap all the rest.
    const auto levels = [&](int64_t width) {
        const int now = status->LV, cap = status->LVCAP;
        const int64_t from = status->EXP;
        List<Ref<EXPTable>> table;
        for (int lv = 1; lv <= cap; ++lv) {
            const int64_t min = lv < now ? 0 : lv == now ? from : from + width + (lv - now - 1);
            const int64_t max = lv < now ? 0 : lv == now ? from + width : lv < cap ? min + 1 : from + 1000000000;
            table.Add(MakeRef(EXPTable{lv, min, max}));
        }
        GameStateManager::Instance()->sCharaEXPTable[df] = table;
    };
    levels(1000000);  // twenty strong potions stay within the level
    ASSERT_LT(status->LV, status->LVCAP);

    // Two weak potions (100), eighteen strong (1000) and two strong favourites, the favourites listed first.
    const auto potion = [](int64_t id, int quality, int favourite) {
        return MakeRef(InventoryInfo{.ID = id, .DF = 10390001, .CATEG = 50, .QTY = quality, .HLD = favourite});
    };
    InventoryList::Items potions;
    potions.Add(potion(9001, 60, 1));
    potions.Add(potion(9002, 60, 1));
    potions.Add(potion(9003, 0, 0));
    for (int i = 0; i < 18; ++i) potions.Add(potion(9100 + i, 60, 0));
    potions.Add(potion(9004, 0, 0));
    auto common = MakeRef<ResponseDataCommon>();
    common->INV = MakeRef<InventoryList>();
    common->INV->RCK = potions;
    const auto ids = [&] { return window->Shown().Map([](const auto& item) { return item->ID; }); };
    const auto isFavourite = [](int64_t id) { return id == 9001 || id == 9002; };
    const auto isWeak = [](int64_t id) { return id == 9003 || id == 9004; };
    window->UpdateInfo(common);
    List<int64_t> shown = ids();
    ASSERT_EQ(shown.Count(), 22);
    EXPECT_TRUE(isWeak(shown[0]) && isWeak(shown[1]));
    EXPECT_TRUE(isFavourite(shown[20]) && isFavourite(shown[21]));
    Do("tap 効果低い順\nwait 効果高い順");
    shown = ids();
    EXPECT_FALSE(isWeak(shown[0]) || isFavourite(shown[0]));
    EXPECT_TRUE(isWeak(shown[18]) && isWeak(shown[19]));
    EXPECT_TRUE(isFavourite(shown[20]) && isFavourite(shown[21]));
    EXPECT_EQ(Preferences::GetInt(TrainingPotionWindow::csSORT_KEY), static_cast<int>(EOrder::eDESC));

    // Twenty at most, and none of them a favourite; the twenty-first is refused.
    const Handle<Button> use = window->Object()->FindChild("Use")->Get<Button>();
    EXPECT_FALSE(use->interactable);
    Do("tap おすすめ");
    EXPECT_EQ(window->Feeds().Count(), 20);
    EXPECT_FALSE(window->Feeds().Exists(isFavourite));
    EXPECT_TRUE(use->interactable);
    EXPECT_EQ(window->Object()->FindDescendant("Chosen")->FindChild("Value")->Get<Label>()->text, "20[F4D6AAFF]/20");
    // Switching the order keeps the choice.
    Do("tap 効果高い順\nwait 効果低い順\ntap 効果低い順\nwait 効果高い順");
    EXPECT_EQ(window->Feeds().Count(), 20);
    const auto bar = [&](int64_t id) {
        return window->GetAllInChildren<ItemBar>().Find(
            [id](const Handle<ItemBar>& each) { return each->Info() && each->Info()->ID == id; });
    };
    const auto dark = [&](int64_t id) { return bar(id)->Object()->FindChild("Overlay")->IsActive(); };
    window->OnSelectItem(bar(shown[20]));
    EXPECT_EQ(window->Feeds().Count(), 20);
    Do("tap リセット");
    EXPECT_TRUE(window->Feeds().empty());
    EXPECT_FALSE(use->interactable);

    // One strong potion stays within the level, two reach the cap.
    levels(1500);
    window->UpdateInfo(common);
    shown = ids();
    window->OnSelectItem(bar(shown[0]));
    EXPECT_FALSE(dark(shown[2]));
    window->OnSelectItem(bar(shown[1]));
    EXPECT_EQ(window->NextLevel(), status->LVCAP);
    EXPECT_TRUE(dark(shown[2]));
    EXPECT_FALSE(dark(shown[1])) << "a chosen potion stays light";
    window->OnSelectItem(bar(shown[2]));
    EXPECT_EQ(window->Feeds(), (List<int64_t>{shown[0], shown[1]}));
    window->OnSelectItem(bar(shown[1]));
    EXPECT_FALSE(dark(shown[2]));
    window->OnSelectItem(bar(shown[2]));
    EXPECT_EQ(window->Feeds(), (List<int64_t>{shown[0], shown[2]}));

    // The next opening keeps the order, and its buttons answer again.
    Do("tap 閉じる\nseconds 1\ntap Menu/Potion\nwait 効果高い順");
    Do("tap 効果高い順\nwait 効果低い順");
}

TEST_F(PartyMenuTest, TheRosterIsFilteredByWeaponSortedAndListsTheUnavailableLast) {
    const auto member = [](int df, int lv, int grd, int role) {
        return MakeRef(PartyMember{.DF = df, .LV = lv, .GRD = grd, .ROLE = MakeRef(MemberRole{.ROLETYPE = role})});
    };
    // 1 wields everything, 3 a rod, 4 a sword or a lance, 5 a bow, 6 a mace or a rod; 5 is away.
    const List<Ref<PartyMember>> members{member(1, 10, 0, 1), member(3, 12, 1, 1), member(4, 12, 0, 0),
                                         member(5, 20, 0, MemberRole::kOnExpedition), member(6, 12, 1, 0)};
    const auto ids = [](const List<Ref<PartyMember>>& list) { return list.Map([](const auto& m) { return m->DF; }); };
    using enum EFilterKind;
    const struct {
        EFilterKind filter;
        EOrder order;
        bool field;
        List<int> roster;
    } cases[] = {
        // Highest level first, then grade, then id, all descending; the one away comes last.
        {eALL, EOrder::eDESC, false, {6, 3, 4, 1, 5}},
        {eALL, EOrder::eASC, false, {1, 4, 3, 6, 5}},
        {eROD, EOrder::eDESC, false, {6, 3, 1}},
        {eLANCE, EOrder::eDESC, false, {4, 1}},
        {eBOW, EOrder::eDESC, false, {1, 5}},
        // On the field only the battle party may be placed.
        {eALL, EOrder::eDESC, true, {3, 1, 5, 6, 4}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ids(PartyEditFormation::Arrange(members, test.filter, ESortKind::eLEVEL, test.order, test.field)),
                  test.roster)
            << static_cast<int>(test.filter) << " " << static_cast<int>(test.order) << " " << test.field;
}

// Members equal in the value sorted by go by level, then grade, then id, whatever order they are stored in.
TEST(PartyRosterSort, MembersEqualInTheSortedValueGoByLevelThenGradeThenId) {
    const auto member = [](int df, int lv, int grd) {
        return MakeRef(PartyMember{.DF = df, .LV = lv, .GRD = grd, .ROLE = MakeRef(MemberRole{.ROLETYPE = 1})});
    };
    // All but 3 share grade 1; 7 and 5 share level 15 as well, stored against the order of their ids.
    const List<Ref<PartyMember>> members{member(2, 20, 1), member(7, 15, 1), member(5, 15, 1), member(3, 5, 2)};
    const auto ids = [](const List<Ref<PartyMember>>& list) { return list.Map([](const auto& m) { return m->DF; }); };
    const struct {
        EOrder order;
        List<int> roster;
    } cases[] = {{EOrder::eASC, {5, 7, 2, 3}}, {EOrder::eDESC, {3, 2, 7, 5}}};
    for (const auto& test : cases)
        EXPECT_EQ(ids(PartyEditFormation::Arrange(members, EFilterKind::eALL, ESortKind::eRARITY, test.order, false)),
                  test.roster)
            << static_cast<int>(test.order);
}
