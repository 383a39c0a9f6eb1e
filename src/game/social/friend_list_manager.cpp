/*
 * Drives the friends screen from one merged list, m_vFriendAll, that holds a player once.
 * MakeDispFriendList filters and sorts it for the current tab into m_vDispFriend, and InitItem
 * fills the visible rows from that by index. Row buttons send a request and change the FriendData
 * when the answer carries no error; UpdateInfo then corrects the merged list, and
 * CompleteUpdateData refreshes stored lists, rows, counts and dialog. Closing hands the merged
 * list to the callback given to Init. Joining a friend's room is a coroutine that waits on flags,
 * which a chain of network callbacks clears.
 */
#include "game/social/friend_list_manager.h"

#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/assets/all_asset_download_manager.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_world.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_gate_map.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/platform/fox_event_sender.h"
#include "game/social/friend_list_item.h"
#include "game/social/player_detail_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(FriendListManager, UIWrapListBase,
          FIELDS(m_sAnim, m_sCountName, m_sCount, m_sReceiveNum, m_goReceiveControllButton, m_sSearchWindow, m_asTab,
                 m_sNoneInfoText, m_sSortState, m_trSortWindowRoot),
          METHODS(OnChangeTab, OnOpenSearchWindow, OnSort, OnAllAgree, OnAllReject, OnClose, OnCloseEnd, OnRequest,
                  OnRequestCancel, OnGoodbye, OnAgree, OnReject, OnBlock, OnBlockCancel, OnDetail, OnJoinRoom))

namespace {

// Whole seconds from `b` to `a`, held within 32 bits.
int SecondsBetween(const Text& a, const Text& b) {
    // Converting a double outside the int range is undefined in C++, so the value is clamped
    // first. The limit is real: 32 bits of seconds cover about 68 years, and a time that did not
    // parse lies much further back than that.
    const double seconds = (FriendListItem::ParseTime(a) - FriendListItem::ParseTime(b)).TotalSeconds();
    return static_cast<int>(std::clamp(std::trunc(seconds), -2147483648.0, 2147483647.0));
}

// Earlier times come first. Equal times fall back to the lower UID, so two different players do
// not tie and keep their order from one rebuild to the next.
bool ByTime(const Text& a, const Text& b, int64_t uidA, int64_t uidB) {
    const int difference = SecondsBetween(a, b);
    return difference != 0 ? difference < 0 : uidA < uidB;
}

// The rows must not be null. That holds for m_vFriendAll, because GetAll leaves null rows out.
int CountWhere(const List<Ref<FriendData>>& rows, bool (*matches)(const FriendData&)) {
    return rows.FindAll([&](const Ref<FriendData>& row) { return matches(*row); }).Count();
}

bool IsFriend(const FriendData& row) {
    return row.FRD == EFriendState::eFRIEND;
}
bool IsReceived(const FriendData& row) {
    return row.FRD == EFriendState::eRECEIVED;
}
// The same test fills IGNR in FriendList::Init, so the block tab and the stored list agree. The
// relation plays no part in it.
bool IsBlocked(const FriendData& row) {
    return row.IGN == 1;
}

}  // namespace

// Each tab has its own pair of keys, ending in "SORT" and "ORDER". The text from EnumName is part
// of the stored key, so a change to it would leave saved settings unread.
std::string FriendListManager::SortKey(EFriendState tab, const char* what) {
    return fmt::format("{}{}{}", csSORT_KEY, EnumName(tab), what);
}

// Like the other two comparisons this one sorts upwards; MakeDispFriendList turns the whole list
// round for the descending order.
bool FriendListManager::CompareLogin(const Ref<FriendData>& a, const Ref<FriendData>& b) {
    return ByTime(a->LLD, b->LLD, a->UID, b->UID);
}

bool FriendListManager::ComparePlay(const Ref<FriendData>& a, const Ref<FriendData>& b) {
    return ByTime(a->LAD, b->LAD, a->UID, b->UID);
}

