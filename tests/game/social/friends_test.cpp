// The friend list store, the rows' texts and the friends screen against a real sandbox, with its residents.
#include <gmock/gmock.h>

#include "engine/device/clipboard.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/equipment/equipment_model.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/social/friend_list_item.h"
#include "game/social/friend_list_manager.h"
#include "game/ui/dialog_common.h"
#include "sandbox/rooms/room_server.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/login_ticket.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

// Makes a new object on each call, named after its id (3 gives "P3"), so two rows with the same
// uid are the same user but separate objects. By default it is a stranger who is not blocked.
Ref<FriendData> Row(int64_t uid, EFriendState frd = EFriendState::eSTRANGER, int ign = 0) {
    return MakeRef(FriendData{.UID = uid, .NA = fmt::format("P{}", uid), .FRD = frd, .IGN = ign});
}

// Keeps the order and any repeats, so an ElementsAre on the result checks the order and the
// absence of duplicates as well as the members.
std::vector<int64_t> Ids(const List<Ref<FriendData>>& rows) {
    std::vector<int64_t> ids;
    for (const Ref<FriendData>& row : rows) ids.push_back(row->UID);
    return ids;
}

// Users 1 and 2 each stand in two lists, with a separate object in each. The merge must take the
// one it meets first and skip the other.
TEST(FriendListStore, MergesEachUserOnceInListOrderAndRebuildsByRelation) {
    const Ref<FriendData> friendAlsoRecent = Row(1, EFriendState::eFRIEND);
    const Ref<FriendData> blockedRequester = Row(2, EFriendState::eRECEIVED, 1);
    FriendList list{.FRND = {friendAlsoRecent},
                    .APLD = {blockedRequester},
                    .IGNR = {Row(2, EFriendState::eRECEIVED, 1)},
                    .RCNT = {Row(1, EFriendState::eFRIEND), Row(3)}};
    // The lists are walked with friends and received requests ahead of blocked and recent players.
    // User 1 therefore comes from FRND and not from RCNT, and user 2 from APLD and not from IGNR.
    const List<Ref<FriendData>> all = list.GetAll();
    EXPECT_THAT(Ids(all), ElementsAre(1, 2, 3));
    EXPECT_EQ(all[0], friendAlsoRecent);
    EXPECT_EQ(all[1], blockedRequester);
    // The stranger state reads the recent list whatever a row's own relation says, so user 1, a
    // friend, is among the answers.
    EXPECT_THAT(Ids(list.Get(EFriendState::eSTRANGER)), ElementsAre(1, 3));

    // The rows tell Init their own lists: FRD picks friends or requests, and IGN adds the blocked
    // list, so user 2 lands in both APLD and IGNR. Who was played with cannot be read from a row,
    // so those ids come as the second argument.
    list.Init(all, {1, 3});
    // After the rebuild both lists hold the very same object, so a change made through one of them
    // is seen in the other.
    EXPECT_EQ(list.RCNT[0], friendAlsoRecent);
    EXPECT_EQ(list.FRND[0], friendAlsoRecent);
    EXPECT_THAT(Ids(list.APLD), ElementsAre(2));
    EXPECT_THAT(Ids(list.IGNR), ElementsAre(2));
    EXPECT_THAT(Ids(list.APLI), ElementsAre());
}

// User 4 is put into IGNR twice to check that a repeat within one list is dropped too, not only
// one between two lists.
TEST(FriendListStore, EachRelationReadsItsOwnListEachUserOnce) {
    const FriendList list{
        .FRND = {Row(1)}, .APLI = {Row(2)}, .APLD = {Row(3)}, .IGNR = {Row(4), Row(4)}, .RCNT = {Row(5)}};
    // Each list holds a different id, so an answer taken from the wrong list shows up at once: 5
    // stands for RCNT, 1 for FRND, 2 for APLI, 3 for APLD and 4 for IGNR.
    const std::pair<EFriendState, int64_t> cases[] = {{EFriendState::eSTRANGER, 5},
                                                      {EFriendState::eFRIEND, 1},
                                                      {EFriendState::eREQUESTED, 2},
                                                      {EFriendState::eRECEIVED, 3},
                                                      {EFriendState::eMUTE, 4}};
    for (const auto& [state, id] : cases) EXPECT_THAT(Ids(list.Get(state)), ElementsAre(id)) << static_cast<int>(state);
}

