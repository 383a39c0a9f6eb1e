/*
 * Plays the equipment screen as a user would, by taps, holds and typed text against a sandbox
 * server, and checks the result. A choice first changes the edit copy in the selection view,
 * Decide sends it, and the screen then shows the saved character. What the server keeps is fetched
 * by new requests, so a change made on the screen alone does not pass for a saved one. Open and
 * AwaitRest bring the screen to a view that takes input; taps made before it rests could meet a
 * busy screen. The favourites tests share this base and add access to the stored sets.
 */
#include <fmt/format.h>

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/device/preferences.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/equipment/equipment_auto_dialog.h"
#include "game/equipment/equipment_favorite.h"
#include "game/equipment/equipment_list.h"
#include "game/equipment/equipment_manager.h"
#include "game/equipment/equipment_select.h"
#include "game/equipment/equipment_window.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/screens/storage_fixture.h"
#include "game/items/sort/sort_define.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/party.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "sandbox/server/store.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

using namespace UiDriver;

// The party menu opens the screen for a character, as here, and hears when it closes.
class EquipmentScreenTest : public StorageTest {
protected:
    // Asks the server anew, so the result is separate from the character that the screen holds.
    // The reply is written by a callback into the local variable, and the game has to run until
    // then.
    Ref<CharaDetail> Detail(int df) {
        Ref<PartyMemberShowResponse> reply;
        NetworkManager::PartyMemberDetail(df, Unowned([&](Ref<PartyMemberShowResponse> res) { reply = res; }));
        Game().WaitUntil([&] { return static_cast<bool>(reply); }, "the character");
        return reply->API->CH;
    }

    // Fetches the character first, since the screen is given a complete record, and returns once
    // the current set rests. Closing the screen reports through the callback into m_closed.
    void Open(int df) {
        const auto shown = MakeRef(PartyMemberShow{Detail(df)});
        m_screen->Init(GameStateManager::Instance()->sParty, shown, Inventory()->All(),
                       Unowned([this](EPartyMode mode, int chara) { m_closed = {mode, chara}; }));
        AwaitRest(EEquipUIStatus::eNOW);
    }

    // Rest means three things at once: the expected view, a step that waits for input, and no work
    // under way. If that does not come in time, the state and a dump of the interface are added to
    // the failure, and the exception goes on so that the test ends there.
    void AwaitRest(EEquipUIStatus status) {
        const auto resting = [&] {
            return m_screen->Status() == status && m_screen->Step() == EquipmentManager::EStep::eWAIT &&
                   !m_screen->IsBusy();
        };
        try {
            Game().WaitUntil(resting, "the screen to rest");
        } catch (...) {
            ADD_FAILURE() << "state " << static_cast<int>(m_screen->Status()) << ", step "
                          << static_cast<int>(m_screen->Step()) << ", busy " << m_screen->IsBusy() << "\n"
                          << Dump();
            throw;
        }
    }

    // Searches inactive objects too, so the view is found whichever view the screen shows.
    Handle<EquipmentSelect> Select() const { return m_screen->GetInChildren<EquipmentSelect>(Inactive::Include); }

    // Taps the candidate tile of that item.
    void TapCandidate(int64_t id) {
        const auto cells = m_screen->GetAllInChildren<EquipmentSelectItem>();
        const auto cell = cells.Find([id](const auto& each) { return each->ItemID() == id; });
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(cell) << "no tile shows item " << id;
        // Every row has cells of the same names: the path from the row on is unique.
        const std::string path = Util::GetObjectPath(cell->Bar()->Object());
        size_t from = path.size();
        // Goes back over four slashes and keeps the last four parts of the path: from a/b/c/d/e
        // this leaves b/c/d/e.
        for (int parts = 0; parts < 4; ++parts) from = path.rfind('/', from - 1);
        Tap(path.substr(from + 1) + "/Touch");
    }

    // Looks into the client's inventory, not the server's, so the fields read from it show whether
    // the client's own copy followed a change.
    static Ref<InventoryInfo> Held(int64_t id) { return Inventory()->Find(id, true); }

    Handle<EquipmentManager> m_screen = Make<EquipmentManager>("UI/Equipment/Equipment");
    // Empty until the screen reports that it closed; then the mode and the character it passed on.
    std::optional<std::pair<EPartyMode, int>> m_closed;
};

TEST_F(EquipmentScreenTest, AWeaponIsTriedOnComparedAndSavedWhereTheServerKeepsIt) {
    Open(GameUtil::kPlayerDF);
    Screenshot::Save("equipment_now.png");
    // Takes a second picture at 4:3, then sets 1136 by 640 for the taps that follow.
    Do("screen 1024 768\nseconds 0.2\nshot equipment_square.png\nscreen 1136 640\nseconds 0.2");
    const int64_t before = m_screen->SelectCharacter()->EQU->WR;
    ASSERT_NE(before, 0);

    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    // The weapon in the slot comes first, marked as worn.
    const auto shown = Select()->DispList();
    // The worn weapon and one more are needed to have something to change to.
    ASSERT_GE(shown.Count(), 2);
    EXPECT_EQ(shown[0]->ID, before);
    const int64_t other = shown[1]->ID;
    // The tiles marked as chosen.
    const auto marked = [&] {
        std::vector<int64_t> ids;
        for (const auto& cell : m_screen->GetAllInChildren<EquipmentSelectItem>())
            if (cell->Bar()->Select()) ids.push_back(cell->ItemID());
        return ids;
    };
    EXPECT_EQ(marked(), std::vector{before});
    TapCandidate(other);
    // So far the choice exists in the edit copy alone; nothing has been sent.
    EXPECT_EQ(Select()->EditData()->EQU->WR, other);
    EXPECT_EQ(marked(), std::vector{other});
    Screenshot::Save("equipment_select.png");

    // Tapping the chosen one again empties the slot; once more puts it back.
    TapCandidate(other);
    EXPECT_EQ(Select()->EditData()->EQU->WR, 0);
    EXPECT_TRUE(marked().empty());
    TapCandidate(other);
    EXPECT_EQ(marked(), std::vector{other});
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);

    // The new weapon must be found in three places: the server's record, the screen's character
    // and the client's inventory, where EC names the wearer. The former weapon has EC 0 and is
    // back in the rucksack.
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    EXPECT_EQ(saved->EQU->WR, other);
    EXPECT_EQ(m_screen->SelectCharacter()->EQU->WR, other);
    EXPECT_EQ(Held(other)->EC, GameUtil::kPlayerDF);
    EXPECT_EQ(Held(before)->EC, 0);
    EXPECT_TRUE(Inventory()->RCK.Exists([&](const auto& item) { return item->ID == before; }));

    Tap("Bar/Back");
    // The screen closes over several frames and reports at the end, so the callback is waited for
    // before its values are read.
    Game().WaitUntil([&] { return m_closed.has_value(); }, "the screen to close");
    EXPECT_EQ(*m_closed, std::pair(EPartyMode::eNONE, 1));
    EXPECT_FALSE(m_screen->IsActive());
}

// A refusal that still carries a set is not taken: the server's word is shown and the set stays as it was.
TEST_F(EquipmentScreenTest, ARefusedRecommendationLeavesTheSetAsItWas) {
    Open(GameUtil::kPlayerDF);
    // The weapon must not be 0, or the spoiled set below could not be told from the real one.
    const int64_t weapon = m_screen->SelectCharacter()->EQU->WR;
    ASSERT_NE(weapon, 0);
    // The answer carries an error and, beside it, a complete character without a weapon. A client
    // that took the set in spite of the error would show 0 at the end.
    EquipRecommendResponse refusal;
    refusal.ERR = 1;
    refusal.RegistPopup("おまかせできません");
    refusal.API = MakeRef(EquipRecommend{.CH = Detail(GameUtil::kPlayerDF)});
    refusal.API->CH->EQU->WR = 0;
    // Puts the made-up answer in place of the server's for this request, encoded as the client
    // expects it.
    Proxy().Spoil("party/equip/Recommend", FaultProxy::Answer(MessagePack::Encode(refusal)));
    Tap("おまかせ");
    Wait("Auto/Frame/Kinds/Main");
    Tap("Auto/Frame/Answers/Yes");
    // Both halves matter: the server's words appear, and the message of success does not.
    Do("wait おまかせできません\ntap OK\nseconds 1\ngone おまかせ装備に変更しました。");
    EXPECT_EQ(m_screen->SelectCharacter()->EQU->WR, weapon);
}

