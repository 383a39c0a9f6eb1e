/*
 * Runs a visit from the first check until the inn hides itself. INNManager::Init turns away a
 * party that needs no rest or cannot pay; otherwise it shows the member cards and the question.
 * The popup reports twice: at the decision, when a No or Cancel sends the cards away, and after
 * its closing tween, when a Yes starts HealIn. The card list then heals the party, fills the bars
 * and dismisses the cards, polling their end flags in OnUpdate to fire its callbacks. Each path
 * ends by deactivating the manager's object, which is the state IsEnd reads.
 */
#include "game/party/inn/inn_manager.h"

#include "engine/base/format.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/quests/guide_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(INNCharaUI, Component, FIELDS(m_scrCharaFace, m_scrCharaName, m_scrHPSlider, m_scrInOutTween, m_goHealEffect))
COMPONENT(INNCharaUIList, UIListView)
COMPONENT(INNPopup, Component, FIELDS(m_scrLabelAry, m_scrInOutTween, m_scrButtonAry),
          METHODS(OnClickYes, OnClickNo, OnClickCancel))
COMPONENT(INNManager, Component, FIELDS(m_scrBlackIn, m_scrBlackOut, m_scrPopup, m_scrCharaList, m_goBlack))

namespace {

// The heal of a stay: every member (range 1) by a whole maximum of HP, of every abnormal state.
constexpr float kFullHeal = 100;
constexpr int kUseHeal = 0;
constexpr int kRangeAll = 1;

}  // namespace

// --- A member's card ---------------------------------------------------------------------------------------------

void INNCharaUI::SetCharaData(Ref<MultiPlay_CharaMemberData> member) {
    // The member is kept because StartHeal later reads the HP from it again. With a null member
    // the card's widgets stay as they were.
    m_clsMember = std::move(member);
    if (!m_clsMember) return;
    if (m_scrCharaFace) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(m_clsMember->CharaID()), m_scrCharaFace);
    if (m_scrCharaName) m_scrCharaName->text = std::string(m_clsMember->Name());
    SetHP(m_clsMember->HP(), m_clsMember->HPMax(), false);
    if (m_scrInOutTween) m_scrInOutTween->SetStart(false);
}

void INNCharaUI::SetHP(int now, int max, bool animated) {
    // A maximum of zero gives an empty bar instead of a division by zero. The casts keep the
    // fraction: 30 of 120 gives 0.25, where integer division would give 0.
    const float value = max > 0 ? static_cast<float>(now) / static_cast<float>(max) : 0;
    if (animated) {
        StartRoutine(HPSliderAnim(value));
        return;
    }
    if (m_scrHPSlider) m_scrHPSlider->SetValue(value, Notify::No);
}

void INNCharaUI::BringIn() {
    if (!m_scrInOutTween) return;
    // The finish handler goes first, so that an OnEndDismiss left over from an earlier Dismiss is
    // not called when the card has come in.
    m_scrInOutTween->ResetOnFinish();
    m_scrInOutTween->ResetTweenForward();
}

void INNCharaUI::Dismiss() {
    m_bEndDismiss = false;
    // Without a tween nothing would ever report the end, so the card counts as gone at once and
    // the list's callback is not held up.
    if (!m_scrInOutTween) return OnEndDismiss();
    m_scrInOutTween->SetOnFinish({this, &INNCharaUI::OnEndDismiss});
    m_scrInOutTween->ResetTweenReverse();
}

void INNCharaUI::StartHeal() {
    if (m_clsMember) SetHP(m_clsMember->HP(), m_clsMember->HPMax(), true);
}

// The bar grows as the square root of the time, so that it fills quickly and settles on the value.
Routine INNCharaUI::HPSliderAnim(float target) {
    m_bEndHeal = false;
    if (m_goHealEffect) m_goHealEffect->SetActive(true);
    const float start = m_scrHPSlider ? m_scrHPSlider->Value() : target;
    // Dividing by the root of the full time makes the curve meet the target exactly at
    // kHealSeconds. From 0.2 to 1 the rate is 0.8 / √2, about 0.57; after 0.5 of the 2 seconds the
    // bar is already at 0.6, half of the way.
    const float rate = (target - start) / std::sqrt(kHealSeconds);
    float elapsed = 0;
    while (elapsed < kHealSeconds) {
        if (m_scrHPSlider) m_scrHPSlider->SetValue(Math::Clamp01(start + rate * std::sqrt(elapsed)), Notify::No);
        co_await NextFrame{};
        elapsed += Time::Delta();
    }
    // The last step of the loop falls short of the full time, so the exact target is set here. The
    // flag follows last, since the list takes it as the sign that this bar is done.
    if (m_scrHPSlider) m_scrHPSlider->SetValue(target, Notify::No);
    if (m_goHealEffect) m_goHealEffect->SetActive(false);
    m_bEndHeal = true;
}