TEST(FriendListStore, AnswersEmptyForMissingListsAndDropsWhatNoLongerRelates) {
    FriendList list;
    EXPECT_TRUE(list.Get(EFriendState::eMUTE).empty());
    EXPECT_TRUE(list.GetAll().empty());

    list.FRND = {Row(5, EFriendState::eFRIEND)};
    FriendDetail removed;
    removed.UID = 5;
    removed.FRD = EFriendState::eSTRANGER;
    // The detail says stranger and carries no block, so user 5 has no list left to stand in and
    // leaves FRND.
    list.Update(removed, {});
    EXPECT_TRUE(list.GetAll().empty());

    FriendDetail stranger;
    stranger.UID = 6;
    stranger.NA = "ミラ";
    // A user the store has never held is not added while there is neither a relation nor a block
    // to file the row under.
    list.Update(stranger, {});
    EXPECT_TRUE(list.GetAll().empty());
    stranger.IGN = 1;
    // The block alone is reason enough to add the same stranger. The new row takes its name from
    // the detail, as there was no earlier row to take it from.
    list.Update(stranger, {});
    ASSERT_EQ(list.IGNR.Count(), 1);
    EXPECT_EQ(list.IGNR[0]->NA, "ミラ");

    // A friend blocked from the profile stays a friend and is blocked as well.
    list.FRND = {Row(7, EFriendState::eFRIEND)};
    FriendDetail blocked;
    blocked.UID = 7;
    blocked.FRD = EFriendState::eFRIEND;
    blocked.IGN = 1;
    list.Update(blocked, {});
    EXPECT_THAT(Ids(list.FRND), ElementsAre(7));
    // The newly blocked user 7 goes in front of user 6, who was blocked before.
    EXPECT_THAT(Ids(list.IGNR), ElementsAre(7, 6));
}

// The times lie on both sides of each change of unit, and parts of a unit are dropped: 3599
// seconds are 59 whole minutes, 3600 are one hour, and 86399 are 23 hours.
TEST(FriendRowTime, CountsWholeUnitsAndTheOnlineThreshold) {
    const DateTime now(2024, 4, 1, 12, 0, 0);
    // Goes through text because the row receives its times as strings, so the parsing is tested
    // along with the counting.
    const auto ago = [&](int seconds) { return now.AddSeconds(-seconds).ToString(); };
    EXPECT_EQ(FriendListItem::RelativeTime("", now), "不明");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(59), now), "さっき");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(60), now), "1分前");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(3599), now), "59分前");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(3600), now), "1時間前");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(86399), now), "23時間前");
    EXPECT_EQ(FriendListItem::RelativeTime(ago(86400), now), "1日前");
    // A negative age lies ahead of now, here by five minutes, as when two clocks disagree. It
    // reads as just now and not as a negative count.
    EXPECT_EQ(FriendListItem::RelativeTime(ago(-300), now), "さっき");
    // Text that is no date gives the default DateTime instead of failing; the sort by login relies
    // on this for a row with an unreadable time.
    EXPECT_EQ(FriendListItem::ParseTime("いつか"), DateTime());
}

// A row shows the player online for five minutes after the last activity, and with the room only when that room is
// one of several players.
class FriendRowLook : public GameUiTest {};