// Two players of level 30 with UIDs 5 and 8 come out as 5, 8.
bool FriendListManager::CompareLevel(const Ref<FriendData>& a, const Ref<FriendData>& b) {
    return a->LV != b->LV ? a->LV < b->LV : a->UID < b->UID;
}

// The steps build on each other: the tab decides which sort settings are loaded, the settings
// decide the order of m_vDispFriend, and the rows are created from that list. The callback is kept
// until OnCloseEnd.
void FriendListManager::Init(Ref<FriendList> list, Callback<List<Ref<FriendData>>> callback) {
    Object()->SetActive(true);
    m_bClosing = false;
    m_bJoinRoom = false;
    m_sFriendList = list ? list : MakeRef<FriendList>();
    m_iDispPrefabNum = kDispRows;
    m_sLimit = m_sFriendList->MAX ? m_sFriendList->MAX : MakeRef<FriendList::FriendLimit>();
    // Merging leaves one entry for a player who is in several lists, so a change of relation is
    // made in one place.
    m_vFriendAll = m_sFriendList->GetAll();
    // Recent players are kept as UIDs because FRD does not tell who was met recently: a friend can
    // be one of them.
    m_vRecent = m_sFriendList->Get(EFriendState::eSTRANGER).Map([](const Ref<FriendData>& row) { return row->UID; });

    // A waiting request opens the screen on the received tab; otherwise it starts on the friends.
    m_eTabKind = m_sFriendList->APLD.empty() ? EFriendState::eFRIEND : EFriendState::eRECEIVED;
    for (const Handle<FriendListTab>& tab : m_asTab) tab->Init(true, tab->Kind() == m_eTabKind);
    if (m_sSearchWindow) m_sSearchWindow->Object()->SetActive(false);

    LoadSort();
    MakeDispFriendList();
    CreateList();
    m_sAnim->PlayForceInAnimation();
    SystemSound::Play(SystemSound::kOpen);
    m_sCallback = std::move(callback);
}

