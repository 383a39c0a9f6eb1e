// The expedition party editor against a real sandbox: a new player at home.
#include "game/expeditions/treasure_party_edit.h"

#include <fmt/format.h>

#include <map>

#include "engine/base/message_pack.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_marks.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/battle/hunt.h"
#include "game/net/api/hunt_api.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "play/ui_driver.h"
#include "support/boxes.h"
#include "support/road_fixture.h"

using namespace UiDriver;

namespace {

Ref<PartyMember> Member(int df, int lv, int role) {
    return MakeRef(PartyMember{.DF = df, .LV = lv, .ROLE = MakeRef(MemberRole{.ROLETYPE = role})});
}

List<int> DFs(const List<Ref<PartyMember>>& members) {
    return members.Map([](const auto& member) { return member->DF; });
}

TEST(TreasurePartyEditList, TheAvatarIsNeverListedAndThoseInTheBattlePartyOrAwayComeLast) {
    const List<Ref<PartyMember>> party{Member(1, 50, 1), Member(3, 12, 1), Member(4, 30, 0),
                                       Member(5, 20, 2), Member(6, 40, 0), Member(7, 25, 0)};
    const List<List<int>> bonus{{7}};
    using enum ESortKind;
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eLEVEL, EFilterKind::eALL, EOrder::eDESC, bonus)),
              (List<int>{6, 4, 7, 3, 5}));
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eLEVEL, EFilterKind::eALL, EOrder::eASC, bonus)),
              (List<int>{7, 4, 6, 3, 5}));
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eBONUS, EFilterKind::eALL, EOrder::eDESC, bonus)),
              (List<int>{7, 6, 4, 3, 5}));
    // Another sort keeps the party's order, reversed when descending.
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eNAME, EFilterKind::eALL, EOrder::eDESC, bonus)),
              (List<int>{7, 6, 4, 3, 5}));
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eLEVEL, EFilterKind::eROLE_NONE, EOrder::eDESC, bonus)),
              (List<int>{6, 4, 7}));
    EXPECT_EQ(DFs(TreasurePartyEdit::MakeDispList(party, eLEVEL, EFilterKind::eBONUS, EOrder::eDESC, bonus)),
              (List<int>{7}));
}

class TreasurePartyEditTest : public RoadTest {
protected:
    TreasurePartyEditTest() {
        GoHome();
        Do("tap メニュー\ntap 探索\nwait 0001/Free/Choose\nseconds 1\ntap 0001/Free/Choose\nwait 星見の丘\n"
           "seconds 1\ntap 選ぶ\nwait おすすめ編成\nseconds 1\ntap 編成\nwait 探索メンバー編成\nseconds 1");
        m_editor = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePartyEdit>();
    }

    Handle<TreasurePartyEditMemberTarget> Choosable() const {
        return m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
            [](const auto& row) { return row->m_sButton->interactable && row->CharaID() > 0; });
    }
    // The characters whose rows in the list carry the formation's check.
    List<int> Checked() const {
        List<int> checked;
        for (const Handle<TreasurePartyEditMemberTarget>& row :
             m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>())
            if (row->CharaID() > 0 && row->m_goSelectMember->IsActive()) checked.Add(row->CharaID());
        return checked;
    }
    List<Ref<FormationInfo>> Form() const {
        return m_editor->Info()->HFM ? m_editor->Info()->HFM->FRM : List<Ref<FormationInfo>>::Empty();
    }

    Handle<TreasurePartyEdit> m_editor;
};

TEST_F(TreasurePartyEditTest, ACandidateAndASlotMakeAnAssignmentThatTheServerKeeps) {
    ASSERT_TRUE(m_editor);
    ASSERT_TRUE(Form().empty());
    EXPECT_EQ(m_editor->m_sFilterName->text, "ALL") << "a new player's list is not filtered";
    EXPECT_EQ(Checked(), List<int>{}) << "an empty formation checks no row";
    const Handle<TreasurePartyEditMemberTarget> row = Choosable();
    ASSERT_TRUE(row);
    const int df = row->CharaID();
    Tap(row->Object()->Path());
    EXPECT_TRUE(Form().empty()) << "a candidate alone is only marked";
    Do("tap Slot1\nseconds 1");
    ASSERT_EQ(Form().Count(), 1);
    EXPECT_EQ(Form().front()->DF, df);
    EXPECT_EQ(Form().front()->NO, 1);
    EXPECT_EQ(Checked(), List<int>{df}) << "only that character's row carries the formation's check";
    Screenshot::Save("treasure_party_edit.png");
    // The reply leaves nothing chosen.
    EXPECT_FALSE(m_editor->GetAllInChildren<TreasurePartyEditMember>().Exists(
        [](const auto& slot) { return slot->IsSelect(); }));
    Do("tap 決定\nseconds 1\ngone 探索メンバー編成\nwait おすすめ編成");
}

