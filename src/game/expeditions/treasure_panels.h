// The pieces that the expedition screens share: a panel that shows one target or formation, the target list, the
// preparation panel with its success rate, the character cards, the dialogs and the result.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/hud/game_ui_status.h"
#include "game/messages/battle/hunt.h"
#include "game/ui/widgets/ui_list_view_base.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;
class Button;
class EquipWeaponElementInfo;
class Grid;
class ItemBar;
class ItemBarList;
class Label;
class Picture;
class ProgressBar;
class Sprite;
class UITweenReset;
struct PartyMember;

// A panel that shows one `HuntInfo`.
class TreasureTargetInfoBase : public Component {
public:
    static constexpr int ciMEMBER_MAX = 5;
    enum class EStat { eNONE, eRUNNING, eDONE };

    // The time left, or a mark for the state.
    struct RemainTime {
        Handle<Label> sTime;
        Handle<SceneObject> goRunning;
        Handle<SceneObject> goNone;
        Handle<SceneObject> goDone;
        FIELDS(sTime, goRunning, goNone, goDone)

        void Init(const Ref<HuntInfo>& info);
    };
    // The faces of a formation; icon i for position i + 1.
    struct Member {
        List<Handle<Picture>> atxIcon;
        FIELDS(atxIcon)

        void Init(const List<Ref<FormationInfo>>& member);
    };
    // The rows of the bonus conditions, or of the required ones.
    struct Bonus {
        List<Handle<Label>> asLabel;
        List<Handle<SceneObject>> agoCheck;
        FIELDS(asLabel, agoCheck)

        void Init(const Ref<HuntInfo>& info) { Show(info, 0); }

    protected:
        void Show(const Ref<HuntInfo>& info, int essential);
    };
    struct Condition : Bonus {
        FIELDS(asLabel, agoCheck)

        void Init(const Ref<HuntInfo>& info) { Show(info, 1); }
    };
    // The featured treasure and the possible items.
    struct Reward {
        Handle<ItemBarList> sFeature;
        Handle<ItemBarList> sGrid;
        FIELDS(sFeature, sGrid)

        void Init(const Ref<HuntReward>& reward);
    };

    // The words of one condition.
    static std::string ConditionText(const JoinCondition& condition);

    virtual void Init(Ref<HuntInfo> info);
    const Ref<HuntInfo>& Info() const { return m_sInfo; }

    Handle<Label> m_sName;
    Handle<SceneObject> m_goEventMark;

protected:
    Ref<HuntInfo> m_sInfo;
};

// Every featured reward of a target, six to a line.
class TreasureFeatureList : public UIWrapListBase {
public:
    static constexpr int ciITEM_MAX = 6;
    void Init(List<Ref<PresentItemInfo>> items);
    void OnClose();
    void OnDetail(Handle<ItemBar> target);
    void InitItem(int index, Handle<SceneObject> target) override;

    Handle<SceneObject> m_trDetailRoot;

private:
    List<Ref<PresentItemInfo>> m_vItem;
};

// One target in the list.
class TreasureTargetItem : public TreasureTargetInfoBase {
public:
    static std::string DurationText(int64_t seconds);

    void Init(Ref<HuntInfo> info) override;

    Handle<Label> m_sTime;
    Reward m_sReward;
    Condition m_sCondition;
    Handle<SceneObject> m_goRunning;
    Handle<SceneObject> m_goDecideButton;
    Handle<SceneObject> m_goTimeRoot;
};

// A target's name and event mark, with every condition it sets, the required ones and those that earn a bonus.
class TreasureDetail : public TreasureTargetInfoBase {
public:
    void Init(Ref<HuntInfo> info) override;
    void OnClose();

    Handle<SceneObject> m_sDetailRoot;
    Condition m_sCondition;
    Bonus m_sBonus;
};

// The player's expedition tickets, counting towards the amount held.
class TreasureTicket : public Game_UI_Status_Base {
public:
    static constexpr int ciTICKET_ID = 55;
    int Shown() const { return m_iDispTicket; }

    Handle<Picture> m_txTicketIcon;
    Handle<Label> m_sTicket;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    int m_iDispTicket = 0;
};

class TreasurePartyEdit;
class TreasurePreparation;