TEST_F(EquipmentScreenTest, ASubSlotTakesAnItemOutOfTheMainSetAndARefusalChangesNothing) {
    Open(GameUtil::kPlayerDF);
    // The armour begins in the main set, so that choosing it for a sub slot has to move it.
    const int64_t armor = m_screen->SelectCharacter()->EQU->BD;
    ASSERT_NE(armor, 0);
    Tap("サブ装備");
    Wait("01");
    Tap("01");
    AwaitRest(EEquipUIStatus::eCHANGE);
    Screenshot::Save("equipment_sub.png");

    // The worn armour comes last, behind what nobody wears.
    EXPECT_EQ(Select()->DispList().back()->ID, armor);
    // The tile of what the slot holds is marked selected, and only that one.
    const auto marked = [&] {
        std::vector<int64_t> ids;
        for (const Handle<EquipmentSelectItem>& cell : m_screen->GetAllInChildren<EquipmentSelectItem>())
            if (cell->Bar()->Select()) ids.push_back(cell->ItemID());
        return ids;
    };
    TapCandidate(armor);
    // Sub slots count from 1. An item is worn in one place at a time, so entering sub slot 1
    // empties its place in the main set.
    EXPECT_EQ(Select()->EditData()->GetSubEquip(1), armor);
    EXPECT_EQ(Select()->EditData()->EQU->BD, 0);
    EXPECT_EQ(marked(), std::vector<int64_t>{armor});
    // Again in its sub slot, it leaves that slot and the main set is as it was.
    TapCandidate(armor);
    EXPECT_EQ(Select()->EditData()->GetSubEquip(1), 0);
    EXPECT_EQ(Select()->EditData()->EQU->BD, armor);
    EXPECT_TRUE(marked().empty());
    TapCandidate(armor);

    // The next choice is refused. The screen must return to the selection with the edit still in
    // it, while the server keeps the armour in the main set.
    Refuse("equip/sub/Choose", "設定できません");
    Tap("Decide");
    Do("wait 設定できません\ntap OK");
    AwaitRest(EEquipUIStatus::eCHANGE);
    EXPECT_EQ(Detail(GameUtil::kPlayerDF)->EQU->BD, armor);
    EXPECT_EQ(Select()->EditData()->GetSubEquip(1), armor);

    // The saved change flashes a glow over the character.
    const Handle<Sprite> glow = SceneObject::Find("Preview")->FindDescendant("Effect")->Get<Sprite>();
    Tap("Decide");
    // The glow passes quickly and is looked for before the screen rests; afterwards it may be
    // gone.
    Game().WaitUntil([&] { return glow->color.a > 0.5f; }, "the glow of the change");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    EXPECT_EQ(saved->GetSubEquip(1), armor);
    EXPECT_EQ(saved->EQU->BD, 0);
    EXPECT_TRUE(Held(armor)->IsSubEquip());
    // The count of filled sub slots now includes the armour.
    EXPECT_EQ(TextOf(m_screen, "Count", "Num"), "1");
}

// A long press on a slot shows its item in a popup, which offers no synthesis; an empty sub slot is marked so, and
// shows nothing.
TEST_F(EquipmentScreenTest, AHeldSlotShowsItsItemAndAnEmptyOneNothing) {
    Open(GameUtil::kPlayerDF);
    // Finds active windows only, so it gives an empty handle while no popup is open.
    const auto popup = [&] { return m_screen->GetInChildren<ItemDetailWindow>(); };
    const auto nameOf = [](int64_t id) { return std::string(MasterData::Item->Load(Held(id)->DF)->NAME); };
    const int64_t weapon = m_screen->SelectCharacter()->EQU->WR;
    ASSERT_NE(weapon, 0);
    Hold("Main/Weapon", 1);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(IsShown(nameOf(weapon)));
    // The caption of the way to synthesis, which a popup opened from this screen leaves out.
    EXPECT_FALSE(IsShown("Alchemy"));
    Do("back\nseconds 1");
    ASSERT_FALSE(popup());

    // One piece in the first sub slot, the others empty.
    const int64_t armor = m_screen->SelectCharacter()->EQU->BD;
    ASSERT_NE(armor, 0);
    Tap("サブ装備");
    Tap("01");
    AwaitRest(EEquipUIStatus::eCHANGE);
    TapCandidate(armor);
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);
    const auto slots = m_screen->GetAllInChildren<EquipmentSubListItem>();
    ASSERT_GE(slots.Count(), 2);
    for (const auto& slot : slots) {
        // Slots count from 1 and the armour went into the first, so the others are the empty ones.
        const bool empty = slot->Index() != 1;
        EXPECT_EQ(slot->Object()->FindChild("None")->IsActive(), empty) << slot->Index();
        // The slot's own path is used, as the slots are alike but for their place in the list.
        Hold(slot->Object()->Path(), 1);
        EXPECT_EQ(static_cast<bool>(popup()), !empty) << slot->Index();
        if (empty) continue;
        EXPECT_TRUE(IsShown(nameOf(armor)));
        EXPECT_FALSE(IsShown("Alchemy"));
        // The popup has to be closed before the next slot is held, or it would be found again
        // there and count for an empty slot.
        Do("back\nseconds 1");
    }
}

// The sub set shows as many slots as the character's record gives it, and counts them as its maximum.
TEST_F(EquipmentScreenTest, TheSubSetShowsTheSlotsTheRecordGives) {
    Open(GameUtil::kPlayerDF);
    // The number is read from the server's record rather than written here, so the test holds for
    // whatever the sandbox gives, from two slots on.
    const int slots = Detail(GameUtil::kPlayerDF)->STT->SEL;
    ASSERT_GE(slots, 2) << "the sandbox gives a new player's character sub slots";
    Tap("サブ装備");
    Wait("01");
    const auto shown = m_screen->GetAllInChildren<EquipmentSubListItem>();
    EXPECT_EQ(shown.Count(), slots);
    EXPECT_EQ(TextOf(m_screen, "Count", "Max"), std::to_string(slots));
}

// Bringing a window group in again, as opening the favourite sets does, leaves the panels that are in where they are.
TEST_F(EquipmentScreenTest, AWindowGroupBroughtInAgainReplaysNothingThatIsIn) {
    Open(GameUtil::kPlayerDF);
    // Lets the opening animations end, so that a panel found playing below was started by the
    // second Bringin.
    Do("seconds 1");
    const auto windows = m_screen->GetAllInChildren<EquipmentWindow>();
    ASSERT_FALSE(windows.empty());
    for (const Handle<EquipmentWindow>& window : windows) {
        SCOPED_TRACE(window->Object()->Path());
        window->Bringin();
        // Asked without a frame in between: a panel that restarted would still be playing.
        EXPECT_TRUE(window->IsAnimEnd());
        for (const Handle<AnimationController>& panel : window->GetAllInChildren<AnimationController>())
            EXPECT_FALSE(panel->IsInAnimationPlay()) << panel->Object()->Path();
    }
}

TEST_F(EquipmentScreenTest, PagingWrapsOverTheEditableMembers) {
    Open(GameUtil::kPlayerDF);
    // The avatar is first among the editable members, so one step to the left has to wrap to the
    // last: of 4 members, "1/4" becomes "4/4".
    const int members = EquipmentManager::GetEditableMemberList().Count();
    ASSERT_GT(members, 1);
    EXPECT_EQ(TextOf(m_screen, "Chara", "Count"), fmt::format("1/{}", members));
    EXPECT_TRUE(IsShown("Paging/Left") && IsShown("Paging/Right"));
    const int last = EquipmentManager::GetEditableMemberList().back()->DF;
    Tap("Paging/Left");
    // Turning to another member fetches its record, and until that is done the former character
    // may still be the selected one.
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the last member");
    EXPECT_EQ(m_screen->SelectCharacter()->DF, last);
    EXPECT_EQ(TextOf(m_screen, "Chara", "Count"), fmt::format("{0}/{0}", members));
    Tap("Paging/Right");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the first member");
    EXPECT_EQ(m_screen->SelectCharacter()->DF, GameUtil::kPlayerDF);
}

// The character's level stands right of the button to the next member, with room between them, where its "Lv" touched
// the button's arrow.
TEST_F(EquipmentScreenTest, TheLevelStandsClearOfTheButtonToTheNextMember) {
    Open(GameUtil::kPlayerDF);
    const Handle<SceneObject> caption = m_screen->Object()->FindDescendant("Status")->FindChild("Panel/Level/Caption");
    const Handle<SceneObject> next = m_screen->Object()->FindDescendant("Chara")->FindChild("Paging/Right");
    ASSERT_TRUE(caption && next);
    const Box level = BoxOf(*caption->Get<UiRect>()), button = BoxOf(*next->Get<UiRect>());
    // The button's width on the screen over its width in the layout gives the scale. A button of
    // 40 units drawn 80 wide gives 2, and a gap of 30 then counts as 15 units, whatever the size
    // of the window.
    const float unit = (button.max.x - button.min.x) / next->Get<UiRect>()->Width();
    EXPECT_GE((level.min.x - button.max.x) / unit, 12) << "the level's caption touches the button";
}