TEST_F(FriendRowLook, OnlineForFiveMinutesAndInARoomOnlyWithOthers) {
    // The rows measure activity against the server's time, so it is fixed here and the results do
    // not depend on the clock of the machine.
    GameStateManager::Instance()->SetServerTime("2024-04-01 12:00:00");
    const Handle<FriendListItem> row = Spawn("use: UI/UI_Friend/FriendRow")->Get<FriendListItem>();
    // 11:55:00 is exactly 300 seconds before the set time and still counts as online; 11:54:59 is
    // 301 and does not, which hides the room as well. A room ending in _S, or no room, leaves the
    // player online without showing one.
    const struct {
        const char* activity;
        const char* room;
        bool online, inRoom;
    } cases[] = {
        {"2024-04-01 11:55:00", "1_2_3_M", true, true},
        {"2024-04-01 11:54:59", "1_2_3_M", false, false},
        {"2024-04-01 11:59:00", "1_2_3_S", true, false},
        {"2024-04-01 11:59:00", "", true, false},
    };
    // One row takes all the cases in turn, as a recycled row of the list does, so each Init must
    // also undo what the case before it switched on.
    for (const auto& c : cases) {
        row->Init(MakeRef(FriendData{.UID = 9, .NA = "ミラ", .LAP = c.room, .LAD = c.activity, .LLD = c.activity}));
        EXPECT_EQ(row->Object()->FindChild("Online")->IsActive(), c.online) << c.activity << " " << c.room;
        EXPECT_EQ(row->Object()->FindChild("Room")->IsActive(), c.inRoom) << c.activity << " " << c.room;
        // The last login and the room take turns: exactly one of the two is shown in each case.
        EXPECT_EQ(row->Object()->FindChild("LastLogin")->IsActive(), !c.inRoom) << c.activity << " " << c.room;
    }
    EXPECT_TRUE(std::string(row->Object()->FindChild("LastLogin")->Get<Label>()->text).starts_with("最終ログイン:"));

    // The way to a friend's room stands with the room, and takes a tap only into an area the player has opened.
    GameStateManager::Instance()->sUnlockAreaList = {MakeRef(UnlockAreaInfo{.DF = 4})};
    // Looks the button up anew at each use, so that every check reads it as the latest Init left
    // it.
    const auto join = [&] { return row->Object()->FindChild("Room/Join")->Get<Button>(); };
    // Area 4 is in the unlocked list set above and area 5 is not. The button is visible for both,
    // and the difference lies in whether it takes the tap.
    for (const int area : {4, 5}) {
        row->Init(MakeRef(FriendData{.UID = 9, .LAP = "1_2_3_M", .LAA = area, .LAD = "2024-04-01 11:59:00"}));
        EXPECT_TRUE(join()->Object()->IsActiveInHierarchy()) << area;
        EXPECT_EQ(join()->AcceptsClicks(), area == 4) << area;
    }
    // A recycled row of a player in no room keeps no way to the last one's.
    row->Init(MakeRef(FriendData{.UID = 9, .LAP = "1_2_3_M", .LAA = 4, .LAD = "2024-04-01 11:59:00"}));
    // The area stays the opened one, so the empty room is the reason the button must be switched
    // off.
    row->Init(MakeRef(FriendData{.UID = 8, .LAP = "", .LAA = 4, .LAD = "2024-04-01 11:59:00"}));
    EXPECT_FALSE(join()->interactable);
    // Where it stands it covers neither the level nor a comment.
    for (const char* neighbour : {"Level", "Comment", "Name", "Detail", "Room/Area", "Room/Access"})
        EXPECT_FALSE(BoxOf(*join()->Object()->Get<UiRect>())
                         .Overlaps(BoxOf(*row->Object()->FindChild(neighbour)->Get<UiRect>())))
            << neighbour;
    // In the field it is shown but takes no tap, even into an opened area.
    SceneObject::Create("Field")->Add<Game_Manager>();
    // The same data gave a button that took taps in the loop above. What differs now is that a
    // Game_Manager exists, and the row is initialised again after it was created.
    row->Init(MakeRef(FriendData{.UID = 9, .LAP = "1_2_3_M", .LAA = 4, .LAD = "2024-04-01 11:59:00"}));
    EXPECT_TRUE(join()->Object()->IsActiveInHierarchy());
    EXPECT_FALSE(join()->AcceptsClicks());
}

// Both orders are ascending, and equal values fall back to the smaller id: 2 comes before 3, who
// share a login time and a level. User 4's unreadable login counts as the earliest time.
TEST(FriendSort, OrdersByTimeLevelAndThenId) {
    const auto at = [](int64_t uid, const char* login, int level) {
        return MakeRef(FriendData{.UID = uid, .LAD = login, .LLD = login, .LV = level});
    };
    List<Ref<FriendData>> rows{at(3, "2024-04-01 10:00:00", 5), at(1, "2024-04-01 11:00:00", 9),
                               at(2, "2024-04-01 10:00:00", 5), at(4, "junk", 1)};
    rows.Sort(FriendListManager::CompareLogin);
    EXPECT_THAT(Ids(rows), ElementsAre(4, 2, 3, 1));
    rows.Sort(FriendListManager::CompareLevel);
    EXPECT_THAT(Ids(rows), ElementsAre(4, 2, 3, 1));
    // The relation's name is part of the key, which gives each tab a preference of its own. The
    // suffix tells the sort kind from the order.
    EXPECT_EQ(FriendListManager::SortKey(EFriendState::eRECEIVED, "SORT"), "SORT_FRIENDeRECEIVEDSORT");
}

// Drives the real screen with taps. Open fetches the list from the sandbox and hands it to the one
// screen object the fixture keeps, so a test can close with Back and open again to see what the
// server has recorded.
class FriendsScreen : public SandboxHomeTest {
protected:
    // The greeter's request is already waiting when a new player first opens the screen. The other
    // resident has no relation to the player until a test searches for the id.
    static constexpr int64_t kGreeter = 1'000'001;
    static constexpr int64_t kResident = 1'000'002;

    // The reply arrives while the game steps, so the wait for the title is what makes sure Init
    // has run. Calling it again replaces the lists on the same screen with fresh ones from the
    // server.
    void Open() {
        NetworkManager::FriendList(Unowned([this](Ref<FriendInfoResponse> res) {
            m_screen->Init(res->API, Unowned([this](List<Ref<FriendData>> rows) { m_closedWith = rows; }));
        }));
        Wait("フレンド");
        StepSeconds(1);
    }