void FriendListManager::LoadSort() {
    // With nothing saved, a tab sorts by play time in descending order, so the latest activity
    // comes first.
    m_eSortKind =
        static_cast<ESortKind>(Preferences::GetInt(SortKey(m_eTabKind, "SORT"), static_cast<int>(ESortKind::ePLAY)));
    m_eOrderKind =
        static_cast<EOrder>(Preferences::GetInt(SortKey(m_eTabKind, "ORDER"), static_cast<int>(EOrder::eDESC)));
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

void FriendListManager::MakeDispFriendList() {
    // Writes the screen's state back to the shared store on each rebuild. m_vFriendAll is a list
    // of its own, so this also works when the store is the very list that was given to Init.
    if (const Ref<FriendList> store = GameStateManager::Instance()->sFriend) store->Init(m_vFriendAll, m_vRecent);

    const auto rowsWhere = [this](auto matches) {
        return m_vFriendAll.FindAll([&](const Ref<FriendData>& row) { return matches(*row); });
    };
    switch (m_eTabKind) {
        case EFriendState::eSTRANGER:
            // Membership comes from the recent UIDs and not from FRD, so friends and blocked
            // players met recently appear here too.
            m_vDispFriend = rowsWhere([this](const FriendData& row) { return m_vRecent.Contains(row.UID); });
            m_sNoneInfoText->text = "最近遊んだ人はいません";
            break;
        case EFriendState::eFRIEND:
            m_vDispFriend = rowsWhere(IsFriend);
            m_sNoneInfoText->text = "フレンドがいません";
            break;
        case EFriendState::eREQUESTED:
            m_vDispFriend = rowsWhere([](const FriendData& row) { return row.FRD == EFriendState::eREQUESTED; });
            m_sNoneInfoText->text = "申請している人はいません";
            break;
        case EFriendState::eRECEIVED:
            m_vDispFriend = rowsWhere(IsReceived);
            m_sNoneInfoText->text = "承認待ちの人はいません";
            break;
        case EFriendState::eMUTE:
            m_vDispFriend = rowsWhere(IsBlocked);
            m_sNoneInfoText->text = "ブロックしている人はいません";
            break;
    }

    switch (m_eSortKind) {
        case ESortKind::eLEVEL: m_vDispFriend.Sort(CompareLevel); break;
        case ESortKind::eLOGIN: m_vDispFriend.Sort(CompareLogin); break;
        case ESortKind::ePLAY: m_vDispFriend.Sort(ComparePlay); break;
        default: break;
    }
    // The reversal turns the UID tie-break round as well: levels 5 (UID 2), 5 (UID 7), 9 (UID 1)
    // become 9 (UID 1), 5 (UID 7), 5 (UID 2).
    if (m_eOrderKind == EOrder::eDESC) std::reverse(m_vDispFriend.begin(), m_vDispFriend.end());

    // The item count has to match m_vDispFriend, which InitItem indexes without a check, so
    // CreateList must run after this method.
    m_iItemNum = m_vDispFriend.Count();
    UpdateCount();
    UpdateReceiveBadge();
}

// Counts come from the merged list and the recent UIDs, not from the rows on show, because a
// changed row stays visible until the next rebuild. After one of 10 friends is removed, the label
// says 9 while the row is still there.
void FriendListManager::UpdateCount() {
    int count = 0;
    switch (m_eTabKind) {
        case EFriendState::eSTRANGER:
            m_sCountName->text = "遊んだ人";
            count = m_vRecent.Count();
            break;
        case EFriendState::eMUTE:
            m_sCountName->text = "ブロック中";
            count = CountWhere(m_vFriendAll, IsBlocked);
            break;
        // The friend, requested and received tabs all show the number of friends.
        default:
            m_sCountName->text = "フレンド数";
            count = CountWhere(m_vFriendAll, IsFriend);
            break;
    }
    m_sCount->text = fmt::format("{}/{}", count, m_sLimit->FRND);
}

void FriendListManager::UpdateReceiveBadge() {
    const int received = CountWhere(m_vFriendAll, IsReceived);
    m_sReceiveNum->text = std::to_string(received);
    // The badge's parent is switched, so the number disappears together with its surround when
    // nothing is waiting.
    m_sReceiveNum->Object()->Parent()->SetActive(received > 0);
    // The buttons that answer all requests at once need the received tab and at least one request.
    m_goReceiveControllButton->SetActive(m_eTabKind == EFriendState::eRECEIVED && received > 0);
}

void FriendListManager::InitItem(int index, Handle<SceneObject> target) {
    target->Get<FriendListItem>()->Init(m_vDispFriend[index]);
    // The name is data, not decoration: CompleteUpdateData parses it back to find the row's index.
    // Index 7 becomes "07" and reads as 7 again, so the name must stay a plain number.
    target->SetName(fmt::format("{:02}", index));
}

void FriendListManager::RebuildRows() {
    CreateList();
}

// Choosing the current tab again does nothing. For a new one the kind must be set first, since
// both the sort keys and the filter depend on it.
void FriendListManager::OnChangeTab(Handle<FriendListTab> select) {
    if (!select || select->Kind() == m_eTabKind) return;
    SystemSound::Play(SystemSound::kSwitch);
    m_eTabKind = select->Kind();
    LoadSort();
    MakeDispFriendList();
    RebuildRows();
}

void FriendListManager::OnOpenSearchWindow() {
    m_sSearchWindow->Init();
}

void FriendListManager::OnSort() {
    // The sort window is created and set up on first use and then kept; without a root of its own
    // it goes under this object.
    if (!m_sSortWindow) {
        m_sSortWindow = SortFilterWindow::Create(m_trSortWindowRoot ? m_trSortWindowRoot : Object());
        m_sSortWindow->Setup({ESortKind::eLOGIN, ESortKind::eLEVEL, ESortKind::ePLAY}, {});
    }
    m_sSortWindow->Init(m_eSortKind, m_eOrderKind, EFilterKind::eALL, {this, &FriendListManager::OnSortDecide});
}

// The choice is saved first and then read back by LoadSort, so the fields and the sort label are
// set in one place for opening, tab change and sorting alike.
void FriendListManager::OnSortDecide(bool changed) {
    if (!changed) return;
    Preferences::SetInt(SortKey(m_eTabKind, "SORT"), static_cast<int>(m_sSortWindow->Sort()));
    Preferences::SetInt(SortKey(m_eTabKind, "ORDER"), static_cast<int>(m_sSortWindow->Order()));
    Preferences::Save();
    LoadSort();
    MakeDispFriendList();
    RebuildRows();
}

// Common path of the row buttons. `relation` is always written on success, while a negative
// `ignore` leaves IGN as it is.
void FriendListManager::SendRowAction(Handle<FriendListItem> target, void (*send)(int64_t, Response),
                                      EFriendState relation, int ignore, std::string message, bool renameRoomPlayers) {
    // The data is taken now and held by the callback, because the row object may show another
    // player by the time the answer comes.
    const Ref<FriendData> row = target ? target->Data() : nullptr;
    if (!row) return;
    send(row->UID, {this, [=, this](Ref<ResponseDataCommon> res) {
                        // On an error the local data stays untouched, so the screen goes on
                        // showing the old relation.
                        if (res->ERR != 0) return;
                        row->FRD = relation;
                        if (ignore >= 0) row->IGN = ignore;
                        // A player found by the search is on no tab yet; shown rows keep their places.
                        const bool shown =
                            m_vDispFriend.Exists([&](const auto& other) { return other->UID == row->UID; });
                        // The merged list has to be corrected first, since CompleteUpdateData
                        // derives the stored lists and the counts from it.
                        UpdateInfo(row);
                        CompleteUpdateData(message);
                        // The full rebuild filters the tab afresh, so a player who now belongs on
                        // it gets a row.
                        if (!shown) {
                            MakeDispFriendList();
                            RebuildRows();
                        }
                        if (renameRoomPlayers) PhotonView_MultiPlay::UpdateFieldName();
                    }});
}

void FriendListManager::OnRequest(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendRequest, EFriendState::eREQUESTED, -1, "フレンド申請を送りました。");
}

