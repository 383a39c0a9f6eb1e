// PartyEditManager: the party menu's first page. It shows the party as four member cards and leads to the formation
// editor, the battle items, and a character's training or equipment; leaving hands the chosen page and character
// back to the party menu.
#pragma once

#include "engine/scene/component.h"
#include "game/party/party_mode.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Button;
class Label;
class Picture;
class LockMark;
class PartyEditFormation;
class PartyEditFormationChara;
class Sprite;
class Toggle;
class TrainingLimitbreakMark;
class EquipWeaponElementInfo;
struct FormationInfo;
struct ActiveSkill;
struct InventoryInfo;
struct PartyInfo;
struct PartyMember;

// The icon of one active skill on a card.
class PartyEditActiveSkillItem : public Component {
public:
    void Init(const Ref<ActiveSkill>& skill);

private:
    Handle<Picture> m_txIcon;
};

// A card's active skills, in the order given.
class PartyEditActiveSkillList : public UIListViewBase<PartyEditActiveSkillItem> {
public:
    void Init(const List<Ref<ActiveSkill>>& skillList);
};

// One member card.
class PartyEditMemberInfo : public Component {
public:
    enum class ERole { eNONE, eLEADER, eMEMBER };

    void Init(const List<Ref<InventoryInfo>>& inv, Ref<PartyMember> member, Ref<FormationInfo> form);
    void Init(int charaID, Ref<FormationInfo> form);
    void SetRole(ERole role);
    // Whether the character knows a skill that uses battle items by itself.
    bool IsUseItem() const;
    void OnClose();

    const Ref<PartyMember>& Info() const { return m_sInfo; }

private:
    Handle<Label> m_sName;
    Handle<TrainingLimitbreakMark> m_sLimitbreak;
    Handle<Label> m_sRoleName;
    Handle<Sprite> m_sRoleColor;
    Handle<SceneObject> m_goUIRoot;
    Handle<SceneObject> m_goNoneMark;
    Handle<Label> m_sLevel;
    Handle<Label> m_sHP;
    Handle<Toggle> m_sUseItemToggle;
    Handle<PartyEditActiveSkillList> m_sSkillList;
    Handle<SceneObject> m_goGrowMark;
    Handle<Button> m_sGrowButton;
    Handle<LockMark> m_sGrowLock;
    Handle<EquipWeaponElementInfo> m_sWeaponInfo;
    Handle<SceneObject> m_goButtonRoot;
    Ref<PartyMember> m_sInfo;
};

// The four cards, one in each place of the formation.
class PartyEditMemberList : public Component {
public:
    void Init(Ref<PartyInfo> party);
    void Bringin();
    void Dismiss();
    bool IsAnimEnd() const;
    void CreateMemberInfoList();

private:
    Handle<SceneObject> m_goPrefab;
    List<Handle<SceneObject>> m_asLocRoot;
    List<Handle<PartyEditMemberInfo>> m_vInfoList;
};

class PartyEditManager : public Component {
public:
    enum class EStatus { eINIT, eDISP, eSELECT, eEND };
    static constexpr int ciMEMBER_DISP_MAX = 4;

    void Init(Ref<PartyInfo> info, PartyEditRequest req);

    void OnMemberChange();
    void OnCancel();
    void OnClose();
    void OnCloseEnd();
    void OnEditBattleItem();
    void OnTraining(const Ref<PartyMember>& target);
    void OnEquipment(const Ref<PartyMember>& target);
    // The buttons of the cards and of the formation's rows.
    void OnCardTraining(Handle<PartyEditMemberInfo> card);
    void OnCardEquipment(Handle<PartyEditMemberInfo> card);
    void OnRowTraining(Handle<PartyEditFormationChara> row);
    void OnRowEquipment(Handle<PartyEditFormationChara> row);
    void OnSwitchUsetItem(Handle<PartyEditMemberInfo> select);

    EStatus Status() const { return m_eStatus; }

private:
    Routine ToFormation();
    Routine ExitMember();
    Routine LeaveFor(EPartyMode mode, int chara);

    Handle<Label> m_sTitle;
    Handle<Button> m_sMemberEditButton;
    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_goMainMenu;
    Handle<PartyEditMemberList> m_sMemberList;
    Handle<PartyEditFormation> m_sFormationChange;
    Ref<PartyInfo> m_sPartyInfo;
    EStatus m_eStatus = EStatus::eDISP;
    PartyEditRequest m_sRequest;
    EPartyMode m_eNext = EPartyMode::eNONE;
    int m_iTargetChara = 1;
    RoutineHandle m_sExitMemberCoroutine;
};