    // The part before the first slash is looked up in the whole scene and the rest as a path below
    // it: "MyID/Value" finds MyID, then its child Value. A path needs a slash, as without one the
    // object would be searched for a child of its own name.
    static std::string TextOf(std::string_view path) {
        return SceneObject::Find(path.substr(0, path.find('/')))
            ->FindChild(path.substr(path.find('/') + 1))
            ->Get<Label>()
            ->text;
    }
    std::string Count() const {
        return m_screen->Object()->FindDescendant("Count")->FindChild("Value")->Get<Label>()->text;
    }
    // The rows as the chosen tab displays them, in that order. This can differ from the store,
    // since a row whose relation has changed stays in view until the tab is changed.
    std::vector<int64_t> Shown() const { return Ids(m_screen->DispFriends()); }

    Handle<FriendListManager> m_screen = Resources::Instantiate<FriendListManager>("UI/UI_Friend/UI_FriendList_Root");
    // Empty until the screen's closing callback runs, which tells a screen that was never closed
    // from one closed with an empty list.
    std::optional<List<Ref<FriendData>>> m_closedWith;
};

TEST_F(FriendsScreen, OpensOnAWaitingRequestAndAcceptingItMakesAFriendAtOnce) {
    Open();
    EXPECT_EQ(m_screen->TabKind(), EFriendState::eRECEIVED);
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_TRUE(IsShown("すべて承認"));
    EXPECT_TRUE(IsShown("Received/Badge"));
    // The figure counts friends even on this tab, so the one waiting request leaves it at zero.
    EXPECT_EQ(Count(), "0/50");
    // Without a mute to lift beside it, the accept menu keeps to the line of the row's buttons.
    EXPECT_EQ(m_screen->Object()->FindDescendant("00")->FindChild("AcceptMenu")->LocalPosition().y, 0);
    EXPECT_FALSE(IsShown("00/FriendMark")) << "a waiting request is not yet a friend";

    // A refused answer leaves the request waiting.
    m_proxy.Spoil("com/friend/Accept", FaultProxy::Refusal("混み合っています。"));
    // The refusal prepared above answers this one request; the same tap further down reaches the
    // server and succeeds.
    Tap("00/AcceptMenu/Agree");
    Wait("混み合っています。");
    Tap("OK");
    EXPECT_TRUE(IsShown("00/AcceptMenu"));
    EXPECT_FALSE(IsShown("00/FriendMark"));
    EXPECT_EQ(Count(), "0/50");

    Tap("00/AcceptMenu/Agree");
    Wait("フレンドになりました。");
    Tap("OK");
    // The row stays where it was, with the menus of a friend, until the tab changes.
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_TRUE(IsShown("00/FriendMenu/Goodbye"));
    EXPECT_TRUE(IsShown("00/FriendMark"));
    EXPECT_FALSE(IsShown("すべて承認"));
    EXPECT_FALSE(IsShown("Received/Badge"));
    EXPECT_EQ(Count(), "1/50");
    // The shared store has already dropped the request, although its row is still on display in
    // this tab.
    EXPECT_THAT(Ids(State().sFriend->APLD), ElementsAre());
    // A profile looked at and closed without a change leaves it there too.
    Tap("00/Detail");
    Wait("プロフィール");
    Tap("UI_PlayerDetails_Root/Frame/Close");
    Gone("プロフィール");
    StepSeconds(1);
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_TRUE(IsShown("00/FriendMenu/Goodbye"));

    // Choosing a tab builds its rows from the store, and here the new friend is found in the
    // friends' list.
    Tap("Tabs/Friends");
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    Tap("Back");
    StepSeconds(1);
    // Asserted and not just expected, because the next line dereferences the value.
    ASSERT_TRUE(m_closedWith);
    EXPECT_THAT(Ids(*m_closedWith), ElementsAre(kGreeter));

    // The server agrees, and the screen closed with Back shows again on the next opening.
    Open();
    // With no request waiting any more, the screen opens on the friends' tab instead of the
    // received one.
    EXPECT_EQ(m_screen->TabKind(), EFriendState::eFRIEND);
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_TRUE(m_screen->Object()->IsActiveInHierarchy());
    EXPECT_TRUE(IsShown("00/FriendMark"));
}

// Accepting all the waiting requests at once makes each a friend, and the server agrees.
TEST_F(FriendsScreen, AcceptingAllMakesEveryWaitingRequestAFriend) {
    Open();
    ASSERT_THAT(Shown(), ElementsAre(kGreeter));
    Tap("すべて承認");
    Wait("フレンドになりました。");
    Tap("OK");
    EXPECT_TRUE(IsShown("00/FriendMenu/Goodbye"));
    // One request was waiting, so accepting all of them takes the count from 0/50 to 1/50.
    EXPECT_EQ(Count(), "1/50");
    Tap("Back");
    StepSeconds(1);
    Open();
    // The tab it opens on is part of the proof: a request still waiting on the server would have
    // brought up the received tab.
    EXPECT_EQ(m_screen->TabKind(), EFriendState::eFRIEND);
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
}