// The targets of the summary, for one free formation.
class TreasureTargetList : public UIListViewBase<TreasureTargetItem> {
public:
    void Init(List<Ref<HuntInfo>> targetList, int formID, Callback<eHuntReturnType> onClose);
    void OnSelect(Handle<TreasureTargetItem> target);
    void OnFeatureList(Handle<TreasureTargetItem> target);
    void OnDetail(Handle<TreasureTargetItem> target);
    void OnClose();
    void OnCloseEnd();
    bool IsShown() const;
    bool IsBlocked() const { return static_cast<bool>(m_goCollision); }

    Handle<UITweenReset> m_sAnim;
    Handle<TreasurePreparation> m_sPreparation;
    Handle<TreasureFeatureList> m_sFeatureList;
    Handle<TreasureDetail> m_sDetail;

protected:
    void OnDisable() override;

private:
    void DropBlocker();

    List<Ref<HuntInfo>> m_vList;
    int m_iFormID = 0;
    Callback<eHuntReturnType> m_sOnCloseEvent;
    eHuntReturnType m_eResult = eHuntReturnType::None;
    Handle<SceneObject> m_goCollision;
};

// Bars for the shares of the grades, the share of the best one and its name.
class TreasureSuccessRate : public Component {
public:
    enum class ERate { eNORMAL = 1, eGREAT, eHIGH_GREAT };
    static std::string RateName(int grade);
    static Color RateColor(int grade);

    void Init(List<Ref<HuntRate>> rates, bool immidiate);
    const List<float>& TargetValues() const { return m_afTargetValue; }
    int SuccessKind() const { return m_iSuccessKind; }

    List<Handle<Sprite>> m_asRateFrame;
    Handle<Label> m_sSuccessPercent;
    Handle<Label> m_sSuccessKind;
    List<Handle<ProgressBar>> m_asGraphs;
    Handle<UITweenReset> m_sChangeAnim;
    float m_fLerpRate = 0.5f;

protected:
    void OnUpdate() override;

private:
    List<float> m_afTargetValue;
    int m_iSuccessKind = 0;
};

// A character card of a formation: the bust-up and the level, or an empty mark.
class TreasureMemberInfo : public Component {
public:
    virtual void Init(int index, Ref<FormationInfo> form);
    virtual void Init(int index);
    int Index() const { return m_iIndex; }
    // Six marks, tiered past six breaks.
    void SetLimitbreak(int num);
    List<std::string> LimitbreakSprites() const;

    Handle<SceneObject> m_goInfoRoot;
    Handle<SceneObject> m_goEmptyMark;
    Handle<Picture> m_txCharaIcon;
    Handle<Label> m_sLevel;
    Handle<Grid> m_sLimitbreakGrid;
    Handle<EquipWeaponElementInfo> m_sWeaponInfo;

protected:
    int m_iIndex = 0;
};

// A card that marks the bonus conditions that its character earns.
class TreasurePartyEditChara : public TreasureMemberInfo {
public:
    void Init(int index, Ref<FormationInfo> form) override;
    void Init(int index) override;
    void SetBonus(const List<List<int>>& bonus);
    void ResetBonus();
    void SetSelect(bool sw);
    bool IsSelect() const;
    int CharaID() const { return m_iChara; }

    Handle<SceneObject> m_goSelect;
    Handle<SceneObject> m_goBonusRoot;
    List<Handle<SceneObject>> m_agoBonus;

protected:
    int m_iChara = 0;
};

// Where a formation is made for one target and sent off, or an expedition under way is looked at.
class TreasurePreparation : public TreasureTargetItem {
public:
    using TreasureTargetItem::Init;
    struct Party {
        List<Handle<TreasurePartyEditChara>> asMember;
        FIELDS(asMember)

        void Init(const Ref<HuntInfo>& info);
    };

    void Init(int formID, Ref<HuntInfo> info, Callback<eHuntReturnType> onClose);
    void InitDetail(Ref<HuntInfo> info, Callback<eHuntReturnType> onClose);
    void UpdateInfo(Ref<HuntInfo> info);
    bool IsShown() const;

    void OnRecommend();
    void OnChooseParty();
    void OnDecide();
    void OnDecideResult(bool decide, eHuntReturnType result, int wealthKind);
    void OnImmidiate();
    void OnImmidiateConfirmResult(bool decide, eHuntReturnType result, int wealthKind);
    void OnGiveup();
    void OnBack();
    void OnCloseEnd();