// A character chosen for a taken slot trades places with the one there; two slots tapped in turn trade what they
// hold, and a slot left empty is not sent.
TEST_F(TreasurePartyEditTest, ChosenCharactersTradePlacesAndAnEmptySlotIsNotSent) {
    ASSERT_TRUE(m_editor);
    // The avatar goes to battle alone, which leaves the others free.
    int err = -1;
    NetworkManager::PartyMemberChoose({MakeRef(FormationInfo{.NO = 1, .DF = 1})},
                                      Unowned([&err](Ref<ResponseDataCommon> res) { err = res->ERR; }));
    Do("seconds 1");
    ASSERT_EQ(err, 0);
    m_editor->Init(m_editor->Info(), nullptr);
    Do("seconds 1");
    const auto free = m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().FindAll(
        [](const auto& row) { return row->m_sButton->interactable && row->CharaID() > 0; });
    ASSERT_GE(free.Count(), 2);
    const int a = free[0]->CharaID(), b = free[1]->CharaID();
    const auto choose = [&](int df, const char* slot) {
        const Handle<TreasurePartyEditMemberTarget> row =
            m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
                [df](const auto& candidate) { return candidate->CharaID() == df; });
        ASSERT_TRUE(row);
        Tap(row->Object()->Path());
        Do(fmt::format("tap {}\nseconds 1", slot));
    };
    const auto slots = [&] {
        std::map<int, int> held;
        for (const Ref<FormationInfo>& entry : Form()) held[entry->NO] = entry->DF;
        return held;
    };
    choose(a, "Slot1");
    choose(b, "Slot2");
    EXPECT_EQ(slots(), (std::map<int, int>{{1, a}, {2, b}}));
    choose(a, "Slot2");
    EXPECT_EQ(slots(), (std::map<int, int>{{1, b}, {2, a}})) << "a taken slot's character moves to the chosen one's";
    Do("tap Slot2\ntap Slot3\nseconds 1");
    EXPECT_EQ(slots(), (std::map<int, int>{{1, b}, {3, a}}));
    const std::string body = Proxy().Exchanges("hunt/member/Choose").back().body;
    const std::size_t start = body.find("\r\n\r\n", body.find("name=\"req\"")) + 4;
    const auto sent = MessagePack::Decode<HuntPartyRequest>(body.substr(start, body.rfind("\r\n--") - start));
    ASSERT_TRUE(sent.HFM);
    EXPECT_EQ(sent.HFM->FRM.Map([](const auto& entry) { return std::pair{entry->NO, entry->DF}; }),
              (List<std::pair<int, int>>{{1, b}, {3, a}}))
        << "the slot left empty is not sent";

    // A slot chosen as the editor closes is chosen no more when it opens again: a tap on a slot starts afresh.
    Do("tap Slot1\nseconds 0.5");
    m_editor->Init(m_editor->Info(), nullptr);
    Do("seconds 1");
    EXPECT_FALSE(m_editor->GetAllInChildren<TreasurePartyEditMember>().Exists(
        [](const auto& slot) { return slot->IsSelect(); }));
    Do("tap Slot2\nseconds 1");
    EXPECT_EQ(slots(), (std::map<int, int>{{1, b}, {3, a}}));
}

// Only a character that is neither in the battle party nor away on another expedition can be chosen.
TEST_F(TreasurePartyEditTest, OnlyAFreeCharacterCanBeChosen) {
    ASSERT_TRUE(m_editor);
    const Handle<TreasurePartyEditMemberTarget> free = Choosable();
    ASSERT_TRUE(free);
    const int df = free->CharaID();
    for (const auto [role, choosable] :
         {std::pair{MemberRole::kFree, true}, {MemberRole::kInParty, false}, {MemberRole::kOnExpedition, false}}) {
        GameStateManager::Instance()->sParty->GetMember(df)->ROLE = MakeRef(MemberRole{.ROLETYPE = role});
        m_editor->Init(m_editor->Info(), nullptr);
        Do("seconds 1");
        const Handle<TreasurePartyEditMemberTarget> row =
            m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
                [df](const auto& candidate) { return candidate->CharaID() == df; });
        ASSERT_TRUE(row) << "role " << role;
        EXPECT_EQ(row->m_sButton->interactable, choosable) << "role " << role;
        EXPECT_EQ(row->m_goBattleMember->IsActive(), role == MemberRole::kInParty) << "role " << role;
        EXPECT_EQ(row->m_goOtherTreasure->IsActive(), role == MemberRole::kOnExpedition) << "role " << role;
    }
}