TEST_F(FriendsScreen, FindsAResidentByIdWhoAcceptsTheRequestByTheNextLook) {
    Open();
    Tap("SearchButton");
    Wait("あなたのID");
    EXPECT_EQ(TextOf("MyID/Value"), std::to_string(State().iUserID));
    Tap("Copy");
    EXPECT_EQ(Clipboard::GetText(), std::to_string(State().iUserID));
    // The button takes no tap while the id field is empty.
    EXPECT_FALSE(CanTap("Decide"));
    // The field is tapped before typing so that it has the focus when the characters arrive.
    Tap("Target");
    Type(std::to_string(kResident));
    Tap("Decide");
    Wait("ヴァルター");
    EXPECT_EQ(TextOf("Result/Row/Comment"), "のんびり錬金しています。");
    Tap("Result/Row/RequestMenu/Request");
    Wait("フレンド申請を送りました。");
    Tap("OK");
    Gone("あなたのID");
    Tap("Tabs/Sent");
    EXPECT_THAT(Shown(), ElementsAre(kResident));
    EXPECT_TRUE(IsShown("00/RequestCancelMenu"));

    Tap("Back");
    StepSeconds(1);
    // The sandbox's resident accepts between the two looks, and the new list fetched here brings
    // the answer. The greeter's request is still open and decides the first tab, so the friends'
    // tab has to be chosen by hand.
    Open();
    Tap("Tabs/Friends");
    EXPECT_THAT(Shown(), ElementsAre(kResident));
}

// A sent request is withdrawn from the profile with "申請解除", which leaves a stranger who can be asked again.
TEST_F(FriendsScreen, ARequestWithdrawnFromTheProfileLeavesAStranger) {
    Open();
    Tap("SearchButton");
    Tap("Target");
    Type(std::to_string(kResident));
    Tap("Decide");
    Tap("Result/Row/RequestMenu/Request");
    Wait("フレンド申請を送りました。");
    Tap("OK");
    Gone("あなたのID");
    Tap("Tabs/Sent");
    Tap("00/Detail");
    Wait("プロフィール");
    // The same button reads "解除" on the profile of a friend; the longer caption belongs to a
    // request that is still unanswered.
    EXPECT_EQ(TextOf("Others/RequestCancel/Caption"), "申請解除");
    EXPECT_FALSE(IsShown("Others/Request"));

    Tap("Others/RequestCancel");
    Wait("フレンド申請を解除しました。");
    Tap("OK");
    // The two buttons change places at once, without closing the profile, so the player can ask
    // again from here.
    EXPECT_TRUE(IsShown("Others/Request"));
    EXPECT_FALSE(IsShown("Others/RequestCancel"));
    Tap("UI_PlayerDetails_Root/Frame/Close");
    Gone("プロフィール");
    StepSeconds(1);
    // Closing the profile carries the change to the list behind it, and the sent tab loses its row
    // without being chosen again.
    EXPECT_THAT(Shown(), ElementsAre());
}

TEST_F(FriendsScreen, BlockingEndsARelationAndTheBlockedTabCountsAgainstTheFriendLimit) {
    // A player in the room, whose name over the head and on the bars follows the block.
    [[maybe_unused]] const Handle<PhotonView_MultiPlay> room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    const auto mate = MakeRef<MultiPlay_CharaData>(2, 0);
    // The list of players is static, so the code that reacts to a block finds this one without
    // being handed it.
    SyncData_MultiPlay::m_charaList[2] = mate;
    Open();
    // The greeter's request is turned down first, which clears the badge and leaves the searched
    // resident as the one relation in play.
    Tap("00/AcceptMenu/Reject");
    Wait("フレンド申請を拒否しました。");
    Tap("OK");
    EXPECT_FALSE(IsShown("Received/Badge"));

    Tap("SearchButton");
    Tap("Target");
    Type(std::to_string(kResident));
    Tap("Decide");
    Wait("ヴァルター");
    // Cleared just before the block, so that finding it set afterwards can be put down to the
    // block itself.
    mate->IsUpdateInfoUI = false;
    Tap("Result/Row/RequestMenu/Block");
    Wait("ブロックリストに追加しました。");
    Tap("OK");
    EXPECT_TRUE(mate->IsUpdateInfoUI) << "the room's names are drawn again";
    Tap("Tabs/Blocked");
    EXPECT_THAT(Shown(), ElementsAre(kResident));
    EXPECT_EQ(TextOf("Count/Caption"), "ブロック中");
    EXPECT_EQ(Count(), "1/50");
    EXPECT_FALSE(IsShown("00/RequestMenu"));

    // A refused request keeps the row as it was.
    m_proxy.Spoil("com/friend/ignore/Delete", FaultProxy::Refusal("混み合っています。"));
    Tap("00/MuteCancelMenu/BlockCancel");
    Wait("混み合っています。");
    Tap("OK");
    // The block's mark on the row changes after the server has agreed, not when the button is
    // pressed, so a refusal needs nothing undone.
    EXPECT_EQ(m_screen->DispFriends()[0]->IGN, 1);

    // Taken back, the block leaves a stranger who can be asked again, and nobody blocked.
    mate->IsUpdateInfoUI = false;
    Tap("00/MuteCancelMenu/BlockCancel");
    Wait("ブロックリストから削除しました。");
    Tap("OK");
    EXPECT_TRUE(mate->IsUpdateInfoUI) << "the room's names are drawn again";
    // The count and the store follow at once, while the row stays on the blocked tab with the menu
    // of a stranger.
    EXPECT_EQ(Count(), "0/50");
    EXPECT_FALSE(IsShown("00/MuteCancelMenu"));
    EXPECT_TRUE(IsShown("00/RequestMenu"));
    EXPECT_THAT(Ids(State().sFriend->IGNR), ElementsAre());
}

