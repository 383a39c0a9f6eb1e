// The inn of a town: for a price in gems every member of the party gets full HP back and loses every abnormal state.
// The town map starts a visit with Init and waits until IsEnd; the inn asks, pays through the game server, heals the
// party in the player's room record and fills the members' HP bars behind a black cover.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/explore/village.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Button;
class Label;
class MultiPlay_CharaMemberData;
class Picture;
class ProgressBar;
class UITweenReset;

// One member's card: face, name and HP bar.
class INNCharaUI : public Component {
public:
    static constexpr float kHealSeconds = 2;

    void SetCharaData(Ref<MultiPlay_CharaMemberData> member);
    void SetHP(int now, int max, bool animated);
    void BringIn();
    void Dismiss();
    void StartHeal();
    bool IsEndHeal() const { return m_bEndHeal; }
    bool IsEndDismiss() const { return m_bEndDismiss; }
    void OnEndDismiss() { m_bEndDismiss = true; }
    void MarkLeaving() { m_bEndDismiss = false; }

    Handle<Picture> m_scrCharaFace;
    Handle<Label> m_scrCharaName;
    Handle<ProgressBar> m_scrHPSlider;
    Handle<UITweenReset> m_scrInOutTween;
    Handle<SceneObject> m_goHealEffect;

private:
    Routine HPSliderAnim(float target);

    bool m_bEndHeal = true;
    bool m_bEndDismiss = true;
    Ref<MultiPlay_CharaMemberData> m_clsMember;
};

class INNCharaUIList : public UIListViewBase<INNCharaUI> {
public:
    static constexpr float kCardInterval = 0.1f;

    void MakeObject(const List<Ref<MultiPlay_CharaMemberData>>& members);
    // Heals the party in the room record, then fills each card's bar; the callback comes once all are full.
    void Heal(Callback<> callback);
    void Dismiss(Callback<> callback, bool atOnce);
    bool IsEndHeal() const;

    Callback<> m_acOnEndHeal;
    Callback<> m_acOnEndDismiss;

protected:
    void OnUpdate() override;

private:
    Routine StartBringIn();
    Routine StartDismiss(bool atOnce);
    bool IsEndDismiss() const;
};

// Asks whether to stay, showing the price and the gems held.
class INNPopup : public Component {
public:
    enum class eButton { Yes, No, Cancel, EnumMax };
    enum class eLabel { CallUse, CallHave, Message, EnumMax };

    void Init(int iNeedCall, Callback<eButton> endDismiss, Callback<eButton> click);
    void SetLabelText(eLabel kind, const std::string& text);
    void OnClickYes();
    void OnClickNo();
    void OnClickCancel();
    void BringIn();
    void Dismiss();
    void OnEndDismiss();
    void OnAPIEnd(Ref<VillageHealResponse> reply);
    void OnDialogEnd();
    eButton GetClickedButton() const { return m_eClickedButton; }
    bool IsEnd() const { return Object()->IsActiveInHierarchy(); }

    List<Handle<Label>> m_scrLabelAry;
    Handle<UITweenReset> m_scrInOutTween;
    List<Handle<Button>> m_scrButtonAry;

protected:
    void OnWake() override;

private:
    void Decide(eButton button);

    eButton m_eClickedButton = eButton::EnumMax;
    Callback<eButton> m_acEndDismiss;
    Callback<eButton> m_acClick;
    int m_iNeedCall = 4;
};

class INNManager : public Component {
public:
    static constexpr float kCoverSeconds = 2;

    void Init(int iNeedCall);
    bool IsEnd() const { return !Object()->IsActiveInHierarchy(); }

    Handle<UITweenReset> m_scrBlackIn;
    Handle<UITweenReset> m_scrBlackOut;
    Handle<INNPopup> m_scrPopup;
    Handle<INNCharaUIList> m_scrCharaList;
    Handle<SceneObject> m_goBlack;

private:
    void OnPopupClicked(INNPopup::eButton button);
    void OnPopupEnd(INNPopup::eButton button);
    Routine HealIn();
    void OnHealEnd();
    void OnCharaDismissEnd();
    void OnDialogEnd();
};