    Handle<Label> m_sCost;
    Handle<Picture> m_txCostIcon;
    Handle<TreasureSuccessRate> m_sSuccessRate;
    Bonus m_sBonus;
    Party m_sParty;
    Handle<Button> m_sDecideButton;
    Handle<Button> m_sRecommendButton;
    Handle<Button> m_sPartyEditoButton;
    Handle<Button> m_sImmidiateButton;
    Handle<Button> m_sGiveupButton;
    Handle<UITweenReset> m_sAnim;
    Handle<AnimationController> m_sRateAnim;

private:
    void Open(Ref<HuntInfo> hunt, Callback<eHuntReturnType> onClose, bool detail);
    void Show(const Ref<HuntInfo>& hunt, bool immidiate);
    void InitCost();
    void UpdateRate(bool immidiate);
    void ShowResult(Ref<HuntResult> result);
    Handle<TreasurePartyEdit> PartyEditor() const;
    int FormID() const;

    int m_iFormID = 0;
    bool m_bEnableCost = false;
    Color m_cEnough;  // the cost's own colour, shown while it can be paid
    bool m_bColorKept = false;
    eHuntReturnType m_eResult = eHuntReturnType::None;
    Callback<eHuntReturnType> m_sOnCloseEvent;
};

// The price of finishing at once in one currency.
class TreasureDialogPriceItem : public Component {
public:
    void Init(int remainSec, const Ref<DfCntInfo>& price);
    int WealthKind() const { return m_iWealthKind; }

    Handle<Label> m_sNum;
    Handle<Label> m_sHave;
    Handle<Picture> m_txIcon;
    Handle<Button> m_sButton;

private:
    int m_iWealthKind = 0;
    Color m_cEnough;  // the price's own colour, shown while it can be paid
    bool m_bColorKept = false;
};

// The departure confirmation, and the choice of a currency for finishing at once.
class TreasureDialog : public Component {
public:
    using ConfirmResult = Callback<bool, eHuntReturnType, int>;
    // Seconds left, divided by the seconds that one unit buys, rounded up.
    static int ImmidiatePrice(int remainSec, int secondsPerUnit);

    static Handle<TreasureDialog> Create();
    void InitDepartureConfirm(Ref<HuntInfo> info, ConfirmResult onResult);
    void InitImmidiate(Ref<HuntInfo> info, ConfirmResult onResult);

    void OnDecide();
    void OnCancel();
    void OnImmidiate();
    void OnSelectWealth(Handle<TreasureDialogPriceItem> target);
    void OnImmidiateCancel();
    void OnPaymentDecide();
    void OnPaymentCancel();

    Handle<SceneObject> m_sDepartureConfirm;
    Handle<Picture> m_txIcon;
    Handle<Label> m_sCost;
    Handle<Label> m_sHave;
    Handle<SceneObject> m_sImmidiateButton;
    Handle<SceneObject> m_sImmidiate;
    Handle<Label> m_sRemainTime;
    List<Handle<TreasureDialogPriceItem>> m_vPrice;
    Handle<Label> m_sWealthCompensation;
    Handle<Label> m_sWealthFree;
    // The last question before the payment.
    Handle<SceneObject> m_sPaymentConfirm;
    Handle<Label> m_sPayContent;
    Handle<Label> m_sPayRemainTime;
    Handle<Picture> m_txPayIcon;
    Handle<Label> m_sPayPrice;
    Handle<Label> m_sPayHave;
    Handle<Label> m_sPayHaveName;
    // The paid part of the paid currency, shown beside its free part.
    Handle<SceneObject> m_goPayComp;
    Handle<Label> m_sPayComp;
    // The face of the character that a wealth belongs to.
    Handle<Picture> m_txPayFace;

    // While a part goes out, touches and the back key reach none of them.
    bool IsClosing() const { return static_cast<bool>(m_goCollision); }

protected:
    void OnDisable() override { Unblock(); }

private:
    void Report(bool decide, eHuntReturnType result, int wealthKind);
    void OpenImmidiate(bool close);
    // Each part comes in and goes out by its own motion; `then` follows once it is out.
    void Bring(const Handle<SceneObject>& part);
    void Take(const Handle<SceneObject>& part, Callback<> then);
    void Unblock();
    void OnCloseEnd();
    void OnNext();
    void DispSelectWealth();
    void OnImmidiateCloseEnd();

    Ref<HuntInfo> m_sInfo;
    ConfirmResult m_sOnResult;
    bool m_bClose = true;
    int m_iSelectWealth = 0;
    Handle<SceneObject> m_goCollision;
};