// The count reads 0 for a character that is not among those to edit.
TEST_F(EquipmentScreenTest, WithOneEditableMemberThereIsNoPaging) {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const auto other =
        party->MMB.Find([](const Ref<PartyMember>& member) { return member->DF != GameUtil::kPlayerDF; });
    ASSERT_TRUE(other);
    // The party is cut down to one companion before Open hands it to the screen. The avatar that
    // is opened is then not in the list, hence 0 of 1.
    party->MMB = List<Ref<PartyMember>>{other};
    Open(GameUtil::kPlayerDF);
    EXPECT_EQ(TextOf(m_screen, "Chara", "Count"), "0/1");
    EXPECT_FALSE(IsShown("Paging/Left"));
    EXPECT_FALSE(IsShown("Paging/Right"));
}

TEST_F(EquipmentScreenTest, ClearingEmptiesTheWholeMainSet) {
    Open(GameUtil::kPlayerDF);
    // First the answer is no, which must leave the weapon on the server; only then is the question
    // answered with yes.
    Tap("全て外す");
    Do("wait 全ての装備を外しますか？\ntap いいえ");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the dialog to close");
    EXPECT_NE(Detail(GameUtil::kPlayerDF)->EQU->WR, 0);

    Tap("全て外す");
    Do("wait 全ての装備を外しますか？\ntap はい");
    AwaitRest(EEquipUIStatus::eNOW);
    // The set as an array has one id for each part, and 0 stands for an empty place, so a cleared
    // set is all zeros.
    const List<int64_t> empty = List<int64_t>::Filled(static_cast<int>(EEquipPart::eNUM));
    EXPECT_EQ(Detail(GameUtil::kPlayerDF)->EQU->GetArray(), empty);
    EXPECT_EQ(m_screen->SelectCharacter()->EQU->GetArray(), empty);
}

TEST_F(EquipmentScreenTest, TheServerRecommendsASetAndTheSubPriorityIsRemembered) {
    // What the last recommendation asked for: the member, the set kind and the priority.
    const auto asked = [&] {
        const std::string body = Proxy().Exchanges("Recommend").back().body;
        // The request is a multipart form. The value of "req" starts behind the blank line that
        // ends its header, hence the 4 for the two line breaks, and stops before the last
        // boundary. It is MessagePack, written as JSON here for an easy comparison.
        const std::size_t start = body.find("\r\n\r\n", body.find("name=\"req\"")) + 4;
        return Json::Write(MessagePack::Decode<Value>(body.substr(start, body.rfind("\r\n--") - start)));
    };
    Open(GameUtil::kPlayerDF);
    Tap("おまかせ");
    Wait("Auto/Frame/Kinds/Main");
    // The first time, attack is favoured.
    EXPECT_TRUE(m_screen->GetInChildren<EquipmentAutoDialog>()->SelectStatusPriority() == EquipStatusEnum::ATK);
    // The kind and the priority are both changed from what the dialog offers, so the checks below
    // cannot pass on defaults.
    Tap("Kinds/Sub");
    Tap("素早さ");
    Screenshot::Save("equipment_auto.png");
    Tap("Auto/Frame/Answers/Yes");
    Do("wait おまかせ装備に変更しました。\ntap OK");
    // After a recommendation for the sub set, the list turns to that set by itself.
    EXPECT_EQ(m_screen->GetInChildren<EquipmentList>()->Kind(), EEquipKind::eSUB);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    // The recommended set has one entry for each slot of the record.
    EXPECT_EQ(saved->SUB.Count(), saved->STT->SEL);
    EXPECT_EQ(Preferences::GetInt("AUTO_STATUS_PRIORITY", 0), static_cast<int>(EquipStatusEnum::SPD));

    // A main set does not change what is remembered.
    Tap("おまかせ");
    Wait("Auto/Frame/Kinds/Main");
    // The dialog opens with the kind that was in use last.
    EXPECT_TRUE(m_screen->GetInChildren<EquipmentAutoDialog>()->SelectEquipKind() == EEquipKind::eSUB);
    // Attack is chosen for a main set. The request must carry it, while the remembered priority
    // stays at speed from the sub set before.
    Tap("攻撃");
    Tap("Kinds/Main");
    Tap("Auto/Frame/Answers/Yes");
    Do("wait おまかせ装備に変更しました。\ntap OK");
    EXPECT_EQ(asked(), fmt::format("[{},0,{}]", GameUtil::kPlayerDF, static_cast<int>(EquipStatusEnum::ATK)))
        << "the priority chosen is sent all the same";
    EXPECT_EQ(Preferences::GetInt("AUTO_STATUS_PRIORITY", 0), static_cast<int>(EquipStatusEnum::SPD));
    EXPECT_NE(Detail(GameUtil::kPlayerDF)->EQU->WR, 0);
}

TEST_F(EquipmentScreenTest, TheLooksHaveTheirOwnSetAndDisplaySwitches) {
    Open(GameUtil::kPlayerDF);
    Tap("見た目");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "visual mode");
    EXPECT_TRUE(m_screen->IsVisualMode());
    Screenshot::Save("equipment_visual.png");
    // Asks the server at each call, so a switch counts once it is saved. A missing entry reads as
    // 0.
    const auto flag = [&](EEquipVisualPart part) {
        return Detail(GameUtil::kPlayerDF)->CD_V.At(static_cast<int>(part), 0);
    };
    const int before = flag(EEquipVisualPart::eRUCK);
    Tap("Switches/Ruck");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the switch");
    // The test does not assume how the switch stood: whatever it was, one tap turns it over.
    EXPECT_EQ(flag(EEquipVisualPart::eRUCK), before > 0 ? 0 : 1);

    // A visual helm switches its part on before anything is sent.
    Tap("Main/Helm");
    AwaitRest(EEquipUIStatus::eCHANGE);
    ASSERT_FALSE(Select()->DispList().empty());
    const int64_t helm = Select()->DispList()[0]->ID;
    TapCandidate(helm);
    // Checked before Decide, so the part was switched on in the edit copy by the choice itself.
    EXPECT_EQ(Select()->EditData()->CD_V[static_cast<int>(EEquipVisualPart::eHELM)], 1);
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    // The helm goes into the looks' set and leaves the main set's place empty; its PLC says that
    // it is worn for the looks.
    EXPECT_EQ(saved->CD_EQU->HD, helm);
    EXPECT_EQ(saved->EQU->HD, 0);
    EXPECT_EQ(Held(helm)->PLC, static_cast<int>(EStorageKind::eVIS_EQUIP));

    // Clearing the looks empties their set and leaves the main set as it is.
    const List<int64_t> worn = saved->EQU->GetArray();
    Tap("全て外す");
    Do("wait 全ての装備を外しますか？\ntap はい");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> cleared = Detail(GameUtil::kPlayerDF);
    EXPECT_EQ(cleared->CD_EQU->GetArray(), List<int64_t>::Filled(static_cast<int>(EEquipPart::eNUM)));
    EXPECT_EQ(cleared->EQU->GetArray(), worn);
}