// Withdrawing a request, ending a friendship and rejecting a request all use FriendDelete and end
// as eSTRANGER; they differ in the message alone.
void FriendListManager::OnRequestCancel(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendDelete, EFriendState::eSTRANGER, -1, "フレンド申請を解除しました。");
}

void FriendListManager::OnGoodbye(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendDelete, EFriendState::eSTRANGER, -1, "フレンドを解除しました。");
}

void FriendListManager::OnAgree(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendAccept, EFriendState::eFRIEND, -1, "フレンドになりました。");
}

void FriendListManager::OnReject(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendDelete, EFriendState::eSTRANGER, -1, "フレンド申請を拒否しました。");
}

// Blocking also ends the relation: a friend becomes eSTRANGER with IGN 1 and no longer counts as a
// friend.
void FriendListManager::OnBlock(Handle<FriendListItem> target) {
    SendRowAction(target, &NetworkManager::FriendMute, EFriendState::eSTRANGER, 1, "ブロックリストに追加しました。",
                  true);
}

// Unblocking leaves the relation as it is.
void FriendListManager::OnBlockCancel(Handle<FriendListItem> target) {
    const Ref<FriendData> row = target ? target->Data() : nullptr;
    if (!row) return;
    // SendRowAction is not used here because it would overwrite FRD.
    NetworkManager::FriendMuteCancel(row->UID, {this, [this, row](Ref<ResponseDataCommon> res) {
                                                    if (res->ERR != 0) return;
                                                    row->IGN = 0;
                                                    // With IGN back at 0, a stranger who is not a recent
                                                    // player has no reason left to be listed, and this
                                                    // call takes the row out of m_vFriendAll.
                                                    UpdateInfo(row);
                                                    CompleteUpdateData("ブロックリストから削除しました。");
                                                    PhotonView_MultiPlay::UpdateFieldName();
                                                }});
}

