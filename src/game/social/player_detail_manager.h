// PlayerDetailManager: the window that shows a player's profile: name, comment, title, the party leader with level,
// job, stats, total power, equipment and active skills, and for a party ranking the other members. The player's own
// profile changes its comment; another player's sends or cancels a friend request, ends a friendship and blocks.
// EditCommentWindow: the comment editor of the own profile.
#pragma once

#include "engine/scene/component.h"
#include "game/messages/social/friends.h"
#include "game/messages/social/profile.h"

class AnimationController;
class Button;
class DegreeIcon;
class EquipmentModel;
class EquipmentParamList;
class ItemDetailEquipmentMini;
class Label;
class Picture;
class SetDegreeWindow;
class Sprite;
class TextInput;
class Toggle;
struct RankingPartyInfoData;

class EditCommentWindow : public Component {
public:
    void Init(Text comment, Callback<Text> closeEvent);
    void OnDecide();
    void OnClose();
    void OnCloseEnd();
    void ChangeButtonEnabled(bool sw);

private:
    Handle<TextInput> m_sComment;
    Handle<AnimationController> m_sAnim;
    Callback<Text> m_sOnCloseEvent;
    Text m_sDefaultComment;
    bool m_bClosing = false;
};

class PlayerDetailEquipItem : public Component {
public:
    Handle<ItemDetailEquipmentMini> Data() const { return m_sData; }
    void Show(EEquipPart part, Ref<InventoryInfo> item);
    void OnDetail();

private:
    Handle<SceneObject> m_trDetailRoot;
    Handle<ItemDetailEquipmentMini> m_sData;
};

class PlayerDetailMemberIcon : public Component {
public:
    void Init(const Ref<PartyCharaInfo>& info);

private:
    Handle<SceneObject> m_goChara;
    Handle<SceneObject> m_goNone;
    Handle<class Picture> m_sFace;
    Handle<Label> m_sLv;
};

class PlayerDetailManager : public Component {
public:
    static constexpr const char* csPATH = "UI/UI_Friend/UI_PlayerDetails_Root";

    // What the room carries of another player's current equipment.
    struct OthersProfile_Photon {
        Ref<EquipData> equ;
        Ref<EquipData> cd_equ;
        List<int> cd_v;
        List<Ref<InventoryInfo>> equInvList;     // one per EEquipPart, null for an empty slot
        List<Ref<InventoryInfo>> cd_equInvList;  // one per visual part
        FIELDS(equ, cd_equ, cd_v, equInvList, cd_equInvList)

        void printDebug() const;
    };

    static Handle<PlayerDetailManager> Create(Handle<SceneObject> root);
    // The player's own profile.
    void Init(Ref<PlayerInfo> myInfo, Callback<> onCloseEvent);
    // Another player; `onCloseEvent` hears the block flag (0 or 1) and the relation.
    void Init(Ref<FriendDetail> info, Callback<int, int> onCloseEvent);
    // A player in the room, with the equipment that the room reported.
    void Init(Ref<FriendDetail> info, Ref<OthersProfile_Photon> pInfo, Callback<int, int> onCloseEvent);
    // An entry of a party ranking; `myInfo` only when it is the player's own.
    void Init(Ref<RankingPartyInfoData> info, Ref<PlayerInfo> myInfo, Callback<int, int> onCloseEvent);

    static void CombineFriendDetailWithPhotonInfo(const Ref<FriendDetail>& info,
                                                  const Ref<OthersProfile_Photon>& pInfo);

    void OnClose();
    void OnCloseEnd();
    void OnItemDetail(Handle<SceneObject> target);
    void OnChangeComment();
    void OnChangeTitle();
    void OnChangeMute();
    void OnFriendRequest();
    void OnFriendRequestCancel();

    EFriendState Relation() const { return m_eFriendState; }
    bool IsMute() const { return m_bMute; }

private:
    void Open();
    void SetLeader(const UserDetail& detail);
    void SetLeader(const PartyCharaInfo& leader, const Text& name);
    void SetLeaderPart(int df, int lv, int lvcap, int fdm, const Text& playerName, const Ref<EquipData>& equ,
                       const List<Ref<SubEquip>>& sub, const List<Ref<InventoryInfo>>& inv,
                       const Ref<AppearanceInfo>& mk, const Ref<EquipData>& cdEqu, const List<int>& cdV);
    void InitDegree(const Ref<DegreeInfo>& degree);
    void SetActiveSkill(const Ref<EquipData>& equ, const List<Ref<InventoryInfo>>& invList);
    void SetEquipList(const Ref<EquipData>& equ, const List<Ref<InventoryInfo>>& invList);
    void SetMembers(const List<Ref<PartyCharaInfo>>& party);
    void InitRequestButton();
    void SetMuteToggle(bool on);

    List<Handle<AnimationController>> m_asAnim;
    Handle<SceneObject> m_goMyInfoRoot;
    Handle<SceneObject> m_goFriendInfoRoot;
    Handle<EditCommentWindow> m_sCommentEditWindow;
    Handle<SetDegreeWindow> m_sDegreeSelectWindow;
    Handle<Toggle> m_sMuteToggle;
    Handle<Button> m_sFriendReqButton;
    Handle<Button> m_sFriendReqCancelButton;
    Handle<Label> m_sFriendReqCancelText;
    Handle<Label> m_sUserName;
    Handle<Label> m_sComment;
    Handle<Label> m_sMyID;
    Handle<SceneObject> m_goFriendMark;
    Handle<Picture> m_sTitleDegreeIcon;
    Handle<SceneObject> m_trDegreeRoot;
    Handle<DegreeIcon> m_sDegreeIcon;
    Handle<SceneObject> m_goDegreeEffectRare;
    Handle<SceneObject> m_goDegreeEffectHighRare;
    Handle<Sprite> m_sJobIcon;
    Handle<Label> m_sLeaderName;
    Handle<Label> m_sLeaderLevel;
    Handle<Label> m_sLeaderLevelMax;
    Handle<EquipmentParamList> m_sLeaderParam;
    Handle<EquipmentModel> m_sLeaderModel;
    Handle<Label> m_sTotalPower;
    Handle<SceneObject> m_sMemberList;
    Handle<SceneObject> m_goSkillPrefab;
    List<Handle<SceneObject>> m_atrActiveSkillRoot;
    List<Handle<PlayerDetailEquipItem>> m_vEquipList;
    Handle<SceneObject> m_trItemDetailRoot;

    Ref<UserDetailBase> m_sUserDetail;
    List<Ref<DegreeInfo>> m_sEnableDegree;
    EFriendState m_eFriendState = EFriendState::eSTRANGER;
    bool m_bMute = false;
    Callback<> m_sOnMyCloseEvent;
    Callback<int, int> m_sOnCloseEvent;
    bool m_bClosing = false;
};
