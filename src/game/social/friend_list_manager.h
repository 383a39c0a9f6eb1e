// FriendListManager: the friends screen. Five tabs over the friend list store (recently played, friends, sent
// requests, received requests, blocked), a sortable list of players, the search window, and one server action for
// each thing a player does to a row.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/items/sort/sort_define.h"
#include "game/messages/social/friends.h"
#include "game/net/api/replies.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class FriendListItem;
class FriendListSearchWindow;
class FriendListTab;
class Label;
class PlayerDetailManager;
class SortFilterWindow;
class SortStateInfo;

class FriendListManager : public UIWrapListBase {
public:
    static constexpr int kDispRows = 3;
    static constexpr const char* csSORT_KEY = "SORT_FRIEND";

    // `callback` gets the screen's rows when it has closed.
    void Init(Ref<FriendList> list, Callback<List<Ref<FriendData>>> callback);
    void InitItem(int index, Handle<SceneObject> target) override;

    void OnChangeTab(Handle<FriendListTab> select);
    void OnOpenSearchWindow();
    void OnSort();
    void OnAllAgree();
    void OnAllReject();
    void OnClose();
    void OnCloseEnd();

    void OnRequest(Handle<FriendListItem> target);
    void OnRequestCancel(Handle<FriendListItem> target);
    void OnGoodbye(Handle<FriendListItem> target);
    void OnAgree(Handle<FriendListItem> target);
    void OnReject(Handle<FriendListItem> target);
    void OnBlock(Handle<FriendListItem> target);
    void OnBlockCancel(Handle<FriendListItem> target);
    void OnDetail(Handle<FriendListItem> target);
    // Goes to the room that a friend plays in; ignored while an attempt runs.
    void OnJoinRoom(Handle<FriendListItem> target);
    bool IsJoiningRoom() const { return m_bJoinRoom; }

    // How long the room list may take once the lobby was asked for.
    static constexpr float kRoomListSeconds = 15;

    void CompleteUpdateData(const std::string& content);
    void UpdateInfo(const Ref<FriendData>& data);
    void UpdateCount();
    void UpdateReceiveBadge();
    void LoadSort();
    void MakeDispFriendList();

    EFriendState TabKind() const { return m_eTabKind; }
    const List<Ref<FriendData>>& DispFriends() const { return m_vDispFriend; }

    // Ascending orders; a time that does not parse is the earliest.
    static bool CompareLogin(const Ref<FriendData>& a, const Ref<FriendData>& b);
    static bool ComparePlay(const Ref<FriendData>& a, const Ref<FriendData>& b);
    static bool CompareLevel(const Ref<FriendData>& a, const Ref<FriendData>& b);
    // The preference key of a tab's sort ("SORT") or order ("ORDER").
    static std::string SortKey(EFriendState tab, const char* what);

private:
    // Sends a one-row action and, when it succeeds, gives the row its new relation.
    void SendRowAction(Handle<FriendListItem> target, void (*send)(int64_t, Response), EFriendState relation,
                       int ignore, std::string message, bool renameRoomPlayers = false);
    void SendAllAction(void (*send)(const List<int64_t>&, Response), EFriendState relation, std::string message);
    void RebuildRows();
    void OnSortDecide(bool changed);
    void OnDetailClosed(Ref<FriendData> row, int ignore, int relation);
    Routine TryToJoinRoom(Ref<FriendData> target);
    void OnJoinConnect(bool success, std::string message);
    void OnJoinRoomList(bool success, std::string message);
    void OnJoinSearch(bool success, std::string message, int areaId);
    void EndJoinStep(const std::string& message);

    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sCountName;
    Handle<Label> m_sCount;
    Handle<Label> m_sReceiveNum;
    Handle<SceneObject> m_goReceiveControllButton;
    Handle<FriendListSearchWindow> m_sSearchWindow;
    List<Handle<FriendListTab>> m_asTab;
    Handle<Label> m_sNoneInfoText;
    Handle<SortStateInfo> m_sSortState;
    Handle<SceneObject> m_trSortWindowRoot;
    Handle<SortFilterWindow> m_sSortWindow;

    ESortKind m_eSortKind = ESortKind::ePLAY;
    EOrder m_eOrderKind = EOrder::eDESC;
    EFriendState m_eTabKind = EFriendState::eFRIEND;
    Ref<FriendList> m_sFriendList;
    List<Ref<FriendData>> m_vFriendAll;
    List<int64_t> m_vRecent;
    List<Ref<FriendData>> m_vDispFriend;
    Ref<FriendList::FriendLimit> m_sLimit;
    Callback<List<Ref<FriendData>>> m_sCallback;
    Handle<PlayerDetailManager> m_sDetailWindow;
    bool m_bClosing = false;
    bool m_bJoinRoom = false;
    bool m_bJoinWaiting = false;
    bool m_bJoinEnd = false;
    bool m_bJoinListAsked = false;
    Ref<FriendData> m_sJoinTarget;
};
