// EquipmentManager: the party menu's equipment screen ("UI/Equipment/Equipment"). It dresses one character at a time in
// a main set, sub-equipment and a set worn for looks, and opens the candidates of a slot, the favourite sets and the
// auto-equip dialog. It edits copies and sends a whole set per decision; what the server answers is what it shows.
#pragma once

#include "game/equipment/equipment_window.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/api/replies.h"
#include "game/party/party_mode.h"
#include "game/ui/button_kind.h"

// Below, these classes appear only inside Handle, so their names are enough here. A member held by
// value, as m_sRequest is, needs its full type from an include.
class Button;
class EquipmentAutoDialog;
class EquipmentFavorite;
class EquipmentList;
class EquipmentListItem;
class EquipmentModel;
class EquipmentSelect;
class EquipmentStatus;
class EquipmentSubListItem;
class EquipmentVisualItem;
class EquipmentVisualSetting;
class Label;
class UITweenReset;

class EquipmentManager : public Component {
public:
    // A new manager begins at eBRINGIN, through the initialiser of m_eStep, and not at eNONE,
    // which is the enum's zero value.
    enum class EStep { eNONE, eGETINFO, eBRINGIN, eWAIT, eDISMISS, eOUT, eEND };

    // `party` and `inv` are read from the player's state instead.
    void Init(Ref<PartyInfo> party, Ref<PartyMemberShow> first, List<Ref<InventoryInfo>> inv, PartyEditRequest req);
    bool IsActive() const;

    void OnChangeEquip(Handle<EquipmentListItem> target);
    void OnChangeSubEquip(Handle<EquipmentSubListItem> target);
    void OnChangeCharaLeft();
    void OnChangeCharaRight();
    void OnSwitchVisualMode();
    void OnSwitchDisplayUIMode();
    void OnRecommended();
    void OnFavorite();
    void OnClear();
    void OnBack();
    void OnDecideSelect();
    void OnSwitchVisualOnOff(Handle<EquipmentVisualItem> target);

    // The auto-equip dialog's and the favourite sets' results.
    void ChangeEquip(Ref<CharaDetail> chara, EEquipKind tabKind);
    void EquipFavo(Ref<CharaDetail> chara);

    // Static, so it can be called without an equipment screen. It returns nothing: the outcome
    // reaches the caller only through `callback`.
    static void ChangeMember(int charaID, MsgPackResponse<PartyMemberShowResponse> callback);
    // The characters that may be edited here, in party order.
    static List<Ref<PartyMember>> GetEditableMemberList();

    void WindownInOut(EEquipWindowKind kind, bool bringin);
    void RightWindowInOut(bool bringin);
    bool IsWindowAnimationEnd() const;

    // The getters from here on read private fields, so other classes can look at the state of the
    // screen but not set it.
    EEquipUIStatus Status() const { return m_eStat; }
    EStep Step() const { return m_eStep; }
    bool IsBusy() const { return m_bRequestNow; }
    bool IsVisualMode() const { return m_bVisualMode; }
    // Hands out the shared object and not a copy. A caller that wants to try changes has to Clone
    // it first, as EquipmentSelect::Init does, or its edits would appear in the manager's own
    // character.
    Ref<CharaDetail> SelectCharacter() const { return m_sSelectCharacter; }
    int CharaIndex() const { return m_iCharaIndex; }

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnUpdate() override;
    void StartTutorials();

private:
    EEquipKind ListKind() const;
    void InitScene(bool reset);
    void Bringin();
    void Dismiss();
    void DataInit();
    void ReflectMember(const Ref<CharaDetail>& chara);
    void InitChara(const Ref<CharaDetail>& detail);
    void ReflectChangeMemberInit(Ref<PartyMemberShowResponse> res);
    void ReflectChangeMember(Ref<PartyMemberShowResponse> res);
    void OnChangeResponse(Ref<ResponseDataCommon> res);
    void OnFavoriteResponse(Ref<PartyEquipFavoListResponse> res);
    void PageTo(int index);
    void OnDecideSelectExecute(const Ref<CharaDetail>& data);
    // `kind` alone does not name the set: in EquipmentSelect, eMAIN covers both the worn set (EQU)
    // and the looks (CD_EQU), and a separate visual flag picks between them. The same pair is
    // passed here.
    void Send(const Ref<CharaDetail>& data, EEquipKind kind, bool visual);
    void OnEquipComplete(Ref<ResponseDataCommon> res);
    void OnClearAnswer(EButtonKind result);
    void OnClose();
    void StepOut();
    Routine DetectAnimationEnd();

    Handle<Label> m_sCharaName;
    Handle<Label> m_sCharaCount;
    List<Handle<SceneObject>> m_agoPage;
    Handle<SceneObject> m_goCharaUI;
    Handle<SceneObject> m_goChangeCharaButton;
    Handle<Label> m_sEditStat;
    Handle<SceneObject> m_goSwitchEditMode;
    Handle<SceneObject> m_goSelectDecideButton;
    Handle<EquipmentTitle> m_sTitle;
    Handle<EquipmentStatus> m_sStatus;
    Handle<EquipmentList> m_sEquipList;
    Handle<EquipmentSelect> m_sEquipSelect;
    Handle<EquipmentFavorite> m_sFavorite;
    Handle<EquipmentModel> m_sModel;
    Handle<EquipmentVisualSetting> m_sVisual;
    Handle<Button> m_sFavButton;
    Handle<EquipmentAutoDialog> m_sAutoDialog;
    Handle<SceneObject> m_goDisplayModeRoot;
    Handle<UITweenReset> m_sDisplayButtonTween;
    Handle<Label> m_sDisplayText;

    int m_iCharaID = 0;
    int m_iCharacterNum = 0;
    int m_iCharaIndex = 0;
    // Two separate statuses, both eNOW at first. Status() reports this one and not m_eRequestStat.
    EEquipUIStatus m_eStat = EEquipUIStatus::eNOW;
    EEquipUIStatus m_eRequestStat = EEquipUIStatus::eNOW;
    EEquipWindowKind m_eEnableWindow = EEquipWindowKind::eSTATUS;
    bool m_bVisualMode = false;
    // Starts true, unlike the other flags of this class.
    bool m_bDisplayUIMode = true;
    List<Handle<EquipmentWindow>> m_asWindowList;
    EStep m_eStep = EStep::eBRINGIN;
    // Null until a character has been set, so SelectCharacter() can return null on a new manager.
    Ref<CharaDetail> m_sSelectCharacter;
    // Held by value: it exists from construction on and needs no null check, unlike the Refs
    // around it.
    PartyEditRequest m_sRequest;
    // A reference of its own beside m_sSelectCharacter, so the data of a request and the character
    // on show can be different objects.
    Ref<CharaDetail> m_sSendData;
    int m_iSelectIndex = 0;
    Ref<InventoryInfo> m_sSelectInventory;
    bool m_bInitComplete = false;
    Ref<ResponseDataCommon> m_sChangeResponse;
    Ref<PartyEquipFavoListResponse> m_sFavoriteResponse;
    // Reported by IsBusy and stored apart from m_eStep, so a caller that depends on both has to
    // ask for both.
    bool m_bRequestNow = false;
};
