// The ferry village's inn against the sandbox: a stay heals the party in the room record and is paid once, a party
// that needs no rest pays nothing, and a refused stay heals nobody.
#include <gmock/gmock.h>

#include "engine/base/message_pack.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/messages/explore/village.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/party/inn/inn_manager.h"
#include "support/road_fixture.h"
#include "support/wealth.h"

namespace {

// Brings a test to the village with the inn on offer, and gives access to the party's records and
// to the end of a visit.
class InnRoad : public RoadTest {
protected:
    // From the hall up the lakeside's path to the village's picture.
    void EnterVillage() {
        Do("preference MapMulti 0\npreference CONTROLER 3");
        GoHome();
        // The closing wait makes sure that the inn's button is there, so a test can tap it at
        // once.
        Do("tap フィールドへ\nscene Field\nseconds 4\ntap 0,250\nseconds 5\ntap 0,250\nseconds 5\ntap 0,80\nseconds "
           "3\nwait 宿屋");
    }

    static List<Ref<MultiPlay_CharaMemberData>> Members() {
        // Stays empty when there is no data of one's own yet. Empty slots are skipped, so a
        // position in the result need not be the member's index in MemberList. The elements are
        // references: a test wounds the party through them.
        auto members = List<Ref<MultiPlay_CharaMemberData>>::Empty();
        if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
            for (const auto& [index, member] : own->MemberList)
                if (member) members.Add(member);
        return members;
    }

    void WaitForTheInnToEnd() {
        // Looks up the town and the inn anew at each check, and a missing one counts as a visit
        // that has not ended.
        Game().WaitUntil(
            [] {
                const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst();
                const Handle<INNManager> inn = town ? town->Inn() : nullptr;
                return inn && inn->IsEnd();
            },
            "the end of the visit");
    }
};

TEST_F(InnRoad, AStayHealsEveryMemberAndIsPaidOnce) {
    EnterVillage();
    List<Ref<MultiPlay_CharaMemberData>> members = Members();
    ASSERT_GT(members.Count(), 0);
    members[0]->SetHP(1);
    if (members.Count() > 1) members[1]->SetState(2, 3);  // poisoned
    // Taken before the stay, as the base for the price of 5 checked at the end.
    const int gems = GameStateManager::Instance()->Call();
    Do("tap 宿屋\nwait 泊まる\nwait HP、状態異常が回復します。5ジェムで休憩しますか？");
    Do("seconds 1\nshot inn_question.png\ntap 泊まる");
    // The wounded member's bar fills as the heal goes, never falling on the way.
    const List<Handle<INNCharaUI>> cards = SceneObject::FindAll<INNCharaUI>();
    // Without cards the lowest value below would stay at 1 and the loop would stop after a single
    // frame.
    EXPECT_GT(cards.Count(), 0);
    std::vector<float> bar;
    bool glowed = false;
    // Samples once a frame until the lowest bar is full, for 300 frames at most, so a heal that
    // never completes ends in a failed check and not in a hang.
    for (int frame = 0; frame < 10 * 30 && (bar.empty() || bar.back() < 1); ++frame) {
        Game().Step();
        // Following the lowest bar finds the wounded member without knowing which card is whose;
        // full bars do not affect it.
        float lowest = 1;
        for (const Handle<INNCharaUI>& card : cards) {
            lowest = std::min(lowest, card->m_scrHPSlider->Value());
            glowed = glowed || card->Object()->FindChild("Glow")->IsActive();
        }
        bar.push_back(lowest);
    }
    EXPECT_TRUE(glowed) << "the cards glow while they heal";
    // The first sample must be nearly empty, which proves that the sampling began before the heal
    // did.
    ASSERT_LT(bar.front(), 0.1f);
    EXPECT_EQ(bar.back(), 1);
    for (size_t i = 1; i < bar.size(); ++i) ASSERT_GE(bar[i], bar[i - 1]) << "the bar falls at frame " << i;
    // A rise from 0.05 straight to 1 would pass the checks above; a sample strictly between 0.4
    // and 0.95 shows that the bar really moves.
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float v) { return v > 0.4f && v < 0.95f; }))
        << "the bar jumps to full";
    Do("shot inn_rest.png");
    Do("wait HP、状態異常が回復しました 10");
    for (const Handle<INNCharaUI>& card : cards)
        EXPECT_FALSE(card->Object()->FindChild("Glow")->IsActive()) << "the glow goes with the heal";
    WaitForTheInnToEnd();
    // The members are fetched again, so the check reads the room record as it stands after the
    // visit.
    for (const Ref<MultiPlay_CharaMemberData>& member : Members()) {
        EXPECT_EQ(member->HP(), member->HPMax());
        EXPECT_FALSE(member->IsAnyState());
    }
    EXPECT_EQ(GameStateManager::Instance()->Call(), gems - 5);
    EXPECT_EQ(Requests("village/Heal"), 1);
    Do("wait 宿屋");
}