// A candidate's card shows its weapon and its limit breaks as the formation's cards do, and the rates are those of the
// formation from the moment the editor opens, before any edit has brought the server's.
TEST_F(TreasurePartyEditTest, ACandidateShowsItsWeaponAndBreaksAndTheRatesShowAtOnce) {
    ASSERT_TRUE(m_editor);
    const Ref<InventoryList> inventory = GameStateManager::Instance()->Inventory();
    const auto weaponOf = [&](int df) -> Ref<InventoryInfo> {
        const Ref<PartyMember> member = GameStateManager::Instance()->sParty->GetMember(df);
        return member && member->EQU && member->EQU->WR ? inventory->Find(member->EQU->WR, false) : nullptr;
    };
    const auto rows = m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>();
    const Handle<TreasurePartyEditMemberTarget> armed =
        rows.Find([&](const auto& row) { return row->CharaID() > 0 && weaponOf(row->CharaID()); });
    ASSERT_TRUE(armed) << "a companion carries a weapon";
    const int df = armed->CharaID();
    GameStateManager::Instance()->sParty->GetMember(df)->GRD = 2;
    const Ref<HuntInfo> info = m_editor->Info();
    info->HRT = {MakeRef(HuntRate{1, 3}), MakeRef(HuntRate{2, 1})};
    m_editor->Init(info, nullptr);
    Do("seconds 1");

    const Handle<TreasurePartyEditMemberTarget> row = m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
        [df](const auto& candidate) { return candidate->CharaID() == df; });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->LimitbreakSprites().Count(), 2);
    ASSERT_TRUE(row->m_sWeaponInfo->Object()->IsActive());
    const Ref<MasterItem> weapon = MasterData::Item->Load(weaponOf(df)->DF);
    EXPECT_EQ(row->m_sWeaponInfo->Object()->FindDescendant("Category")->Get<Sprite>()->sprite,
              UIDefine::GetCategoryIconName(weapon->GEN));
    EXPECT_FLOAT_EQ(m_editor->m_sScuccessRate->TargetValues()[0], 0.75f);
    EXPECT_EQ(m_editor->m_sScuccessRate->m_sSuccessPercent->text, "25");
    Screenshot::Save("treasure_party_edit_cards.png");
}

// A member of the battle party wears its mark below the level, clear of the face and of the level, and whole inside
// the list.
TEST_F(TreasurePartyEditTest, TheBattleMarkLiesBelowTheLevelAndInsideTheList) {
    ASSERT_TRUE(m_editor);
    const Handle<TreasurePartyEditMemberTarget> row = m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
        [](const auto& candidate) { return candidate->m_goBattleMember->IsActiveInHierarchy(); });
    ASSERT_TRUE(row) << "the new player's companions are in the battle party";
    EXPECT_FALSE(row->m_sButton->interactable);
    const Box mark = BoxOf(*row->m_goBattleMember->Get<UiRect>());
    const Box picture = BoxOf(*row->m_txCharaIcon);
    const Box level = BoxOf(*row->m_sLevel->Object()->Parent()->Get<UiRect>());
    EXPECT_LT(mark.max.y, picture.min.y + (picture.max.y - picture.min.y) / 4) << "over the face";
    EXPECT_FALSE(mark.Overlaps(BoxOf(*row->m_sLevel))) << "over the level";
    EXPECT_LT(mark.max.y, (level.min.y + level.max.y) / 2) << "over the level's plate";
    EXPECT_TRUE(BoxOf(*m_editor->Object()->FindDescendant("Roster")->Get<UiRect>()).Contains(mark)) << "cut off";
    Screenshot::Save("treasure_party_edit_marks.png");
}