TEST_F(FriendsScreen, BlockingFromTheProfileReportsItAndMovesTheRowOnClose) {
    Open();
    Tap("00/AcceptMenu/Agree");
    Wait("フレンドになりました。");
    Tap("OK");
    Tap("Tabs/Friends");
    Tap("00/Detail");
    Wait("プロフィール");
    EXPECT_TRUE(IsShown("Player/FriendMark"));
    // For a friend the button ends the friendship, hence the short caption; the player's id is not
    // shown on this profile.
    EXPECT_EQ(TextOf("RequestCancel/Caption"), "解除");
    EXPECT_FALSE(IsShown("Player/ID"));

    Tap("Mute/Switch");
    Wait("ブロックリストに追加しました。");
    Tap("OK");
    // While the block stands the profile offers neither a new request nor the end of a friendship,
    // and the friend's mark is gone.
    EXPECT_FALSE(IsShown("Others/Request"));
    EXPECT_FALSE(IsShown("Others/RequestCancel"));
    EXPECT_FALSE(IsShown("Player/FriendMark"));
    Tap("Mute/Switch");
    Wait("ブロックリストから削除しました。");
    Tap("OK");
    // Lifting the block does not bring the friendship back: the player is a stranger and can be
    // asked anew.
    EXPECT_TRUE(IsShown("Others/Request"));
    // Blocked once more, so that the profile closes with a change for the list to take over.
    Tap("Mute/Switch");
    Wait("ブロックリストに追加しました。");
    Tap("OK");

    Tap("UI_PlayerDetails_Root/Frame/Close");
    Gone("プロフィール");
    StepSeconds(1);
    // The row leaves the friends' tab on closing because the profile reports a change; a profile
    // closed without one leaves the rows as they were.
    EXPECT_THAT(Shown(), ElementsAre());
    Tap("Tabs/Blocked");
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_THAT(Ids(State().sFriend->IGNR), ElementsAre(kGreeter));
    // The store's own Update can keep a user both as friend and as blocked. Here the friendship is
    // over, so the greeter is found in the blocked list alone.
    EXPECT_THAT(Ids(State().sFriend->FRND), ElementsAre());
}