void FriendListManager::SendAllAction(void (*send)(const List<int64_t>&, Response), EFriendState relation,
                                      std::string message) {
    // A copy, because a tab change may replace m_vDispFriend before the answer comes; the callback
    // must update the players whose UIDs were sent.
    const List<Ref<FriendData>> rows = m_vDispFriend;
    send(rows.Map([](const Ref<FriendData>& row) { return row->UID; }), {this, [=, this](Ref<ResponseDataCommon> res) {
                                                                             if (res->ERR != 0) return;
                                                                             for (const Ref<FriendData>& row : rows) {
                                                                                 row->FRD = relation;
                                                                                 UpdateInfo(row);
                                                                             }
                                                                             // Called once after the loop, so the whole batch
                                                                             // shows a single dialog.
                                                                             CompleteUpdateData(message);
                                                                         }});
}

void FriendListManager::OnAllAgree() {
    SendAllAction(&NetworkManager::FriendAccept, EFriendState::eFRIEND, "フレンドになりました。");
}

void FriendListManager::OnAllReject() {
    SendAllAction(&NetworkManager::FriendDelete, EFriendState::eSTRANGER, "フレンド申請を拒否しました。");
}

// Keeps m_vFriendAll at one entry for a UID: a known player is replaced or removed, an unknown one
// is added when there is a reason to list them.
void FriendListManager::UpdateInfo(const Ref<FriendData>& data) {
    // All three conditions are needed. An ex-friend met recently stays for the recent tab, and a
    // blocked stranger stays for the block tab; without either tie the row goes.
    const bool drop = data->FRD == EFriendState::eSTRANGER && data->IGN == 0 && !m_vRecent.Contains(data->UID);
    const int index = m_vFriendAll.FindIndex([&](const Ref<FriendData>& row) { return row->UID == data->UID; });
    if (index >= 0) {
        if (drop)
            m_vFriendAll.RemoveAt(index);
        else
            m_vFriendAll[index] = data;
    } else if (!drop) {
        m_vFriendAll.Add(data);
    }
}

// Finishes a successful action without remaking the list. m_vFriendAll must be up to date before
// the call.
void FriendListManager::CompleteUpdateData(const std::string& content) {
    if (const Ref<FriendList> store = GameStateManager::Instance()->sFriend) {
        const auto rowsWhere = [this](bool (*matches)(const FriendData&)) {
            return m_vFriendAll.FindAll([&](const Ref<FriendData>& row) { return matches(*row); });
        };
        // Three of the stored lists are written here; FRND and RCNT follow at the next
        // MakeDispFriendList, which runs the store's Init.
        store->APLD = rowsWhere(IsReceived);
        store->APLI = rowsWhere([](const FriendData& row) { return row.FRD == EFriendState::eREQUESTED; });
        store->IGNR = rowsWhere(IsBlocked);
    }
    // The rows keep their places until the list is made again, so that a changed row shows its new menus.
    for (const Handle<SceneObject>& object : m_vPrefabList) {
        if (!object->IsActive()) continue;
        // The index stays at -1 when the object's name does not begin with a number, and HasIndex
        // then keeps the row from being filled.
        int index = -1;
        const std::string& name = object->Name();
        std::from_chars(name.data(), name.data() + name.size(), index);
        if (m_vDispFriend.HasIndex(index)) object->Get<FriendListItem>()->Init(m_vDispFriend[index]);
    }
    UpdateCount();
    UpdateReceiveBadge();
    DialogCommon::CreateOKDialog(content);
    // An action on a search result thus closes the search window too; IsOpen is false while it is
    // already closing.
    if (m_sSearchWindow && m_sSearchWindow->IsOpen()) m_sSearchWindow->OnClose();
}

void FriendListManager::OnDetail(Handle<FriendListItem> target) {
    const Ref<FriendData> row = target ? target->Data() : nullptr;
    if (!row) return;
    // The profile is fetched before the window appears, so an error or an empty answer opens
    // nothing. The window is made once and then used again.
    NetworkManager::FriendProfile(row->UID, {this, [this, row](Ref<FriendProfileResponse> res) {
                                                 if (res->ERR != 0 || !res->API) return;
                                                 if (!m_sDetailWindow)
                                                     m_sDetailWindow = PlayerDetailManager::Create(Object());
                                                 // The callback delivers the block first and the
                                                 // relation second, both as int.
                                                 m_sDetailWindow->Init(res->API,
                                                                       {this, [this, row](int ignore, int relation) {
                                                                            OnDetailClosed(row, ignore, relation);
                                                                        }});
                                             }});
}

