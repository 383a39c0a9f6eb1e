// PartyEditFormation: the page of the party edit screen on which the player decides who fights in which of the four
// slots, slot 1 being the leader's. A slot and a character, or two slots, make one change, which the server saves;
// the page then draws again from the party that its reply brought.
#pragma once

#include "engine/base/math.h"
#include "game/audiofx/voice_ids.h"
#include "game/items/sort/sort_define.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class Button;
class EquipWeaponElementInfo;
class Grid;
class Label;
class LockMark;
class Picture;
class SortBar;
class Sprite;
class TrainingLimitbreakMark;
class UILongTapButton;
struct CharaSpec;
struct FormationInfo;
struct PartyMember;

using Formation = List<Ref<FormationInfo>>;

// What a row and a slot share: the character's picture, level or stat, role and limit breaks.
class PartyEditFormationChara : public Component {
public:
    enum class ERole { eNONE, eLEADER, eMEMBER };
    static constexpr Color ccLEADER_COLOR = Color::FromRgb(0xd62e2e);
    static constexpr Color ccMEMBER_COLOR = Color::FromRgb(0x009ca1);
    static constexpr Color ccLEADER_FRAME_COLOR = Color::FromRgb(0xff2424);
    static constexpr Color ccMEMBER_FRAME_COLOR = Color::FromRgb(0x00eaf2);

    virtual void Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select);
    virtual void SetRole(int index);
    void SetLimitbreak(int num);
    void SetSortKind(ESortKind kind);
    void Select(bool sw, bool se);

    const Ref<PartyMember>& Info() const { return m_sInfo; }
    bool IsSelected() const;

protected:
    Handle<Picture> m_txCharaIcon;
    Handle<SceneObject> m_goSelectMark;
    Handle<Label> m_sRoleName;
    Handle<Sprite> m_sRolePlate;
    Handle<Sprite> m_sRoleFrame;
    Handle<Label> m_sLevel;
    Handle<Label> m_sStatus;
    Handle<Sprite> m_sStatusIcon;
    Handle<UILongTapButton> m_sSelectButton;
    Handle<Label> m_sName;
    Handle<TrainingLimitbreakMark> m_sLimitbreak;
    Handle<EquipWeaponElementInfo> m_sWeaponInfo;
    Ref<PartyMember> m_sInfo;
    Ref<CharaSpec> m_sSpec;
};

// One of the four slots.
class PartyEditFormationMember : public PartyEditFormationChara {
public:
    void Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select) override;
    int Index() const { return m_iFormIndex; }

private:
    Handle<SceneObject> m_goInfoRoot;
    Handle<SceneObject> m_goEmptyMark;
    Handle<Button> m_sRemoveButton;
    int m_iFormIndex = 0;
};

// A row of the roster.
class PartyEditFormationTarget : public PartyEditFormationChara {
public:
    using PartyEditFormationChara::Init;
    void Init(Ref<PartyMember> info, int formIndex, ESortKind sort, bool select, bool enable);
    virtual void SetEnable(bool sw);
    bool IsEnable() const;

private:
    Handle<Button> m_sEditEquipButton;
    Handle<LockMark> m_sEditEquipLock;
    Handle<Button> m_sTrainingButton;
    Handle<LockMark> m_sTrainingLock;
    Handle<SceneObject> m_goEnableGrowBadge;
    Handle<SceneObject> m_goDisable;
    Handle<SceneObject> m_goTreasureMark;
    bool m_bEnableEdit = false;
};

class PartyEditFormation : public UIWrapListBase {
public:
    enum class ESelectState { eSELECT_TARGET, eSELECT_CHARA, eDISABLE };
    static constexpr const char* SORT_PREFIX = "FORMATION_";

    // Who speaks when a saved change turns one formation into the other, and what: the first newcomer greets (as
    // the leader in slot 1), else a new leader takes the lead; `df` 0 is nobody.
    struct Greeting {
        int df = 0;
        ESystemVoiceID voice = ESystemVoiceID::eREADER;
    };
    static Greeting GreetingOf(const Formation& now, const Formation& next);

    // The four slots; entry i shows slot i + 1.
    struct MemberList {
        Handle<SceneObject> goPrefab;
        Handle<Grid> sGrid;
        List<Handle<PartyEditFormationMember>> vList;
        FIELDS(goPrefab, sGrid)
    };

    void Init();
    void Bringin();
    void Dismiss();
    bool IsDissmissEnd() const;
    void OnDismissEnd();

    void OnChooseTargetChara(Handle<PartyEditFormationTarget> row);
    void OnChooseSetTarget(Handle<PartyEditFormationMember> slot);
    void OnRemoveTarget(Handle<PartyEditFormationMember> slot);
    void OnCharaDetail(Handle<PartyEditFormationChara> chara);
    void InitItem(int index, Handle<SceneObject> target) override;

    // The roster in the order shown.
    const List<Ref<PartyMember>>& Roster() const { return m_vMember; }
    bool IsEnableSelect(int df) const;

    // The changes, made on a copy of the formation. False where the change would leave the leader's slot empty.
    static bool PlaceChara(Formation& form, int chara, int slot);
    static bool SwapSlots(Formation& form, int selected, int tapped);
    // The roster of these members under that filter, sort and order, the unavailable ones last.
    static List<Ref<PartyMember>> Arrange(const List<Ref<PartyMember>>& members, EFilterKind filter, ESortKind sort,
                                          EOrder order, bool field);

protected:
    void OnWake() override;
    void OnDisable() override;

private:
    static Formation GetFormation();
    void LoadSort();
    void MakeDispList();
    void InitParty();
    void UpdateTargetList();
    void UpdateInfo();
    bool UpdateMember();
    void SwapMember(Handle<PartyEditFormationMember> slot);
    void ClearSetTarget();
    void Send(const Formation& next, Callback<> onSaved);
    static void PlayVoice(const Formation& next);
    void OnSortChanged();

    Handle<AnimationController> m_sAnim;
    MemberList m_sPartyMember;
    List<Handle<Label>> m_asStateInfo;
    SpawnPrefabData m_sCharaDetail;
    Handle<SortBar> m_sSortBar;
    List<Ref<PartyMember>> m_vMember;
    Handle<PartyEditFormationMember> m_sSetTarget;
    int m_iChooseChara = 0;
};