// The current-set list, filled for members made up here: the looks' set in visual mode, a two-handed main weapon
// locking the shield row in either mode, the sub rows and their count, and a power that counts the sub set too.
TEST_F(EquipmentScreenTest, TheCurrentSetListShowsTheSetOfItsModeAndLocksTheShieldForTwoHands) {
    Open(GameUtil::kPlayerDF);
    const Handle<EquipmentList> list = m_screen->GetInChildren<EquipmentList>();
    const Ref<CharaDetail> worn = m_screen->SelectCharacter();
    // The list needs armour that really is in the inventory, since both the row and the power are
    // drawn from the items handed to Init.
    const int64_t armour = worn->EQU->BD;
    ASSERT_NE(armour, 0);
    // Weapons of both kinds, made up for the list alone.
    const auto weaponOf = [](bool twoHands) {
        for (const Ref<MasterItem>& row : MasterData::Item->List())
            if (row->WPN_KIND != EWeaponKind::eNONE && row->Is2HandWeapon() == twoHands) return row->DF;
        return 0;
    };
    EquipmentList::Items items = Inventory()->All();
    // Adds an item to the list's own supply under a given id and returns the id, so it can be put
    // straight into a set.
    const auto made = [&](int64_t id, int df) {
        const auto item = MakeRef<InventoryInfo>();
        item->ID = id;
        item->DF = df;
        items.Add(item);
        return id;
    };
    const int64_t twoHands = made(9000001, weaponOf(true)), oneHand = made(9000002, weaponOf(false));
    ASSERT_NE(weaponOf(true), 0);
    // Finds the row by the part it stands for, not by its position. A part without a row gives an
    // empty handle, which the callers below do not expect.
    const auto row = [&](EEquipPart part) {
        for (const Handle<EquipmentListItem>& each : list->GetAllInChildren<EquipmentListItem>())
            if (each->Data()->PartKind() == part) return each;
        return Handle<EquipmentListItem>{};
    };
    // The id of the item in the row, or 0 for an empty one.
    const auto shown = [&](EEquipPart part) {
        const Ref<InventoryInfo> item = row(part)->Data()->Inventory();
        return item ? item->ID : 0;
    };

    struct Case {
        const char* what;
        int64_t mainWeapon, lookWeapon;
        bool visual;
        int64_t weaponShown;
        bool shieldFree;
    };
    // The main weapon and the look's weapon differ in hands in every case, so a list that read the
    // wrong set would show the wrong id. In the third case the look needs one hand, yet the shield
    // stays locked, because the main weapon needs two.
    for (const Case& c : {Case{"one hand", oneHand, twoHands, false, oneHand, true},
                          Case{"two hands", twoHands, oneHand, false, twoHands, false},
                          Case{"looks of one hand over two", twoHands, oneHand, true, oneHand, false},
                          Case{"looks of two hands over one", oneHand, twoHands, true, twoHands, true}}) {
        const Ref<CharaDetail> chara = worn->Clone();
        // The set gets a copy of its own before the weapon is changed, so the screen's character
        // keeps the one it wears.
        chara->EQU = worn->EQU->Clone();
        chara->EQU->WR = c.mainWeapon;
        chara->CD_EQU = MakeRef<EquipData>();
        chara->CD_EQU->WR = c.lookWeapon;
        list->Init(chara, items, c.visual, EEquipKind::eMAIN, false);
        EXPECT_EQ(shown(EEquipPart::eWEAPON), c.weaponShown) << c.what;
        // The looks' set is new and holds nothing but a weapon, so its armour row is empty.
        EXPECT_EQ(shown(EEquipPart::eARMOR), c.visual ? 0 : armour) << c.what;
        EXPECT_EQ(row(EEquipPart::eSHILED)->EnableEquip(), c.shieldFree) << c.what;
        // The choice between main and sub set belongs to the real equipment; the looks have no sub
        // set, so the tabs go.
        EXPECT_EQ(list->Object()->FindDescendant("Tabs")->IsActive(), !c.visual) << c.what << ": the tabs";
    }

    // The armour counts the same towards the power worn in the main set or in a sub slot, and an empty sub entry is
    // no filled slot; fewer slots hide the rows beyond them.
    const auto power = [&](int64_t mainArmour, List<Ref<SubEquip>> sub, int slots) {
        const Ref<CharaDetail> chara = worn->Clone();
        chara->EQU = worn->EQU->Clone();
        chara->EQU->BD = mainArmour;
        chara->SUB = std::move(sub);
        chara->STT = MakeRef(*worn->STT);
        chara->STT->SEL = slots;
        list->Init(chara, items, false, EEquipKind::eSUB, false);
        return list->Object()->FindDescendant("Power")->FindChild("Value")->Get<Label>()->text;
    };
    // The slot number comes first, then the item; an id of 0 makes an entry for a slot that holds
    // nothing.
    const auto sub = [](int no, int64_t id) { return MakeRef(SubEquip{.ID = id, .NO = no}); };
    const std::string inMain = power(armour, {}, 5);
    // Slot 2 is listed before slot 1, and slot 1 is empty. The power must equal that of the armour
    // in the main set, and the count must be 1 although there are two entries.
    EXPECT_EQ(power(0, {sub(2, armour), sub(1, 0)}, 5), inMain);
    EXPECT_EQ(TextOf(m_screen, "Count", "Num"), "1");
    EXPECT_EQ(TextOf(m_screen, "Count", "Max"), "5");
    const auto rows = [&] { return list->GetAllInChildren<EquipmentSubListItem>().Count(); };
    EXPECT_EQ(rows(), 5);
    // The second row is slot 2. Were the entries placed by their order in the list, the armour
    // would stand in the first.
    const Handle<EquipmentSubListItem> second = list->GetAllInChildren<EquipmentSubListItem>()[1];
    ASSERT_TRUE(second->Data()->Info());
    EXPECT_EQ(second->Data()->Info()->ID, armour) << "slot 2 holds what names slot 2";
    // Three slots and no armour at all: two rows go out of sight, and the power has to fall.
    EXPECT_NE(power(0, {}, 3), inMain) << "without the armour the power is less";
    EXPECT_EQ(rows(), 3);
    // Five rows kept for later, and the hidden template.
    EXPECT_EQ(list->GetAllInChildren<EquipmentSubListItem>(Inactive::Include).Count(), 6);
}

// The title names what the screen shows: the set, the looks, the favourites, or the slot whose candidates are listed.
TEST_F(EquipmentScreenTest, TheTitleNamesTheViewOrTheSlotBeingChosen) {
    Open(GameUtil::kPlayerDF);
    // The title is filled directly, without leading the screen through each view.
    const Handle<EquipmentTitle> title = m_screen->GetInChildren<EquipmentTitle>(Inactive::Include);
    ASSERT_TRUE(title);
    struct Case {
        EEquipUIStatus status;
        EEquipKind kind;
        int index;
        bool visual;
        const char* text;
    };
    using enum EEquipUIStatus;
    // In the current set and the favourites the slot does not enter the title. In the selection, a
    // sub slot gives one title for the sub set, while the main set's index picks the part, and
    // visual mode changes nothing there.
    for (const Case& c :
         {Case{eNOW, EEquipKind::eMAIN, 0, false, "装備"}, Case{eNOW, EEquipKind::eMAIN, 0, true, "見た目装備"},
          Case{eFAV, EEquipKind::eMAIN, 0, false, "お気に入り"},
          Case{eCHANGE, EEquipKind::eSUB, 1, false, "サブ装備選択"},
          Case{eCHANGE, EEquipKind::eMAIN, 0, false, "武器選択"}, Case{eCHANGE, EEquipKind::eMAIN, 1, false, "盾選択"},
          Case{eCHANGE, EEquipKind::eMAIN, 2, true, "頭装備選択"},
          Case{eCHANGE, EEquipKind::eMAIN, 3, false, "体装備選択"},
          Case{eCHANGE, EEquipKind::eMAIN, 5, false, "アクセサリー選択"}}) {
        title->Init(c.status, c.kind, c.index, c.visual);
        EXPECT_EQ(title->Object()->GetInChildren<Label>(Inactive::Include)->text, c.text) << c.text;
    }
}

// Adds the favourites to the screen test: opening the view, finding it, and fetching what the
// server has stored.
class EquipmentFavoriteTest : public EquipmentScreenTest {
protected:
    // The button opens the sets from the current view, so the screen has to rest there first, as
    // it does after Open.
    void OpenFavorites() {
        Tap("お気に入り");
        AwaitRest(EEquipUIStatus::eFAV);
    }
    Handle<EquipmentFavorite> View() const { return m_screen->GetInChildren<EquipmentFavorite>(Inactive::Include); }
    static std::string Name(const Ref<EquipFavoInfo>& set) { return set->FAV_NAME; }
    // Asks the server for the sets. This list has just those that were stored, while the view's
    // own list is filled up to its maximum with empty ones, so the counts of the two differ.
    Ref<EquipFavoList> Stored() {
        Ref<EquipFavoList> list;
        NetworkManager::PartyFavoriteInfo(GameUtil::kPlayerDF, Unowned([&](auto res) { list = res->API; }));
        Game().WaitUntil([&] { return static_cast<bool>(list); }, "the favourites");
        return list;
    }
};