// Once a candidate is in the formation, its card in the list wears a check and its slot a mark. Neither covers the
// card's weapon or its bonus marks, and the candidate's check stays whole inside the list.
TEST_F(TreasurePartyEditTest, TheFormationsMarksLeaveTheWeaponAndTheBonusInSight) {
    ASSERT_TRUE(m_editor);
    const Handle<TreasurePartyEditMemberTarget> row = Choosable();
    ASSERT_TRUE(row);
    const int df = row->CharaID();
    Tap(row->Object()->Path());
    Do("tap Slot1\nseconds 1");
    ASSERT_EQ(Form().Count(), 1);
    const auto clearOfTheCard = [](const TreasurePartyEditChara& card, const Box& mark, const char* what,
                                   bool onThePicture = true) {
        ASSERT_TRUE(card.m_sWeaponInfo->Object()->IsActiveInHierarchy()) << what << ": the companion carries a weapon";
        EXPECT_FALSE(mark.Overlaps(BoxOf(*card.m_sWeaponInfo->Object()->FindDescendant("Category")->Get<UiRect>())))
            << what << " over the weapon";
        for (const Handle<SceneObject>& bonus : card.m_agoBonus)
            EXPECT_FALSE(mark.Overlaps(BoxOf(*bonus->Get<UiRect>()))) << what << " over a bonus mark";
        const Box near = onThePicture ? BoxOf(*card.m_txCharaIcon) : BoxOf(*card.Get<UiRect>());
        EXPECT_TRUE(mark.Overlaps(near)) << what << " away from its card";
    };

    const Handle<TreasurePartyEditMemberTarget> listed =
        m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find(
            [df](const auto& candidate) { return candidate->CharaID() == df; });
    ASSERT_TRUE(listed);
    ASSERT_TRUE(listed->m_goSelectMember->IsActiveInHierarchy());
    const Box check = BoxOf(*listed->m_goSelectMember->Get<UiRect>());
    clearOfTheCard(*listed, check, "the check");
    EXPECT_TRUE(BoxOf(*m_editor->Object()->FindDescendant("Roster")->Get<UiRect>()).Contains(check)) << "cut off";

    const Handle<TreasurePartyEditMember> slot = m_editor->GetAllInChildren<TreasurePartyEditMember>().Find(
        [df](const auto& candidate) { return candidate->CharaID() == df; });
    ASSERT_TRUE(slot);
    ASSERT_TRUE(slot->m_goMemberMark->IsActiveInHierarchy());
    clearOfTheCard(*slot, BoxOf(*slot->m_goMemberMark->Get<UiRect>()), "the slot's mark");
    ASSERT_TRUE(slot->m_sRemoveButton->IsActiveInHierarchy());
    // The remove button stands over the card's corner, above the picture.
    clearOfTheCard(*slot, BoxOf(*slot->m_sRemoveButton->Get<UiRect>()), "the slot's remove button", false);
    Screenshot::Save("treasure_party_edit_in_form.png");
}

// A chosen candidate that a filter takes out of the list is chosen no more: a slot tapped then gets nobody.
TEST_F(TreasurePartyEditTest, ACandidateFilteredOutOfTheListIsChosenNoMore) {
    ASSERT_TRUE(m_editor);
    // The leader alone in the battle party leaves the companions free for the expedition.
    Do("tap 決定\nseconds 1\ngone 探索メンバー編成\nwait おすすめ編成");
    const Ref<FormationInfo> leader =
        GameStateManager::Instance()->sParty->FRM.Find([](const Ref<FormationInfo>& entry) { return entry->NO == 1; });
    ASSERT_TRUE(leader);
    std::optional<int> err;
    NetworkManager::PartyMemberChoose({MakeRef(FormationInfo{1, leader->DF, 1})},
                                      Unowned([&](Ref<ResponseDataCommon> res) { err = res->ERR; }));
    Game().WaitUntil([&] { return err.has_value(); }, "the reply");
    ASSERT_EQ(*err, 0);
    Do("tap 編成\nwait 探索メンバー編成\nseconds 1");
    m_editor = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePartyEdit>();
    ASSERT_TRUE(m_editor);
    const auto listed = [&] {
        List<int> shown;
        for (const Handle<TreasurePartyEditMemberTarget>& row :
             m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>())
            if (row->Object()->IsActiveInHierarchy() && row->CharaID() > 0) shown.Add(row->CharaID());
        return shown;
    };
    // The target's bonus goes to one character, 6.
    const Handle<TreasurePartyEditMemberTarget> row =
        m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Find([](const auto& candidate) {
            return candidate->Object()->IsActiveInHierarchy() && candidate->m_sButton->interactable &&
                   candidate->CharaID() > 0 && candidate->CharaID() != 6;
        });
    ASSERT_TRUE(row) << "a free candidate outside the bonus";
    Tap(row->Object()->Path());
    m_editor->OnFilterButton();
    Tap("ボーナス対象");
    Tap("Close");
    Do("seconds 1");
    ASSERT_EQ(listed(), List<int>{6});
    Do("tap Slot1\nseconds 1");
    EXPECT_TRUE(Form().empty());
}