// --- The cards ---------------------------------------------------------------------------------------------------

void INNCharaUIList::MakeObject(const List<Ref<MultiPlay_CharaMemberData>>& members) {
    Clear();
    for (const Ref<MultiPlay_CharaMemberData>& member : members) GetObject()->SetCharaData(member);
    Reposition();
    // A bring-in or dismissal still running from an earlier visit would otherwise go on moving the
    // new cards.
    StopAllRoutines();
    StartRoutine(StartBringIn());
}

Routine INNCharaUIList::StartBringIn() {
    for (int i = 0; i < UseCount(); ++i) {
        // The wait comes before the card, so three cards start at about 0.1, 0.2 and 0.3 seconds.
        // The index is tested after it because the list may have changed meanwhile.
        co_await WaitSeconds{kCardInterval};
        if (m_vObjectList.HasIndex(i)) m_vObjectList[i]->BringIn();
    }
}

Routine INNCharaUIList::StartDismiss(bool atOnce) {
    for (int i = 0; i < UseCount(); ++i) {
        if (m_vObjectList.HasIndex(i)) m_vObjectList[i]->Dismiss();
        // With atOnce no wait is reached and all cards leave in the same step; otherwise they
        // start 0.1 seconds apart, the first without delay.
        if (!atOnce) co_await WaitSeconds{kCardInterval};
    }
}

void INNCharaUIList::Heal(Callback<> callback) {
    m_acOnEndHeal = std::move(callback);
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) {
        // The ids of all abnormal states in the master data are passed, so the heal does not
        // depend on which ones the members have. Without that table the list is empty and HP alone
        // is healed.
        auto states = List<int>::Empty();
        if (MasterData::AbnormalState)
            for (const Ref<AbnormalState>& row : MasterData::AbnormalState->List()) states.Add(row->id);
        PhotonView_MultiPlay::MemberHeal(*own, {kFullHeal}, states, kUseHeal, kRangeAll);
    }
    // This must come after MemberHeal: StartHeal takes its target from the member's HP at the
    // moment of the call.
    for (int i = 0; i < UseCount(); ++i)
        if (m_vObjectList.HasIndex(i)) m_vObjectList[i]->StartHeal();
}

void INNCharaUIList::Dismiss(Callback<> callback, bool atOnce) {
    m_acOnEndDismiss = std::move(callback);
    StopAllRoutines();
    // Every card counts as leaving from now on, also those whose turn has not come, so that the callback waits for
    // the last of them.
    for (int i = 0; i < UseCount(); ++i)
        if (m_vObjectList.HasIndex(i)) m_vObjectList[i]->MarkLeaving();
    StartRoutine(StartDismiss(atOnce));
}

bool INNCharaUIList::IsEndHeal() const {
    for (int i = 0; i < UseCount(); ++i)
        if (m_vObjectList.HasIndex(i) && !m_vObjectList[i]->IsEndHeal()) return false;
    return true;
}

bool INNCharaUIList::IsEndDismiss() const {
    for (int i = 0; i < UseCount(); ++i)
        if (m_vObjectList.HasIndex(i) && !m_vObjectList[i]->IsEndDismiss()) return false;
    return true;
}

void INNCharaUIList::OnUpdate() {
    // The callback is taken out of the field before it is called, so it runs once and may store a
    // new one. OnHealEnd does so by way of Dismiss, and the next line then tests that new callback
    // in the same update; the cards marked as leaving keep it from firing too early.
    if (m_acOnEndHeal && IsEndHeal()) std::exchange(m_acOnEndHeal, {})();
    if (m_acOnEndDismiss && IsEndDismiss()) std::exchange(m_acOnEndDismiss, {})();
}