TEST_F(EquipmentFavoriteTest, TheCursorStaysInItsFivePlacesWhileTheButtonsAndScrollingMoveTheSelection) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    const Handle<EquipmentFavList> list = m_screen->GetInChildren<EquipmentFavList>(Inactive::Include);
    ASSERT_TRUE(list);
    const int count = View()->FavList()->MAX;
    ASSERT_EQ(count, 5);
    // The selected set and the cursor's place. The set is the top row of the view plus the place,
    // and the checks below follow that sum.
    const auto at = [&] { return std::pair(list->SelectObjIndex(), list->CursorIndex()); };
    EXPECT_EQ(at(), std::pair(0, 0));
    list->OnUp();  // nothing above the first set
    EXPECT_EQ(at(), std::pair(0, 0));
    // Down to the last set, and no further.
    const std::pair<int, int> down[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 4}};
    // All five sets fit into the five places, so the selection and the cursor go down together;
    // the fifth step finds nothing below and changes nothing.
    for (const auto& want : down) {
        list->OnDown();
        EXPECT_EQ(at(), want);
    }
    list->OnUp();
    EXPECT_EQ(at(), std::pair(3, 3));
    list->OnDown();
    // Scrolled so that the cursor's place would lie past the last set, it comes back onto the last one.
    const Handle<SceneObject> rows = list->SelectObj()->Object()->Parent();
    // With row 1 at the top, place 4 would be set 5, which does not exist. The cursor goes to
    // place 3, since 1 + 3 = 4 is the last set.
    list->OnCenter(rows->FindChild("01"));
    EXPECT_EQ(at(), std::pair(count - 1, count - 2)) << "the place just past the last set is left too";
    // With row 3 at the top, the last set lies on place 1: 3 + 1 = 4.
    list->OnCenter(rows->FindChild(fmt::format("{:02}", count - 2)));
    EXPECT_EQ(at(), std::pair(count - 1, 1));
    EXPECT_EQ(list->SelectObj()->Object()->Name(), fmt::format("{:02}", count - 1));
    // Scrolled back to the top, the selection follows what lies under the cursor.
    list->OnCenter(rows->FindChild("00"));
    // The cursor keeps place 1 while the rows move under it: row 0 at the top gives set 1, row 2
    // at the top gives set 3.
    EXPECT_EQ(at(), std::pair(1, 1));
    list->OnCenter(rows->FindChild("02"));
    EXPECT_EQ(at(), std::pair(3, 1));
    // Up onto the first shown set puts the cursor on the first place; above it, the list scrolls that set to the top.
    list->OnUp();
    EXPECT_EQ(at(), std::pair(2, 0));
    // The cursor already stands on the first place, so the view moves instead: the top goes from
    // row 2 to row 1, and the place stays 0.
    list->OnUp();
    EXPECT_EQ(at(), std::pair(1, 0));
    list->OnDown();
    EXPECT_EQ(at(), std::pair(2, 1));
    // Storing a set fills the list again, from the row the view was aligned on.
    Tap("登録");
    Do("wait 現在の装備をセット3に上書きします。よろしいですか？\ntap はい\nwait お気に入りを登録しました。\ntap OK");
    // Set 3 has index 2 and still stands on place 1, so the view kept row 1 at its top when the
    // list was filled again.
    EXPECT_EQ(at(), std::pair(2, 1));
}

TEST_F(EquipmentFavoriteTest, ASetIsStoredRenamedAndErasedAndStaysSelected) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    // The sets open over the current view, which stays.
    EXPECT_TRUE(m_screen->Object()->FindDescendant("Now")->IsActive());
    const Ref<EquipFavoList> shown = View()->FavList();
    // The view shows the maximum number of sets even though nothing is stored yet, and the empty
    // ones are named by their number.
    ASSERT_EQ(shown->FAV.Count(), shown->MAX);
    for (int no = 1; no <= shown->MAX; ++no) EXPECT_EQ(Name(shown->FAV[no - 1]), fmt::format("セット{}", no));

    Tap("Sets/List/View/Rows/01");
    // Rows are named from 00 on and sets are numbered from 1, so row 01 is set 2.
    EXPECT_EQ(View()->SelectedNo(), 2);
    Tap("登録");
    Do("wait 現在の装備をセット2に上書きします。よろしいですか？\ntap はい\nwait お気に入りを登録しました。\ntap OK");
    // The message has to be gone before the next tap, which it would otherwise cover.
    Gone("お気に入りを登録しました。");
    Screenshot::Save("equipment_favorite.png");
    EXPECT_EQ(View()->SelectedNo(), 2);
    const Ref<EquipFavoList> stored = Stored();
    // Only the set that was stored comes back from the server, so it is entry 0 here although its
    // number is 2.
    ASSERT_EQ(stored->FAV.Count(), 1);
    EXPECT_EQ(stored->FAV[0]->FAV_EQUIP->GetArray(), m_screen->SelectCharacter()->EQU->GetArray());

    Tap("名前変更");
    Tap("Rename/Frame/Name");
    // Four backspaces take away the four characters of the old name. Thirteen are typed and the
    // field keeps twelve, so the last one is missing from the stored name.
    Type("\b\b\b\b遠征用の装備に使うセット名");
    Tap("Rename/Frame/Answers/Yes");
    Gone("Rename/Frame/Name");
    EXPECT_EQ(Name(Stored()->FAV[0]), "遠征用の装備に使うセット");
    EXPECT_EQ(TextOf(m_screen, "Detail", "Name"), "遠征用の装備に使うセット");

    Tap("削除");
    Do("wait 遠征用の装備に使うセットの情報を破棄します。よろしいですか？\ntap はい\nwait "
       "お気に入りを削除しました。\ntap OK");
    EXPECT_TRUE(Stored()->FAV.empty());
    // The set's contents are gone, but its place in the list stays selected and goes by its number
    // again.
    EXPECT_EQ(View()->SelectedNo(), 2);
    EXPECT_EQ(TextOf(m_screen, "Detail", "Name"), "セット2");

    // A name typed empty is sent so, and the set goes by its number again. Emptied and left, the field shows the name
    // that it began with, greyed.
    Tap("名前変更");
    Tap("Rename/Frame/Name");
    // More backspaces than the name has characters, so the surplus ones meet an empty field; the
    // line break then leaves the field.
    Type("\b\b\b\b\b\b\n");
    EXPECT_TRUE(Reads("Rename/Frame/Name", "セット2"));
    Tap("Rename/Frame/Answers/Yes");
    Gone("Rename/Frame/Name");
    // The set had been erased, so this entry comes from the renaming alone.
    ASSERT_EQ(Stored()->FAV.Count(), 1);
    EXPECT_EQ(Name(Stored()->FAV[0]), "");
    EXPECT_EQ(TextOf(m_screen, "Detail", "Name"), "セット2");

    Tap("Bar/Back");
    AwaitRest(EEquipUIStatus::eNOW);
}

// The first set, stored over while it is selected, shows what it now holds, as its row does.
TEST_F(EquipmentFavoriteTest, TheFirstSetStoredOverShowsWhatItNowHolds) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    const Handle<EquipmentFavDetail> detail = View()->GetInChildren<EquipmentFavDetail>();
    ASSERT_TRUE(detail);
    // Reads the power from the detail and from a row alike, as both have it under the same path.
    const auto power = [](const Handle<Component>& of) {
        return std::string(of->Object()->FindChild("Power/Value")->Get<Label>()->text);
    };
    // The power starts at 0, so a detail that is not refreshed after the set is stored would be
    // noticed.
    ASSERT_EQ(power(detail), "0") << "an empty set";
    Tap("登録");
    Do("wait 現在の装備をセット1に上書きします。よろしいですか？\ntap はい\nwait お気に入りを登録しました。\ntap OK");
    Gone("お気に入りを登録しました。");
    const Handle<EquipmentFavList> list = m_screen->GetInChildren<EquipmentFavList>();
    ASSERT_TRUE(list && list->SelectObj());
    EXPECT_EQ(list->SelectObjIndex(), 0);
    // The set is selected before and after, so no change of selection refreshes the detail here.
    EXPECT_NE(power(detail), "0");
    EXPECT_EQ(power(detail), power(list->SelectObj()));
}

// A sub or look set stored over, or erased, below the first stays selected, as a set of the equipment itself does.
TEST_F(EquipmentFavoriteTest, ASubOrLookSetBelowTheFirstStaysSelectedWhenStoredOrErased) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    // Sub sets have a list of their own, while the looks share the list of the main sets. In both,
    // row 02 is set 3.
    for (const auto& [kind, sets] : {std::pair{"Kinds/Sub", "SubSets"}, {"Kinds/Look", "Sets"}}) {
        SCOPED_TRACE(kind);
        Tap(kind);
        Tap(std::string(sets) + "/List/View/Rows/02");
        ASSERT_EQ(View()->SelectedNo(), 3);
        Tap("登録");
        // The question names the kind of set, so the wait is for its answer button, which is the
        // same for both.
        Do("wait はい\ntap はい\nwait お気に入りを登録しました。\ntap OK");
        Gone("お気に入りを登録しました。");
        EXPECT_EQ(View()->SelectedNo(), 3);
        Tap("削除");
        Do("wait はい\ntap はい\nwait お気に入りを削除しました。\ntap OK");
        Gone("お気に入りを削除しました。");
        EXPECT_EQ(View()->SelectedNo(), 3);
    }
}