// A resident's leader stands with its face to the viewer: the middle of its head shows the face, not the hair
// that lies behind it.
TEST_F(FriendsScreen, TheProfileShowsTheLeadersFaceInFrontOfItsHair) {
    Open();
    Tap("00/AcceptMenu/Agree");
    Wait("フレンドになりました。");
    Tap("OK");
    Tap("Tabs/Friends");
    Tap("00/Detail");
    Wait("プロフィール");
    const Handle<EquipmentModel> stand = SceneObject::Find("UI_PlayerDetails_Root")->GetInChildren<EquipmentModel>();
    ASSERT_TRUE(stand);
    // The character loads over several frames and may not exist at first, so both its presence and
    // its loaded state are waited for.
    ASSERT_TRUE(StepUntil([&] { return stand->Chara() && stand->Chara()->IsLoaded(); }));
    StepSeconds(1);

    Handle<Renderer> hair;
    // The hair's renderer is picked by its object's name, since its bounds serve below as the box
    // of the head.
    for (const Handle<Renderer>& renderer : stand->Object()->GetAllInChildren<Renderer>())
        if (renderer->Object()->Name() == "Hair") hair = renderer;
    ASSERT_TRUE(hair);
    const Bitmap shot = Screenshot::Take();
    // The stand is drawn by the camera of its own layer, so the points must be projected with that
    // camera to fall on the right pixels.
    const Handle<Camera> camera = Camera::ForLayer(stand->Object()->Layer());
    const Bounds head = hair->WorldBounds();
    // Takes fractions of the head's box, from left to right and from bottom to top; the zero keeps
    // the depth at the box's minimum. Screen heights count upwards and bitmap rows downwards, so
    // the row is flipped: in a picture 640 high, a screen height of 100 is row 539.
    const auto pixel = [&](float across, float up) {
        const Vec3 at = head.min + (head.max - head.min) * Vec3(across, up, 0);
        const Vec3 screen = camera->WorldToScreen(at);
        return shot.At(static_cast<int>(screen.x), shot.height - 1 - static_cast<int>(screen.y));
    };
    // The crown is hair; the middle of the face, a little below the head's middle, is not.
    const Pixel crown = pixel(0.5f, 0.95f), face = pixel(0.5f, 0.35f);
    // Adds up the differences of the three channels. Colours of 90, 60, 40 and 230, 190, 170
    // differ by 140 + 130 + 130 = 400, far above the 60 asked for, while two spots of the same
    // hair should stay close together.
    const int difference = std::abs(crown.r - face.r) + std::abs(crown.g - face.g) + std::abs(crown.b - face.b);
    Screenshot::Save("profile_face.png");
    EXPECT_GT(difference, 60) << "crown " << int(crown.r) << "," << int(crown.g) << "," << int(crown.b) << " face "
                              << int(face.r) << "," << int(face.g) << "," << int(face.b);
}

TEST_F(FriendsScreen, EachTabKeepsItsOwnSortInThePreferences) {
    Open();
    Tap("SearchButton");
    Tap("Target");
    Type(std::to_string(kResident));
    Tap("Decide");
    Wait("ヴァルター");
    Tap("Result/Row/RequestMenu/Request");
    Wait("フレンド申請を送りました。");
    Tap("OK");
    Tap("Back");
    StepSeconds(1);
    // Reopened to fetch the resident's acceptance; with the greeter accepted next, the friends'
    // tab has two rows whose order can be compared.
    Open();
    Tap("00/AcceptMenu/Agree");
    Wait("フレンドになりました。");
    Tap("OK");
    Tap("Tabs/Friends");
    // By the latest activity first: リリア was here 2 minutes ago, ヴァルター 45.
    EXPECT_THAT(Shown(), ElementsAre(kGreeter, kResident));

    Tap("Sort");
    Tap("レベル順");
    Tap("決定");
    // The caption belongs to the sort dialog, so its disappearance shows that the dialog has
    // closed.
    Gone("昇順↑");
    // The order turns round, as the resident has the higher level and the order is descending.
    EXPECT_THAT(Shown(), ElementsAre(kResident, kGreeter));
    EXPECT_EQ(TextOf("Sort/Caption"), "レベル順");
    EXPECT_EQ(Preferences::GetInt("SORT_FRIENDeFRIENDSORT"), static_cast<int>(ESortKind::eLEVEL));
    EXPECT_EQ(Preferences::GetInt("SORT_FRIENDeFRIENDORDER"), static_cast<int>(EOrder::eDESC));
    Tap("Tabs/Received");
    // Looking at a tab writes nothing; its key appears when a sort is chosen there.
    EXPECT_FALSE(Preferences::HasKey("SORT_FRIENDeRECEIVEDSORT"));
}

// Someone played with stays on the recent tab when the request from them is turned down; the accept-all controls
// belong to the tab of received requests alone.
TEST_F(FriendsScreen, ARejectedPlayerPlayedWithStaysAmongTheRecentOnes) {
    // Does not use Open, because the reply has to be changed before the screen sees it.
    NetworkManager::FriendList(Unowned([this](Ref<FriendInfoResponse> res) {
        // Guards the index below. A failure here leaves just this callback, so the screen would
        // not be opened and the wait after it would fail too.
        ASSERT_EQ(res->API->APLD.Count(), 1);
        // The recent list gets the same object as the request, which makes the greeter someone
        // played with who is also asking.
        res->API->RCNT = {res->API->APLD[0]};
        m_screen->Init(res->API, nullptr);
    }));
    Wait("フレンド");
    StepSeconds(1);
    ASSERT_EQ(m_screen->TabKind(), EFriendState::eRECEIVED);
    Tap("Tabs/Friends");
    EXPECT_FALSE(IsShown("すべて承認")) << "with a request waiting, on the friends' tab";
    Tap("Tabs/Received");
    EXPECT_TRUE(IsShown("すべて承認"));

    Tap("00/AcceptMenu/Reject");
    Wait("フレンド申請を拒否しました。");
    Tap("OK");
    Tap("Tabs/Recent");
    // Turning down the request takes away one of the two reasons for the row, and the recent list
    // still holds it.
    EXPECT_THAT(Shown(), ElementsAre(kGreeter));
    EXPECT_EQ(TextOf("Count/Caption"), "遊んだ人");
    EXPECT_EQ(Count(), "1/50") << "those played with, over the friend limit";
}

