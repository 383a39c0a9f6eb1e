// FriendListItem: one player in the friends screen and in its search window: name, level, comment, online mark, the
// last login or the room the player is in, and the action menus that fit the relation.
// FriendListSearchWindow: shows the player's own id, copies it, and looks another player up by id.
#pragma once

#include <string>

#include "engine/base/date_time.h"
#include "engine/scene/component.h"
#include "game/messages/social/friends.h"
#include "game/ui/widgets/tab_item.h"

class AnimationController;
class Button;
class Label;
class Sprite;
class TextInput;

class FriendListTab : public TabItem<EFriendState> {};

class FriendListItem : public Component {
public:
    // Within this many minutes of the last activity a player counts as online.
    static constexpr double kOnlineMinutes = 5.0;

    void Init(Ref<FriendData> data);
    void SetState(EFriendState state, int ignore);
    // Answers whether `last` is recent enough to count as online.
    bool InitOnlineMark(const Text& last);
    void InitLastLogin(Handle<Label> target, const Text& loginTime);
    void InitDegree(const Ref<DegreeInfo>& degree);
    Ref<FriendData> Data() const { return m_sData; }

    // "さっき", "N分前", "N時間前", "N日前", or "不明" for no time.
    static std::string RelativeTime(const Text& time, DateTime now);
    // The time a text stands for; one that does not parse is the earliest there is.
    static DateTime ParseTime(const Text& time);

private:
    Handle<Label> m_sName;
    Handle<Label> m_sLevel;
    Handle<Label> m_sComment;
    Handle<Label> m_sLastLoginTime;
    Handle<Sprite> m_sOnlineMark;
    Handle<Label> m_sOnlineText;
    Handle<SceneObject> m_goFriendMark;
    Handle<SceneObject> m_goRoomInfoRoot;
    // Shown with the room; it takes a tap only for an area that the player may enter, and never in the field.
    Handle<Button> m_sJoinRoomButton;
    Handle<Label> m_sRoomAreaName;
    Handle<Label> m_sRoomAccessTime;
    Handle<Button> m_sDetailButton;
    Handle<SceneObject> m_goFriendMenu;
    Handle<SceneObject> m_goRequestMenu;
    Handle<SceneObject> m_goRequestCancelMenu;
    Handle<SceneObject> m_goAcceptMenu;
    Handle<SceneObject> m_goMuteCancelMenu;
    Handle<Label> m_sDegreeName;

    Ref<FriendData> m_sData;
};

class FriendListSearchWindow : public Component {
public:
    // The input takes a whole number of at most this many digits.
    static constexpr int kIdDigits = 9;

    void Init();
    void OnInputValue();
    void OnDecide();
    void OnCopyText();
    void OnClose();
    void OnCloseEnd();
    // Shows `data` again when it is the player that the result row shows.
    void UpdateResultInfo(const Ref<FriendData>& data);
    bool IsOpen() const;

private:
    Handle<FriendListItem> ResultRow();
    void ShowResult(const Ref<FriendData>& data);

    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sMyID;
    Handle<TextInput> m_sTargetID;
    Handle<Button> m_sDecideButton;
    Handle<FriendListItem> m_sResult;
    bool m_bClosing = false;
};