// A server that keeps no sub set for the member leaves the list empty, and its cursor away.
TEST_F(EquipmentFavoriteTest, AnEmptyListHidesItsCursor) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    Tap("Kinds/Sub");
    const Handle<EquipmentFavListSub> sub = m_screen->GetInChildren<EquipmentFavListSub>(Inactive::Include);
    const Handle<SceneObject> cursor = View()->Object()->FindChild("SubSets")->FindDescendant("Cursor");
    ASSERT_TRUE(sub && cursor);
    // The cursor is seen first, so that its absence below is the work of the empty list.
    ASSERT_TRUE(cursor->IsActiveInHierarchy());
    // Init is called by hand with no sets at all. There is then no row that the cursor could stand
    // on.
    sub->Init(List<Ref<EquipFavoSubInfo>>::Empty(), Inventory()->All(), View()->FavList()->MAX, 3);
    EXPECT_EQ(sub->UseCount(), 0);
    EXPECT_FALSE(cursor->IsActiveInHierarchy());
}

// A sub-equipment set's row counts the pieces it holds, and the chosen set's detail is shown.
TEST_F(EquipmentFavoriteTest, ASubSetsRowCountsItsPiecesAndItsDetailIsShown) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    Tap("Kinds/Sub");
    const Handle<EquipmentFavListSub> sub = m_screen->GetInChildren<EquipmentFavListSub>(Inactive::Include);
    ASSERT_TRUE(sub);
    const auto held = Inventory()->All();
    ASSERT_GE(held.Count(), 2);
    const auto set = MakeRef<EquipFavoSubInfo>(1);
    // Two pieces from the inventory and one id that the inventory does not have. The row counts
    // what it finds, so it reads 2 for three entries.
    set->FAV_SUB = {MakeRef(SubEquip{.ID = held[0]->ID, .NO = 1}), MakeRef(SubEquip{.ID = held[1]->ID, .NO = 2}),
                    MakeRef(SubEquip{.ID = 999999, .NO = 3})};
    sub->Init({set}, held, 1, 3);
    ASSERT_EQ(sub->UseCount(), 1);
    EXPECT_EQ(sub->Get(0)->Object()->FindChild("Count/Value")->Get<Label>()->text, "2")
        << "what is not held is left out";
    // Gives the view a few frames to show the detail of the set that Init selected.
    Do("seconds 0.1");
    EXPECT_TRUE(View()->Object()->FindDescendant("DetailSub")->IsActiveInHierarchy());
}

// With more sets than places, one chosen below them is scrolled onto the last place, and the view begins above it.
TEST_F(EquipmentFavoriteTest, ASetBelowThePlacesIsScrolledOntoTheLastOne) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    Tap("Kinds/Sub");
    const Handle<EquipmentFavListSub> sub = m_screen->GetInChildren<EquipmentFavListSub>(Inactive::Include);
    ASSERT_TRUE(sub);
    auto sets = List<Ref<EquipFavoSubInfo>>::Empty();
    // Eight sets for five places, so the list cannot show them all at once.
    for (int no = 1; no <= 8; ++no) sets.Add(MakeRef<EquipFavoSubInfo>(no));
    sub->Init(sets, Inventory()->All(), sets.Count(), 3);
    ASSERT_EQ(sub->UseCount(), 8);
    const auto at = [&] { return std::pair(sub->SelectObjIndex(), sub->CursorIndex()); };
    EXPECT_EQ(at(), std::pair(0, 0));
    // Index 6 lies below the five places. It is brought onto the last place, 4, so the view begins
    // at 6 - 4 = 2.
    sub->OnSelect(sub->Get(6));
    EXPECT_EQ(at(), std::pair(6, 4));
    sub->OnUp();
    // One step up moves the cursor and leaves the view alone: 5 - 3 is still 2.
    EXPECT_EQ(at(), std::pair(5, 3)) << "the view begins at the third set";
}

TEST_F(EquipmentFavoriteTest, EachKindShowsItsRowsFromTheTopPlaceOnAndOnlyItsOwnCursor) {
    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    const Handle<SceneObject> view = View()->Object();
    // In the screen's own units.
    const auto y = [&](Handle<SceneObject> object) { return view->ToLocal(object->Position()).y; };
    // Collects the visible cursors of both lists, so one left behind in the list that is not in
    // use would be found too.
    const auto cursors = [&] {
        std::vector<std::string> shown;
        for (const char* list : {"Sets", "SubSets"})
            for (const Handle<SceneObject>& place : view->FindChild(list)->FindChild("Places")->Children())
                if (const Handle<SceneObject> cursor = place->FindChild("Cursor");
                    cursor && cursor->IsActiveInHierarchy())
                    shown.push_back(fmt::format("{}/{}", list, place->Name()));
        return shown;
    };
    // Sub sets come first and the two kinds that share a list follow each other, so that list is
    // also refilled from one kind to the other.
    for (const auto& [tab, list, what] : {std::tuple{"Kinds/Sub", "SubSets", "サブ装備"},
                                          {"Kinds/Main", "Sets", "装備"},
                                          {"Kinds/Look", "Sets", "見た目装備"}}) {
        SCOPED_TRACE(tab);
        Tap(tab);
        // Storing a set builds the list again.
        Tap("登録");
        Do(
            fmt::format("wait 現在の{}をセット1に上書きします。よろしいですか？\ntap はい\nwait "
                        "お気に入りを登録しました。\ntap OK",
                        what));
        Gone("お気に入りを登録しました。");
        const Handle<SceneObject> rows = view->FindChild(list)->FindDescendant("Rows");
        const Handle<SceneObject> places = view->FindChild(list)->FindChild("Places");
        ASSERT_TRUE(rows && places);
        // Goes no further than the sets there are, nor than the places that a row can lie on.
        for (int i = 0; i < std::min(View()->FavList()->MAX, places->ChildCount()); ++i) {
            const Handle<SceneObject> row = rows->FindChild(fmt::format("{:02}", i));
            ASSERT_TRUE(row && row->IsActive()) << "row " << i;
            EXPECT_NEAR(y(row), y(places->FindChild(std::to_string(i))), 1) << "row " << i;
        }
        EXPECT_EQ(View()->SelectedNo(), 1);
        // After storing, set 1 is selected, so exactly one cursor stands on place 0 of the list in
        // use.
        EXPECT_THAT(cursors(), testing::ElementsAre(fmt::format("{}/0", list)));
        Tap(fmt::format("{}/List/View/Rows/01", list));
        EXPECT_EQ(View()->SelectedNo(), 2);
        EXPECT_THAT(cursors(), testing::ElementsAre(fmt::format("{}/1", list)));
        // Goes back to the set that was just stored, so the detail below is one with contents.
        Tap(fmt::format("{}/List/View/Rows/00", list));
        // Only an equipment set tells its power; a set of looks has none.
        if (std::string_view(list) == "Sets")
            EXPECT_EQ(View()->GetInChildren<EquipmentFavDetail>()->Object()->FindChild("Power")->IsActive(),
                      std::string_view(tab) == "Kinds/Main");
    }
    // Each kind stored what the character has of it.
    const Ref<CharaDetail> now = m_screen->SelectCharacter();
    // A character without a set of looks is compared as one whose looks are empty.
    const List<int64_t> looks = now->CD_EQU ? now->CD_EQU->GetArray() : MakeRef<EquipData>()->GetArray();
    // If both sets were alike, the comparison below could not tell which of them was stored.
    ASSERT_NE(looks, now->EQU->GetArray());
    const Ref<EquipFavoList> stored = Stored();
    ASSERT_EQ(stored->FAV.Count(), 1);
    ASSERT_EQ(stored->CD.Count(), 1);
    EXPECT_EQ(stored->FAV[0]->FAV_EQUIP->GetArray(), now->EQU->GetArray());
    EXPECT_EQ(stored->CD[0]->FAV_EQUIP->GetArray(), looks);
}

TEST_F(EquipmentFavoriteTest, EquippingWarnsOfWhatIsWornElsewhereAndLeavesItOut) {
    const Ref<PartyMember> companion = GameStateManager::Instance()->sParty->MMB[1];
    // An armour from the container, which is not at hand to be put on.
    const Ref<InventoryInfo> stored =
        Inventory()->CON.Find([](const auto& item) { return item->CATEG == static_cast<int>(ECategory::eARMOR); });
    ASSERT_TRUE(stored && companion->EQU->WR != 0 && companion->EQU->BD != 0);
    // Two of the companion's pieces: its warning is given once.
    const auto set = MakeRef<EquipData>();
    // Two pieces worn by the companion and one from the container, so both warnings apply. The
    // armour goes into the head's place, as the test is about who wears it.
    set->WR = companion->EQU->WR;
    set->HD = companion->EQU->BD;
    set->BD = stored->ID;
    bool registered = false;
    // Stored through the network directly, as the screen stores what the character wears and could
    // not make such a set. Number 3 is row 02.
    NetworkManager::PartyFavoriteRegister(GameUtil::kPlayerDF, 3, "借り物", set, nullptr, 0,
                                          Unowned([&](auto res) { registered = res->ERR == 0; }));
    Game().WaitUntil([&] { return registered; }, "the set");

    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    Tap("Sets/List/View/Rows/02");
    Tap("装備する");
    Do("wait "
       "他のキャラクターが装備しているものが含まれています。コンテナにあるものが含まれています。借り物を装備します。よ"
       "ろしいですか？");
    // The set counts as put on, with a remark that something was left out.
    Do("tap はい\nwait 借り物を装備しました。※装備できなかったものがありました。\ntap OK");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    // A piece that is left out leaves its place empty; what the character wore there before does
    // not stay.
    EXPECT_EQ(saved->EQU->WR, 0);
    EXPECT_EQ(saved->EQU->BD, 0);
    // The companion keeps its weapon, also in the client's inventory.
    EXPECT_EQ(Held(companion->EQU->WR)->EC, companion->DF);
}

