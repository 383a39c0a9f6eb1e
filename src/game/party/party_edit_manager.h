// PartyEditManager: the party menu's first page. It shows the party as four member cards and leads to the formation
// editor, the battle items, and a character's training or equipment; leaving hands the chosen page and character
// back to the party menu. The member change page beside it shows the party's other characters on cards, page by page.
#pragma once

#include "engine/scene/component.h"
#include "game/party/party_mode.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class Button;
class Grid;
class Label;
class Picture;
class LockMark;
class PartyEditFormation;
class PartyEditFormationChara;
class Sprite;
class Toggle;
class TrainingLimitbreakMark;
class EquipWeaponElementInfo;
class Game_Chara_Equip_Base;
struct FormationInfo;
struct MakeCharaData;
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
    Handle<Game_Chara_Equip_Base> Model() const { return m_sModel; }

protected:
    // The model goes with the card.
    void OnDisable() override;

private:
    Routine LoadModel(Ref<MakeCharaData> data);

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
    Handle<SceneObject> m_trModelRoot;
    Handle<SceneObject> m_goButtonRoot;
    Ref<PartyMember> m_sInfo;
    Handle<Game_Chara_Equip_Base> m_sModel;
};

// The four cards, one in each place of the formation. Each place has its own motion, which plays the card in and out.
class PartyEditMemberList : public Component {
public:
    void Init(Ref<PartyInfo> party);
    void Bringin();
    void Dismiss();
    // Whether every place has come to rest.
    bool IsAnimEnd() const;
    // Ends every place's motion and switches the places off.
    void DisableChara();
    void CreateMemberInfoList();
    void OnDissmissEnd();

protected:
    void OnDisable() override;

private:
    Handle<SceneObject> m_goPrefab;
    List<Handle<AnimationController>> m_asLocRootAnim;
    List<Handle<PartyEditMemberInfo>> m_vInfoList;
};

// The member change page: the party's other characters as cards, three a page, the pages turning round.
class PartyEditCharaChange : public Component {
public:
    static constexpr int ciDISPMAX = 3;

    // `target` 0 leaves out the leader.
    void Init(int target, Ref<PartyInfo> party);
    void PageInit(int page);
    void OnNextPage();
    void OnPrevPage();
    void Bringin();
    void Dismiss();
    void OnDismissEnd();

    int PageIndex() const { return m_iPageIndex; }
    int PageMax() const { return m_iPageMax; }
    const List<Ref<PartyMember>>& Candidates() const { return m_vMemberList; }
    const List<Handle<PartyEditMemberInfo>>& Cards() const { return m_vInfoList; }

private:
    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_goPrefab;
    Handle<Grid> m_sRootGrid;
    Handle<Button> m_sNextArrow;
    Handle<Button> m_sPrevArrow;
    Handle<SceneObject> m_goListRoot;
    Handle<Label> m_sPageNum;
    int m_iPageMax = 0;
    int m_iPageIndex = 0;
    List<Handle<PartyEditMemberInfo>> m_vInfoList;
    List<Ref<PartyMember>> m_vMemberList;
    Ref<PartyInfo> m_sPartyInfo;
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
    Handle<AnimationController> m_sMainMenuAnim;
    Handle<PartyEditMemberList> m_sMemberList;
    Handle<PartyEditFormation> m_sFormationChange;
    Ref<PartyInfo> m_sPartyInfo;
    EStatus m_eStatus = EStatus::eDISP;
    PartyEditRequest m_sRequest;
    EPartyMode m_eNext = EPartyMode::eNONE;
    int m_iTargetChara = 1;
    RoutineHandle m_sExitMemberCoroutine;
    RoutineHandle m_sToFormation;
};