// Each opening starts with nothing chosen: a candidate marked before the editor last closed is neither marked again
// nor placed by a tap on a slot.
TEST_F(TreasurePartyEditTest, AnOpeningForgetsTheCandidateMarkedBeforeItClosed) {
    ASSERT_TRUE(m_editor);
    const Handle<TreasurePartyEditMemberTarget> row = Choosable();
    ASSERT_TRUE(row);
    Tap(row->Object()->Path());
    ASSERT_TRUE(row->IsSelect());
    Do("tap 決定\nseconds 1\ngone 探索メンバー編成\nwait おすすめ編成\ntap 編成\nwait 探索メンバー編成\nseconds 1");
    ASSERT_EQ(Game_UI_Common::Instance()->Object()->Root()->GetInChildren<TreasurePartyEdit>(), m_editor);
    EXPECT_FALSE(m_editor->GetAllInChildren<TreasurePartyEditMemberTarget>().Exists(
        [](const auto& candidate) { return candidate->IsSelect(); }));
    Do("tap Slot1\nseconds 1");
    EXPECT_TRUE(Form().empty());
}

// A change that the server refuses is taken back: the slots show what the server holds.
TEST_F(TreasurePartyEditTest, ARefusedChangeIsTakenBack) {
    ASSERT_TRUE(m_editor);
    const List<Ref<FormationInfo>> before = Form();
    Refuse("com/hunt/member/Choose", "その編成にはできません");
    Tap(Choosable()->Object()->Path());
    // The member choice shows no dialog of its own: the server's message is the request layer's.
    Do("tap Slot2\nwait その編成にはできません\nseconds 1");
    EXPECT_EQ(Form().Count(), before.Count());
    EXPECT_FALSE(Form().Exists([](const auto& entry) { return entry->NO == 2; }));
    Do("tap OK\ngone その編成にはできません");
}

// A recommendation that finds nobody for the party says so.
TEST_F(TreasurePartyEditTest, AnEmptyRecommendationSaysSo) {
    ASSERT_TRUE(m_editor);
    const Ref<HuntInfo> nobody = MakeRef(*m_editor->Info());
    nobody->HFM = MakeRef(HuntForm{.FID = 1, .FRM = List<Ref<FormationInfo>>::Empty()});
    HuntRecommendResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef(HuntRecommend{nobody});
    Proxy().Spoil("hunt/Recommend", FaultProxy::Answer(MessagePack::Encode(reply)));
    const Handle<Button> recommend = m_editor->GetAllInChildren<Button>().Find(
        [](const auto& button) { return button->Object()->Name() == "Recommend"; });
    ASSERT_TRUE(recommend);
    Tap(recommend->Object()->Path());
    Do("wait 設定できるキャラクターがいませんでした\nseconds 1\ntap OK");
    EXPECT_TRUE(Form().empty());
}

// The editor closes behind a touch blocker and hands its record back once, when its motion has ended.
TEST_F(TreasurePartyEditTest, ClosingPlaysItsMotionBehindABlockerAndHandsTheRecordBackOnce) {
    ASSERT_TRUE(m_editor);
    int handed = 0;
    m_editor->Init(m_editor->Info(), {m_editor, [&handed](Ref<HuntInfo>) { ++handed; }});
    Do("seconds 1");
    ASSERT_TRUE(CanTap("決定"));
    m_editor->OnClose();
    m_editor->OnClose();
    EXPECT_TRUE(m_editor->Object()->IsActive()) << "still going out";
    EXPECT_EQ(handed, 0);
    EXPECT_FALSE(CanTap("決定")) << "the blocker takes the touches";
    Do("seconds 1");
    EXPECT_FALSE(m_editor->Object()->IsActive());
    EXPECT_EQ(handed, 1);
}

}  // namespace