// Takes over what the detail window reports and sends no request itself. The comparisons with the
// old values keep an unchanged player from causing a rebuild.
void FriendListManager::OnDetailClosed(Ref<FriendData> row, int ignore, int relation) {
    bool changed = false;
    if (static_cast<int>(row->FRD) != relation) {
        row->FRD = static_cast<EFriendState>(relation);
        changed = true;
    }
    if (row->IGN != ignore) {
        row->IGN = ignore;
        // A new block overrides the relation written just above: relation eFRIEND with `ignore`
        // going from 0 to 1 ends as eSTRANGER, blocked.
        if (ignore != 0) row->FRD = EFriendState::eSTRANGER;
        changed = true;
    }
    // Unlike after a row button, the list is made again at once, so a player who no longer fits
    // the tab disappears from it.
    if (changed) {
        UpdateInfo(row);
        LoadSort();
        MakeDispFriendList();
        RebuildRows();
        PhotonView_MultiPlay::UpdateFieldName();
    }
    // The search window stays open here, and its row is redrawn if it shows this player.
    if (m_sSearchWindow && m_sSearchWindow->IsOpen()) m_sSearchWindow->UpdateResultInfo(row);
}

// The flag blocks a second closing while the animation runs, and the buttons stay off until
// OnCloseEnd.
void FriendListManager::OnClose() {
    if (m_bClosing) return;
    m_bClosing = true;
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
    Util::SetEnableButton(Object(), false);
}

void FriendListManager::OnCloseEnd() {
    if (!std::exchange(m_bClosing, false)) return;
    // The caller receives the merged list, not the rows of the current tab, and gets it before the
    // object is switched off.
    m_sCallback(m_vFriendAll);
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}

// --- Going to a friend's room

void FriendListManager::OnJoinRoom(Handle<FriendListItem> target) {
    // One join at a time: the flag is set when the routine starts and cleared on each way out of
    // it.
    if (m_bJoinRoom || !target || !target->Data()) return;
    StartRoutine(TryToJoinRoom(target->Data()));
}

// The target is taken by value because a coroutine outlives the call that starts it; a reference
// parameter could dangle after the first wait.
Routine FriendListManager::TryToJoinRoom(Ref<FriendData> target) {
    m_bJoinRoom = true;
    m_bJoinWaiting = false;
    // The network callbacks read the room and the UID from this member, since they are not handed
    // the target.
    m_sJoinTarget = target;

    if (!GameDefine::IsAllAssetDL()) {
        // The wait flag is set before the download starts, so a callback that comes at once is not
        // overwritten.
        m_bJoinWaiting = true;
        m_bJoinEnd = false;
        AllAssetDownloadManager::Create(Object())->Init(
            "みんなであそぶ（オンラインプレイ）\nを実施するには、\n追加データのDLが必要です",
            AssetBundleManager::GetRequireList(), {this, [this](bool completed) {
                                                       m_bJoinWaiting = false;
                                                       // Kept apart from the wait flag so that the routine
                                                       // can tell an abandoned download from a finished
                                                       // one.
                                                       m_bJoinEnd = !completed;
                                                   }});
        co_await WaitUntil{[this] { return !m_bJoinWaiting; }};
        co_await WaitUntil{[] { return !DialogCommon::IsDisp(); }};
        if (m_bJoinEnd) {
            // Without this, a cancelled download would leave the join button dead until the screen
            // is opened again.
            m_bJoinRoom = false;
            co_return;
        }
        if (TutorialManager::Instance()->ExecTutorial(eTutorial::First_Unlock_MultiPlay))
            co_await WaitUntil{[] { return !TutorialManager::Instance()->IsExec(); }};
    }

    m_bJoinWaiting = true;
    m_bJoinListAsked = false;
    // Starts the chain OnJoinConnect, OnJoinRoomList, OnJoinSearch. Each step either starts the
    // next or calls EndJoinStep, which ends the loop below.
    PhotonManager::Instance()->Connect(false, {this, &FriendListManager::OnJoinConnect});
    // A connection that is lost before the room list comes reports nothing: the wait ends as a failed connection.
    float listWait = 0;
    while (m_bJoinWaiting) {
        // The icon is requested afresh on each frame of the wait, but not while a dialog is up.
        if (!DialogCommon::IsDisp()) ConnectingIcon::DispRequest("Searching");
        // The clock runs just between the lobby request and the arrival of the room list;
        // connecting and searching do not count. Unscaled time keeps it going when game time is
        // slowed or stopped.
        if (m_bJoinListAsked) listWait += Time::UnscaledDelta();
        if (listWait > kRoomListSeconds) {
            // The callback is taken off before the disconnect, so that a late room list cannot
            // carry on a join that has been given up.
            PhotonManager::Instance()->SetCallback(PhotonManager::eCallback::UpdateRoomList, nullptr);
            PhotonManager::Instance()->Disconnect(nullptr);
            EndJoinStep(PhotonManager::sc_strConnectError);
        }
        co_await NextFrame{};
    }
    m_bJoinRoom = false;
}