// --- The question ------------------------------------------------------------------------------------------------

void INNPopup::OnWake() {
    // The order has to match the buttons in m_scrButtonAry: Yes, No, Cancel. A shorter array or an
    // empty slot is passed over.
    const Callback<> handlers[] = {
        {this, &INNPopup::OnClickYes}, {this, &INNPopup::OnClickNo}, {this, &INNPopup::OnClickCancel}};
    for (int i = 0; i < 3 && i < m_scrButtonAry.Count(); ++i)
        if (m_scrButtonAry[i]) m_scrButtonAry[i]->onClick.Set(handlers[i]);
    if (m_scrInOutTween) m_scrInOutTween->SetStart(false);
    Object()->SetActive(false);
}

void INNPopup::Init(int iNeedCall, Callback<eButton> endDismiss, Callback<eButton> click) {
    // EnumMax stands for no answer yet. The click handlers act only in this state, so it has to be
    // restored for each visit.
    m_eClickedButton = eButton::EnumMax;
    m_acEndDismiss = std::move(endDismiss);
    m_acClick = std::move(click);
    m_iNeedCall = iNeedCall;
    SetLabelText(eLabel::CallUse, Format::Number(iNeedCall, "N0"));
    SetLabelText(eLabel::CallHave, Format::Number(GameStateManager::Instance()->Call(), "N0"));
    SetLabelText(eLabel::Message, fmt::format("HP、状態異常が回復します。\n{}ジェムで休憩しますか？", iNeedCall));
    // OnWake leaves the popup hidden, so it is shown here, once the texts are in place, and then
    // tweened in.
    Object()->SetActive(true);
    BringIn();
}

void INNPopup::SetLabelText(eLabel kind, const std::string& text) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(eLabel::EnumMax) || !m_scrLabelAry.HasIndex(index)) return;
    if (m_scrLabelAry[index]) m_scrLabelAry[index]->text = text;
}

void INNPopup::BringIn() {
    if (!m_scrInOutTween) return;
    m_scrInOutTween->ResetOnFinish();
    m_scrInOutTween->ResetTweenForward();
}

void INNPopup::OnClickYes() {
    if (m_eClickedButton != eButton::EnumMax) return;
    // The gems are compared again at the click, against the price stored by Init. If they fall
    // short, closing the notice counts as Cancel and no request is sent.
    if (GameStateManager::Instance()->Call() < m_iNeedCall) {
        DialogCommon::CreateDialog("", "ジェムが不足しているため、\n宿屋を利用できません",
                                   {this, [this](EButtonKind) { OnDialogEnd(); }});
        return;
    }
    // One answer a visit: the question is closed while the server books the stay.
    for (const Handle<Button>& button : m_scrButtonAry)
        if (button) button->interactable = false;
    NetworkManager::VillageHeal(Game_TownMap_Manager::GetTownId(), {this, &INNPopup::OnAPIEnd});
}

void INNPopup::OnClickNo() {
    if (m_eClickedButton == eButton::EnumMax) Decide(eButton::No);
}

void INNPopup::OnClickCancel() {
    if (m_eClickedButton == eButton::EnumMax) Decide(eButton::Cancel);
}

void INNPopup::OnAPIEnd(Ref<VillageHealResponse> reply) {
    // Yes needs a reply without an error and with HEAL equal to 1. Anything else, a null reply
    // included, becomes Cancel, so the cards leave and no heal starts.
    Decide(reply && reply->ERR == 0 && reply->API && reply->API->HEAL == 1 ? eButton::Yes : eButton::Cancel);
}

void INNPopup::OnDialogEnd() {
    Decide(eButton::Cancel);
}

void INNPopup::Decide(eButton button) {
    for (const Handle<Button>& each : m_scrButtonAry)
        if (each) each->interactable = true;
    // The answer is stored before the callbacks, because OnEndDismiss passes it on after the
    // tween. m_acClick runs now, so on No or Cancel the cards leave together with the popup.
    m_eClickedButton = button;
    if (m_acClick) m_acClick(button);
    Dismiss();
}