// The avatar is a character like the others: its weapon in a companion's set is worn elsewhere.
TEST_F(EquipmentFavoriteTest, TheAvatarsWeaponInACompanionsSetIsWornElsewhere) {
    const Ref<PartyMember> companion = GameStateManager::Instance()->sParty->MMB[1];
    const Ref<CharaDetail> avatar = Detail(GameUtil::kPlayerDF);
    ASSERT_TRUE(avatar->EQU->WR != 0 && companion->DF != GameUtil::kPlayerDF);
    const auto set = MakeRef<EquipData>();
    // The set holds a single piece, the avatar's weapon, so the warning can come from nothing
    // else.
    set->WR = avatar->EQU->WR;
    bool registered = false;
    NetworkManager::PartyFavoriteRegister(companion->DF, 3, "借り物", set, nullptr, 0,
                                          Unowned([&](auto res) { registered = res->ERR == 0; }));
    Game().WaitUntil([&] { return registered; }, "the set");

    // The screen is opened for the companion this time, and its set 3 is the one stored above.
    Open(companion->DF);
    OpenFavorites();
    Tap("Sets/List/View/Rows/02");
    Tap("装備する");
    // The star leaves the rest of the question open; the warning at its beginning is what counts.
    Do("wait 他のキャラクターが装備しているものが含まれています。*");
}

TEST_F(EquipmentScreenTest, TheChoiceOfFilterIsKeptPerSlotKindAndCharacter) {
    // Written before the screen opens, so the weapon's selection begins with this filter.
    Preferences::SetInt("EQUIP_SELECTeWEAPON1FILTER", static_cast<int>(EFilterKind::eSPECIAL_SKILL));
    Open(GameUtil::kPlayerDF);
    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    const auto shown = Select()->DispList();
    // Without this check, an empty list would pass the next one.
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(!shown.Exists([](const auto& item) { return item->TRT == 0; }));
    Tap("Bar/Back");
    AwaitRest(EEquipUIStatus::eNOW);

    Tap("Main/Armor");
    AwaitRest(EEquipUIStatus::eCHANGE);
    // The armour's list still offers a piece with TRT 0, which the weapon's filter would have
    // removed.
    EXPECT_TRUE(Select()->DispList().Exists([](const auto& item) { return item->TRT == 0; }));
}

// The weapon and the shield may be filtered by each of the six elements; the other slots may not.
TEST_F(EquipmentScreenTest, OnlyTheWeaponAndTheShieldAreFilteredByElement) {
    const std::vector<int> elements{
        static_cast<int>(EFilterKind::eELEMENT_FIRE),  static_cast<int>(EFilterKind::eELEMENT_WATER),
        static_cast<int>(EFilterKind::eELEMENT_EARTH), static_cast<int>(EFilterKind::eELEMENT_WIND),
        static_cast<int>(EFilterKind::eELEMENT_LIGHT), static_cast<int>(EFilterKind::eELEMENT_DARK)};
    Open(GameUtil::kPlayerDF);
    for (const auto& [slot, byElement] : {std::pair{"Weapon", true}, {"Shield", true}, {"Armor", false}}) {
        SCOPED_TRACE(slot);
        Tap(std::string("Main/") + slot);
        AwaitRest(EEquipUIStatus::eCHANGE);
        Do("tap SortBar/Filter\nwait FilterColumn");
        std::vector<int> offered;
        for (const auto& entry : SceneObject::Find("FilterColumn")->GetAllInChildren<SortWindowItem>())
            offered.push_back(entry->ID());
        // The window must offer some filters at all, or a count of 0 elements for the armour would
        // mean nothing.
        ASSERT_GE(offered.size(), 3u);
        const int found = std::count_if(offered.begin(), offered.end(),
                                        [&](int id) { return std::ranges::find(elements, id) != elements.end(); });
        EXPECT_EQ(found, byElement ? 6 : 0);
        // Back closes the filter window first; the button of the screen then leaves the selection.
        Do("back\nseconds 1");
        Tap("Bar/Back");
        AwaitRest(EEquipUIStatus::eNOW);
    }
}

TEST_F(EquipmentScreenTest, WithoutAMainWeaponNoWeaponIsOfferedForTheLooks) {
    Open(GameUtil::kPlayerDF);
    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    // The worn weapon is first in the list and already chosen, so tapping it takes it off.
    TapCandidate(Select()->DispList()[0]->ID);
    ASSERT_EQ(Select()->EditData()->EQU->WR, 0);
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);

    Tap("見た目");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "visual mode");
    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    // The looks' weapon has to match the main weapon's kind. With no main weapon nothing matches,
    // and the view says so in place of the tiles.
    EXPECT_TRUE(Select()->DispList().empty());
    Wait("装備できるアイテムがありません");
}

// The looks' weapon is one of the main weapon's own kind, never the main weapon itself, and choosing it switches the
// weapon's display on.
TEST_F(EquipmentScreenTest, TheLooksOfferWeaponsOfTheMainWeaponsKindAndChoosingOneShowsTheWeapon) {
    const Ref<InventoryInfo> main = Held(Detail(GameUtil::kPlayerDF)->EQU->WR);
    ASSERT_TRUE(main);
    const ESubCategory kind = MasterData::Item->Find(main->DF)->GEN;
    // Finds a weapon of the same kind as the main one, or of another, but not the main weapon's
    // own model. The master data must have such a row, as the result is used without a check.
    const auto weaponOf = [&](bool sameKind) {
        const Ref<MasterItem> row = MasterData::Item->List().Find([&](const Ref<MasterItem>& each) {
            return each->CATEG == ECategory::eWEAPON && each->DF != main->DF && (each->GEN == kind) == sameKind;
        });
        return MakeRef(InventoryInfo{
            .ID = sameKind ? 880001 : 880002, .DF = row->DF, .CATEG = static_cast<int>(ECategory::eWEAPON), .QTY = 30});
    };
    const Ref<InventoryInfo> alike = weaponOf(true), other = weaponOf(false);
    // The server offers the candidates: both weapons go into the player's rucksack there too.
    {
        // The block ends the transaction and closes the store again before the screen asks the
        // server for candidates.
        sandbox::Store store(m_folder.Path() / "sandbox" / "accounts.sqlite");
        sandbox::Store::Transaction transaction(store);
        const Ref<sandbox::Account> account = store.LoadAccount(std::stoll(Preferences::GetString("USERID", "0")));
        ASSERT_TRUE(account);
        // The account gets copies, so the client's entries below remain objects of their own.
        account->inventory.RCK.Add(MakeRef(*alike));
        account->inventory.RCK.Add(MakeRef(*other));
        store.SaveAccount(*account);
        transaction.Commit();
    }
    // The client's inventory needs both weapons too, because the tiles are drawn from it.
    Inventory()->RCK.Add(alike);
    Inventory()->RCK.Add(other);
    Open(GameUtil::kPlayerDF);
    Tap("見た目");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "visual mode");
    // The weapon's display off first, so that the choice has it to switch on.
    if (Detail(GameUtil::kPlayerDF)->CD_V.At(static_cast<int>(EEquipVisualPart::eWEAPON), 0) != 0) {
        Tap("Switches/Weapon");
        Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the switch");
    }
    ASSERT_EQ(Detail(GameUtil::kPlayerDF)->CD_V.At(static_cast<int>(EEquipVisualPart::eWEAPON), 0), 0);
    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    const List<int64_t> offered = Select()->DispList().Map([](const auto& item) { return item->ID; });
    EXPECT_TRUE(offered.Contains(alike->ID));
    EXPECT_FALSE(offered.Contains(other->ID));
    EXPECT_FALSE(offered.Contains(main->ID));
    // Still off after the view has opened, so it is the tap that switches it on.
    EXPECT_EQ(Select()->EditData()->CD_V.At(static_cast<int>(EEquipVisualPart::eWEAPON), 0), 0);
    TapCandidate(alike->ID);
    EXPECT_EQ(Select()->EditData()->CD_EQU->WR, alike->ID);
    EXPECT_EQ(Select()->EditData()->CD_V.At(static_cast<int>(EEquipVisualPart::eWEAPON), 0), 1);
}