TEST_F(InnRoad, APartyThatNeedsNoRestPaysNothing) {
    EnterVillage();
    const int gems = GameStateManager::Instance()->Call();
    // Nobody was hurt after the arrival, so the inn turns the party away before any question of
    // price.
    Do("tap 宿屋\nwait 宿に泊まる必要がありません。宿屋から離れます。\ntap Close");
    WaitForTheInnToEnd();
    EXPECT_EQ(Requests("village/Heal"), 0);
    EXPECT_EQ(GameStateManager::Instance()->Call(), gems);
    Do("wait 宿屋");
}

TEST_F(InnRoad, ARefusedStayHealsNobody) {
    EnterVillage();
    Members()[0]->SetHP(1);
    // Set up before the tap that sends the request, which then meets the refusal.
    Refuse("village/Heal", "宿屋は満室です。");
    Do("tap 宿屋\nwait 泊まる\ntap 泊まる\nwait 宿屋は満室です。\ntap OK");
    WaitForTheInnToEnd();
    EXPECT_EQ(Members()[0]->HP(), 1);
    Do("wait 宿屋");
}

// A server that takes the request but books no stay (HEAL other than 1) heals nobody either, and says nothing of a
// rest.
TEST_F(InnRoad, AReplyThatBooksNoStayHealsNobody) {
    EnterVillage();
    Members()[0]->SetHP(1);
    VillageHealResponse full;
    full.ERR = 0;
    // ERR 0 marks the reply as a success, which leaves HEAL as the one sign that no stay was
    // booked.
    full.API = MakeRef(VillageHeal{.HEAL = 0});
    Proxy().Spoil("village/Heal", FaultProxy::Answer(MessagePack::Encode(full)));
    Do("tap 宿屋\nwait 泊まる\ntap 泊まる");
    WaitForTheInnToEnd();
    // Proves that the request did go out, so the HP below is unchanged because of the reply.
    EXPECT_EQ(Requests("village/Heal"), 1);
    EXPECT_EQ(Members()[0]->HP(), 1);
    Do("gone HP、状態異常が回復しました\nwait 宿屋");
}

// A member under an abnormal state needs a stay even at full HP, and holding exactly the price is enough. The amounts
// are written with separators, the question's line without.
TEST_F(InnRoad, APoisonedMemberAtFullHpNeedsAStayThatExactlyThePricePays) {
    EnterVillage();
    const Ref<MultiPlay_CharaMemberData> member = Members()[0];
    // Full HP has to be certain here, or a wound could be the reason for the stay in place of the
    // state.
    ASSERT_EQ(member->HP(), member->HPMax());
    member->SetState(2, 3);  // poisoned
    // Exactly the price in the question: a comparison that asked for more than 5 would turn the
    // party away.
    HoldWealth(EWealthKind::eCALL, 5);
    Do("tap 宿屋\nwait 泊まる\nwait HP、状態異常が回復します。5ジェムで休憩しますか？");
    Do("tap 泊まる\nwait HP、状態異常が回復しました 10");
    WaitForTheInnToEnd();
    EXPECT_FALSE(Members()[0]->IsAnyState());
    EXPECT_EQ(Requests("village/Heal"), 1);
}

TEST_F(InnRoad, ThePriceAndTheGemsHeldAreWrittenWithSeparatorsAndAShortPurseIsTurnedAway) {
    EnterVillage();
    Members()[0]->SetHP(1);
    const Handle<INNManager> inn = Game_TownMap_Manager::GetInst()->Inn();
    HoldWealth(EWealthKind::eCALL, 12345);
    // Starts a visit directly with a price of its own, since 5 is too small to need a separator.
    inn->Init(1200);
    Do("wait HP、状態異常が回復します。1200ジェムで休憩しますか？");
    // Turns the label's kind into its index in the popup's array and copies the text.
    const auto label = [&](INNPopup::eLabel kind) {
        return std::string(inn->m_scrPopup->m_scrLabelAry[static_cast<int>(kind)]->text);
    };
    EXPECT_EQ(label(INNPopup::eLabel::CallUse), "1,200");
    EXPECT_EQ(label(INNPopup::eLabel::CallHave), "12,345");
    Do("tap やめる");
    WaitForTheInnToEnd();

    // One gem short of the price. The same manager serves the second visit, so the first has to be
    // over by now.
    HoldWealth(EWealthKind::eCALL, 1199);
    inn->Init(1200);
    Do("wait 宿屋で回復するには1200ジェム必要です。ジェムが不足しているため、宿屋を利用できません。\ntap Close");
    WaitForTheInnToEnd();
    // Covers both visits: neither declining nor falling short sends a request.
    EXPECT_EQ(Requests("village/Heal"), 0);
    EXPECT_EQ(Members()[0]->HP(), 1);
}

}  // namespace