// An empty message means no dialog, which is how the successful end uses it. Clearing the wait
// flag lets TryToJoinRoom finish on its next check.
void FriendListManager::EndJoinStep(const std::string& message) {
    if (!message.empty()) DialogCommon::CreateOKDialog(message);
    m_bJoinWaiting = false;
    m_bJoinListAsked = false;
}

void FriendListManager::OnJoinConnect(bool success, std::string message) {
    if (!success) return EndJoinStep(message);
    // Set before the lobby request, because OnJoinRoomList clears it; in the other order an
    // immediate answer would leave the clock running.
    m_bJoinListAsked = true;
    PhotonManager::Instance()->JoinLobby({this, &FriendListManager::OnJoinRoomList});
}

void FriendListManager::OnJoinRoomList(bool success, std::string message) {
    // Stops the room list clock for success and failure alike.
    m_bJoinListAsked = false;
    if (!success) {
        PhotonManager::Instance()->Disconnect(nullptr);
        return EndJoinStep(message);
    }
    // The search gets both the room text from LAP and the friend's UID.
    PhotonManager::Instance()->SearchFriendRoom(std::string(m_sJoinTarget->LAP), m_sJoinTarget->UID,
                                                {this, &FriendListManager::OnJoinSearch});
}

void FriendListManager::OnJoinSearch(bool success, std::string message, int areaId) {
    if (!success) {
        PhotonManager::Instance()->Disconnect(nullptr);
        return EndJoinStep(message);
    }
    // The area comes from the search answer and not from the row's LAA. An unloaded table and an
    // unknown id take the same error path.
    const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(areaId) : nullptr;
    if (!area) {
        PhotonManager::Instance()->LeaveLobby(nullptr);
        return EndJoinStep("領区情報が不正です");
    }
    Game_MA_GateManager::SetMultiRequest(true, true);
    // The jump leads to the area's restart stage and spawn, with the friend's LAP passed along as
    // the room.
    Game_MA_GateManager::RequestJump(area->iAreaId, area->iRestartStage, area->iRestartSpawn,
                                     std::string(m_sJoinTarget->LAP));
    // From the home the jump needs the hub to set out, as its own field button does.
    if (const Handle<Academy_Manager> home = Academy_Manager::GetInst()) home->SetGateData();
    // Runs the normal closing, so the callback still receives the list when the out animation
    // ends.
    OnClose();
    if (const Handle<Game_UI_GateMap> gateMap = SceneObject::FindFirst<Game_UI_GateMap>()) gateMap->ForceExit();
    FoxEventSender::SendEvent(EFoxEventKind::eGOTOFRIEND);
    // Ends the wait without a dialog, which lets the routine clear m_bJoinRoom.
    EndJoinStep("");
}