TEST_F(EquipmentScreenTest, RandomTouchesMeetNoFault) {
    // The back key soon closes the screen; it opens again for the next round.
    for (unsigned round = 0; round < 6; ++round) {
        if (!m_screen->IsActive()) {
            // The round before may have left a dialog open; it has to go, and a running request
            // has to end, before the screen can be opened again.
            if (DialogCommon::IsDisp()) Back();
            Game().WaitUntil([&] { return !DialogCommon::IsDisp() && !NetworkManager::IsExec(); }, "the dialogs");
            // Goes on with the member that was selected last, or with the avatar if there is none.
            Open(m_screen->SelectCharacter() ? m_screen->SelectCharacter()->DF : GameUtil::kPlayerDF);
        }
        // The second argument changes with each round, from 7 to 12.
        Monkey(500, 7 + round);
    }
}

TEST_F(EquipmentScreenTest, TheInterfaceCanBeHiddenAroundThePreview) {
    Open(GameUtil::kPlayerDF);
    Tap("OFF");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the interface to go");
    // One element of the set and one of the character's panel stand for the whole interface, which
    // must go and come back together.
    EXPECT_FALSE(IsShown("Main/Weapon"));
    EXPECT_FALSE(IsShown("Chara/Name"));
    Tap("ON");
    Game().WaitUntil([&] { return !m_screen->IsBusy(); }, "the interface to come back");
    EXPECT_TRUE(IsShown("Main/Weapon"));
    EXPECT_TRUE(IsShown("Chara/Name"));
}

TEST_F(EquipmentScreenTest, AnAccessoryChosenForAnotherSlotLeavesItsFormerOne) {
    Open(GameUtil::kPlayerDF);
    Tap("Main/Accessory1");
    AwaitRest(EEquipUIStatus::eCHANGE);
    ASSERT_FALSE(Select()->DispList().empty());
    const int64_t ring = Select()->DispList()[0]->ID;
    TapCandidate(ring);
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);
    // The ring has to be saved in the first slot, or the move to the second would prove nothing.
    ASSERT_EQ(m_screen->SelectCharacter()->EQU->Get(EEquipPart::eACC1), ring);

    Tap("Main/Accessory2");
    AwaitRest(EEquipUIStatus::eCHANGE);
    TapCandidate(ring);
    // The edit copy moves the ring at once: the former slot is empty before anything is sent, so
    // it is not worn twice.
    EXPECT_EQ(Select()->EditData()->EQU->Get(EEquipPart::eACC1), 0);
    EXPECT_EQ(Select()->EditData()->EQU->Get(EEquipPart::eACC2), ring);
    Tap("Decide");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    EXPECT_EQ(saved->EQU->Get(EEquipPart::eACC1), 0);
    EXPECT_EQ(saved->EQU->Get(EEquipPart::eACC2), ring);
}

TEST_F(EquipmentScreenTest, ARefusedFetchClosesTheScreen) {
    Open(GameUtil::kPlayerDF);
    // Set after Open, which has to succeed; the refusal meets the fetch that the tap on the slot
    // starts.
    Refuse("party/equip/Info", "取得できません");
    Tap("Main/Weapon");
    Do("wait 取得できません\ntap OK");
    Game().WaitUntil([&] { return m_closed.has_value(); }, "the screen to close");
    // The report is the same as when the player leaves with the back button.
    EXPECT_EQ(*m_closed, std::pair(EPartyMode::eNONE, 1));
    EXPECT_FALSE(m_screen->IsActive());
}

// A main set of what the character wears asks with no warning. A look set whose weapon is the character's main weapon
// warns that it is worn, and the weapon is left out of the looks.
TEST_F(EquipmentFavoriteTest, ALookSetWithTheMainWeaponWarnsAndLeavesItOut) {
    const Ref<CharaDetail> now = Detail(GameUtil::kPlayerDF);
    ASSERT_NE(now->EQU->WR, 0);
    const auto looks = MakeRef<EquipData>();
    // The look set holds just the main weapon, which cannot be worn for the looks as well.
    looks->WR = now->EQU->WR;
    bool registered = false;
    // The kind is given as a look here, and number 2 is row 01.
    NetworkManager::PartyFavoriteRegister(GameUtil::kPlayerDF, 2, "晴れ着", looks, nullptr,
                                          static_cast<int>(EEquipKind::eVISUAL),
                                          Unowned([&](auto res) { registered = res->ERR == 0; }));
    Game().WaitUntil([&] { return registered; }, "the look set");

    Open(GameUtil::kPlayerDF);
    OpenFavorites();
    // Set 1 becomes a copy of what is worn. The question for it begins with the set's name, so no
    // warning stands before it; it is answered with no to change nothing.
    Tap("登録");
    Do("wait 現在の装備をセット1に上書きします。よろしいですか？\ntap はい\nwait お気に入りを登録しました。\ntap OK");
    Gone("お気に入りを登録しました。");
    Tap("装備する");
    Do("wait セット1を装備します。よろしいですか？\ntap いいえ");
    Gone("セット1を装備します。よろしいですか？");

    Tap("Kinds/Look");
    Tap("Sets/List/View/Rows/01");
    EXPECT_EQ(View()->SelectedNo(), 2);
    Tap("装備する");
    Do("wait 装備に設定しているものが含まれています。晴れ着を見た目装備に設定します。よろしいですか？");
    Do("tap はい\nwait 晴れ着を見た目装備に設定しました。※装備できなかったものがありました。\ntap OK");
    AwaitRest(EEquipUIStatus::eNOW);
    const Ref<CharaDetail> saved = Detail(GameUtil::kPlayerDF);
    // The looks stay without a weapon, and the main weapon is where it was.
    EXPECT_EQ(saved->CD_EQU->WR, 0);
    EXPECT_EQ(saved->EQU->WR, now->EQU->WR);
}

// A candidate that needs a higher level than the member's says so on its tile, for the server refuses to equip it;
// the others say nothing.
TEST_F(EquipmentScreenTest, ACandidateAboveTheMembersLevelShowsTheLevelItNeeds) {
    constexpr int kSpear = 20030001;  // needs level 10
    const Ref<MasterItem> spear = MasterData::Item->Find(kSpear);
    ASSERT_TRUE(spear);
    // The mark appears for levels above the member's, which is set to 1 below, so the spear has to
    // need more than that.
    ASSERT_GT(spear->EQU_BRD, 1);
    const auto piece =
        MakeRef(InventoryInfo{.ID = 880003, .DF = kSpear, .CATEG = static_cast<int>(ECategory::eWEAPON), .QTY = 30});
    {
        sandbox::Store store(m_folder.Path() / "sandbox" / "accounts.sqlite");
        sandbox::Store::Transaction transaction(store);
        const Ref<sandbox::Account> account = store.LoadAccount(std::stoll(Preferences::GetString("USERID", "0")));
        ASSERT_TRUE(account);
        // At level 1, a piece shows its limit exactly if it needs more than 1, which is what the
        // loop checks for every tile.
        account->Avatar()->LV = 1;
        account->inventory.RCK.Add(MakeRef(*piece));
        store.SaveAccount(*account);
        transaction.Commit();
    }
    // Both sides need the spear: the server offers it as a candidate, and the client's inventory
    // lends the tile its data.
    Inventory()->RCK.Add(piece);
    Open(GameUtil::kPlayerDF);
    Tap("Main/Weapon");
    AwaitRest(EEquipUIStatus::eCHANGE);
    int shown = 0;
    for (const Handle<EquipmentSelectItem>& cell : m_screen->GetAllInChildren<EquipmentSelectItem>()) {
        const Ref<MasterItem> row = MasterData::Item->Find(Held(cell->ItemID())->DF);
        const Handle<SceneObject> limit = cell->Object()->FindChild("LevelLimit");
        ASSERT_TRUE(limit);
        ++shown;
        EXPECT_EQ(limit->IsActive(), row->EQU_BRD > 1) << row->NAME;
        // The spear is the one piece whose text is compared, as its level is known here.
        if (cell->ItemID() == piece->ID) EXPECT_EQ(limit->FindChild("Value")->Get<Label>()->text, "必要Lv10");
    }
    // The loop would pass without any tile; the worn weapon and the spear make at least two.
    EXPECT_GE(shown, 2);
}