TEST_F(FriendsScreen, SearchTakesNineDigitsAndAnUnknownIdShowsNoRow) {
    Open();
    Tap("SearchButton");
    StepSeconds(1);
    EXPECT_FALSE(CanTap("Decide")) << "nothing to look for yet";
    Tap("Target");
    Type("10000021234");
    const Handle<TextInput> target = m_screen->Object()->FindDescendant("Target")->Get<TextInput>();
    // Eleven digits were typed, and the field keeps the first nine.
    EXPECT_EQ(target->Value(), "100000212");
    // Setting the value from code must update the button just as typing does.
    target->SetValue("");
    EXPECT_FALSE(CanTap("Decide")) << "an emptied id neither";
    target->SetValue("100000212");
    Tap("Decide");
    Wait("ユーザーが見つかりませんでした。");
    Tap("OK");
    EXPECT_FALSE(IsShown("Result/Row"));
    // The search window stays open after a miss so that another id can be tried, whereas sending a
    // request closes it.
    EXPECT_TRUE(IsShown("あなたのID"));
}

// A reply that names no user (its id 0) shows no row, though it carries no error, and one with an error neither.
TEST_F(FriendsScreen, ASearchAnsweredWithoutAUserShowsNoRow) {
    Open();
    Tap("SearchButton");
    StepSeconds(1);
    FriendSearchResponse nobody;
    nobody.ERR = 0;
    nobody.API = MakeRef<FriendData>();
    // Gives the reply a name that would be seen on the screen if the row were shown after all.
    nobody.API->NA = "だれか";
    m_proxy.Spoil("com/friend/Search", FaultProxy::Answer(MessagePack::Encode(nobody)));
    Tap("Target");
    Type(std::to_string(kResident));
    Tap("Decide");
    // No message is expected that could be waited for, so the reply is given a fixed time to
    // arrive.
    StepSeconds(2);
    EXPECT_FALSE(IsShown("Result/Row"));
    EXPECT_FALSE(IsShown("だれか"));
    // Nor does a row that comes with an error.
    nobody.ERR = 1;
    // The reply now names a real user, which leaves the error as the one reason to show no row.
    nobody.API->UID = kResident;
    m_proxy.Spoil("com/friend/Search", FaultProxy::Answer(MessagePack::Encode(nobody)));
    Tap("Decide");
    StepSeconds(2);
    EXPECT_FALSE(IsShown("だれか"));
    // Both prepared answers are used up, so the same search reaches the server and finds the
    // resident: the earlier replies have not blocked the window.
    Tap("Decide");
    Wait("ヴァルター");
}

TEST_F(FriendsScreen, ARoomListThatNeverComesEndsTheWayToAFriendAsAFailedConnection) {
    // The lobby is joined, but no list of its rooms ever follows.
    sandbox::RoomServer silent({.withholdRoomLists = true});
    Settings::Set("room_server", silent.Address());
    RoomClient::SetAuthValues(1, TestTicket("1"));  // as the platform's login gives it
    Preferences::SetInt(GameDefine::sKEY_ALL_ASSET_DOWNLOAD, 1);
    Open();
    const Handle<FriendListItem> row = SceneObject::FindAll<FriendListItem>().At(0);
    ASSERT_TRUE(row);
    // Calls the handler itself, so the state of the row's button and its rule about opened areas
    // play no part.
    m_screen->OnJoinRoom(row);
    EXPECT_TRUE(m_screen->IsJoiningRoom());
    // The wait for the list is counted from the connection, which gives the lobby its question.
    ASSERT_TRUE(StepUntil([] { return PhotonManager::Instance()->IsConnected(false); }, 300));
    // Stops half a second short of the limit, where the joining must still be under way and no
    // error shown.
    StepSeconds(FriendListManager::kRoomListSeconds - 0.5f);
    EXPECT_FALSE(IsShown(PhotonManager::sc_strConnectError)) << "the list is waited for its whole time";
    EXPECT_TRUE(m_screen->IsJoiningRoom());
    // A second press while the first is still waiting must be ignored; the last check of the test
    // shows that it left no dialog of its own.
    m_screen->OnJoinRoom(row);
    // Half a second of the limit is left, so the error has to come well within these three
    // seconds; had the second press started the wait afresh, it could come later.
    Wait(PhotonManager::sc_strConnectError, 3);
    Step(2);
    EXPECT_FALSE(m_screen->IsJoiningRoom());
    Tap("OK");
    Gone(PhotonManager::sc_strConnectError);
    EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 0) << "the second press started nothing";
}

}  // namespace