void INNPopup::Dismiss() {
    if (!m_scrInOutTween) return OnEndDismiss();
    m_scrInOutTween->SetOnFinish({this, &INNPopup::OnEndDismiss});
    m_scrInOutTween->ResetTweenReverse();
}

void INNPopup::OnEndDismiss() {
    if (m_acEndDismiss) m_acEndDismiss(m_eClickedButton);
    Object()->SetActive(false);
}

// --- The inn -----------------------------------------------------------------------------------------------------

void INNManager::Init(int iNeedCall) {
    Object()->SetActive(true);
    // Everything is hidden first, since both refusals below return early and show nothing but
    // their dialog. This also takes away a cover left active by the last stay.
    if (m_scrCharaList) m_scrCharaList->Object()->SetActive(false);
    if (m_scrPopup) m_scrPopup->Object()->SetActive(false);
    if (m_goBlack) m_goBlack->SetActive(false);

    auto members = List<Ref<MultiPlay_CharaMemberData>>::Empty();
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        for (const auto& [index, member] : own->MemberList)
            if (member) members.Add(member);
    // One member below full HP or with any state is enough: 100/100 and 80/100 make a stay
    // worthwhile. A missing room record gives an empty list, which counts as no need.
    const bool needed = members.Exists([](const Ref<MultiPlay_CharaMemberData>& member) {
        return member->HP() < member->HPMax() || member->IsAnyState();
    });
    if (!needed) {
        DialogCommon::CreateDialog("宿に泊まる必要がありません。\n宿屋から離れます。",
                                   {this, [this](EButtonKind) { OnDialogEnd(); }});
        return;
    }
    if (GameStateManager::Instance()->Call() < iNeedCall) {
        DialogCommon::CreateDialog(fmt::format("宿屋で回復するには\n{}ジェム必要です。\n\nジェムが不足しているため、\n"
                                               "宿屋を利用できません。",
                                               iNeedCall),
                                   {this, [this](EButtonKind) { OnDialogEnd(); }});
        return;
    }
    if (m_scrCharaList) m_scrCharaList->Object()->SetActive(true);
    if (m_scrPopup) {
        m_scrPopup->Object()->SetActive(true);
        m_scrPopup->Init(iNeedCall, {this, &INNManager::OnPopupEnd}, {this, &INNManager::OnPopupClicked});
    }
    if (m_scrCharaList) m_scrCharaList->MakeObject(members);
}

void INNManager::OnPopupClicked(INNPopup::eButton button) {
    // A Yes leaves the cards in place, because their bars are to be filled by the heal.
    if (button != INNPopup::eButton::No && button != INNPopup::eButton::Cancel) return;
    if (m_scrCharaList)
        m_scrCharaList->Dismiss({this, &INNManager::OnCharaDismissEnd}, true);
    else
        OnCharaDismissEnd();
}

void INNManager::OnPopupEnd(INNPopup::eButton button) {
    // This arrives after the popup's closing tween, so the cover does not start while the question
    // is still leaving. No and Cancel were already dealt with at the click.
    if (button == INNPopup::eButton::Yes) StartRoutine(HealIn());
}

Routine INNManager::HealIn() {
    if (m_goBlack) m_goBlack->SetActive(true);
    if (m_scrBlackIn) m_scrBlackIn->ResetTweenForward();
    // The healing waits until the cover has had its 2 seconds.
    co_await WaitSeconds{kCoverSeconds};
    if (m_scrCharaList)
        m_scrCharaList->Heal({this, &INNManager::OnHealEnd});
    else
        OnHealEnd();
}

void INNManager::OnHealEnd() {
    if (const Handle<GuideManager> guide = GuideManager::Instance())
        guide->Init("HP、状態異常が回復しました", eSoundID::system_011);
    // Here the cards leave one after the other, unlike after a refusal, and the visit ends with
    // the last of them.
    if (m_scrCharaList)
        m_scrCharaList->Dismiss({this, &INNManager::OnCharaDismissEnd}, false);
    else
        OnCharaDismissEnd();
    if (m_scrBlackOut) m_scrBlackOut->ResetTweenReverse();
}

void INNManager::OnCharaDismissEnd() {
    // Deactivating the whole object makes IsEnd true.
    Object()->SetActive(false);
}

void INNManager::OnDialogEnd() {
    Object()->SetActive(false);
}
