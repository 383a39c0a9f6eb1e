/*
 * Each component carries out one kind of step: Exec starts it, and IsEnd tells whether it is over.
 * In between, the end flags are changed by dialog callbacks, a routine or OnUpdate, so IsEnd means
 * something only after Exec has run. Dialog steps share MakeDialog and its m_bDialogEnd. Arrows
 * outlive the step that made them: they stay in a static list until AllArrowDestroy clears it.
 */
#include "game/tutorial/tutorial_commands.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(TutorialCommandBase, Component)
COMPONENT(TutorialCommandADV, TutorialCommandBase)
COMPONENT(TutorialCommandPopup, TutorialCommandBase)
COMPONENT(TutorialCommandWait, TutorialCommandBase)
COMPONENT(TutorialCommandWaitTouch, TutorialCommandBase)
COMPONENT(TutorialCommandWaitApproach, TutorialCommandBase)
COMPONENT(TutorialCommandArrow, TutorialCommandBase)
COMPONENT(TutorialCommandClickButton, TutorialCommandBase)
COMPONENT(TutorialCommandSkipSelect, TutorialCommandBase)

namespace {

// The fairy hovers this far in front of the point that the player is to reach.
constexpr Vec3 kFairyApproachShift{0, 0, -0.5f};

}  // namespace

void TutorialCommandBase::MakeDialog(std::string strTitle, std::string strMessage, std::string strButtonName) {
    const DialogCommon::Result callback{this, &TutorialCommandBase::OnDialogCommon};
    const Handle<DialogCommon> dialog =
        strTitle.empty() ? DialogCommon::CreateOKDialog(std::move(strMessage), callback)
                         : DialogCommon::CreateDialog(std::move(strTitle), std::move(strMessage), callback);
    if (!strButtonName.empty()) dialog->SetButton(std::move(strButtonName), EButtonKind::eNORMAL);
    // Closing the dialog sets this again through OnDialogCommon. It starts out true, so a step
    // that opens no dialog does not wait for one.
    m_bDialogEnd = false;
}

// --- A scenario

void TutorialCommandADV::Exec(const Ref<Tutorial::Data>& clsData) {
    const Handle<ADVManager> adv = ADVManager::Instance();
    const std::string name = clsData->GetParam(0);
    if (!name.empty()) adv->Load(name);
    // Without a playable scenario the step shows this dialog instead, with the asset name as its
    // message, and IsEnd then also waits for it to be closed.
    if (name.empty() || adv->IsEnd()) MakeDialog("会話アセットがありません", name, "");
}

bool TutorialCommandADV::IsEnd() {
    const Handle<ADVManager> adv = ADVManager::Instance();
    if (!adv->IsAlmostEnd()) return false;
    if (!adv->IsError()) return m_bDialogEnd;
    // IsEnd can be asked many times while the error lasts; the exchange lets only the first call
    // open the dialog. The step itself never ends after an error: OnADVErrorDialog ends the whole
    // run.
    if (!std::exchange(m_bReturnTitleDialog, true))
        DialogCommon::CreateOKDialog("通信に失敗しました。\nタイトルに戻ります。",
                                     {this, &TutorialCommandADV::OnADVErrorDialog});
    return false;
}

void TutorialCommandADV::OnADVErrorDialog(EButtonKind) {
    PhotonManager::SetIsTimeOut(false);
    PhotonManager::SetIsTimeOut_Log(false);
    TutorialManager::Instance()->ForceEnd();
    if (TutorialFairy::IsExist()) TutorialFairy::Instance()->Banish();
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, false, false, false);
}

// --- Dialogs and waits

void TutorialCommandPopup::Exec(const Ref<Tutorial::Data>& clsData) {
    // Title, message and button label, in that order; an empty label leaves the dialog's own.
    MakeDialog(clsData->GetParam(0), clsData->GetParam(1), clsData->GetParam(2));
}

void TutorialCommandWait::Exec(const Ref<Tutorial::Data>& clsData) {
    // A length that is no number waits no time, or the input blocker would stay up for good.
    const std::optional<float> seconds = Parse::Float(clsData->GetParam(0));
    if (!seconds) Log::Problem(fmt::format("Tutorial wait without a length: \"{}\"", clsData->GetParam(0)));
    // Zero and negative lengths end at once as well, but without a log entry.
    if (!seconds || *seconds <= 0) {
        m_bWaitEnd = true;
        return;
    }
    StartRoutine(WaitTime(*seconds));
}

Routine TutorialCommandWait::WaitTime(float seconds) {
    // Cleared here too, so that a second Exec on the same component waits again.
    m_bWaitEnd = false;
    co_await WaitSeconds{seconds};
    m_bWaitEnd = true;
}

void TutorialCommandWaitTouch::Exec(const Ref<Tutorial::Data>& clsData) {
    m_fTouchTime = 0;
    m_fNeedTouchTime = clsData->GetParamFloat(0, 0.5f);
}

void TutorialCommandWaitTouch::OnUpdate() {
    const Handle<Game_InputManager> input = Game_InputManager::GetInst();
    const bool pressed = input && input->IsPress(Game_InputManager::eControlKind::CharaMove);
    // Only one unbroken press counts. With 0.5 needed, holding for 0.4, letting go and holding for
    // 0.3 leaves 0.3, and the step goes on. A missing input manager resets the count like a
    // release.
    m_fTouchTime = pressed ? m_fTouchTime + Time::Delta() : 0;
}

void TutorialCommandWaitApproach::Exec(const Ref<Tutorial::Data>& clsData) {
    m_eKind = clsData->eKind;
    // Any other kind counts as reached from the start, so the step cannot hang on it.
    m_bApproach = m_eKind != eExecKind::WaitApproachObject && m_eKind != eExecKind::WaitApproachFairy;
    m_fPlayerDist = clsData->GetParamFloat(0, 1);
    if (m_eKind != eExecKind::WaitApproachObject) return;
    m_strObjName = clsData->GetParam(1);
    // Looked up only once. If nothing is found, the first update that has a player logs a warning
    // and ends the step.
    m_goWaitObj = SceneObject::Find(m_strObjName);
}

void TutorialCommandWaitApproach::OnUpdate() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // Without a player the step keeps waiting.
    if (!player || m_bApproach) return;
    m_v3Target = {};
    if (m_eKind == eExecKind::WaitApproachObject) {
        if (!m_goWaitObj) {
            Log::Warning("ない {}", m_strObjName);
            m_bApproach = true;
            return;
        }
        m_v3Target = m_goWaitObj->Position();
    } else {
        m_v3Target = TutorialFairy::Instance()->GetFairyTargetPos() + kFairyApproachShift;
    }
    const Vec3 offset = player->Object()->Position() - m_v3Target;
    // Squared lengths are compared, which saves a root. With a distance of 1, an offset of (0.6,
    // 0, 0.6) gives 0.72 and counts as reached; an offset of exactly 1 does not.
    if (glm::dot(offset, offset) >= m_fPlayerDist * m_fPlayerDist) return;
    m_goWaitObj = nullptr;
    m_bApproach = true;
    player->ForceAddPos(0);
}

// --- Arrows and buttons

void TutorialCommandArrow::Exec(const Ref<Tutorial::Data>& clsData) {
    m_bEnd = false;
    // An absent parameter means true, so only an explicit 0 clears the arrows.
    if (!clsData->GetParamBool(0, true)) {
        AllArrowDestroy();
        m_bEnd = true;
        return;
    }
    m_strRootName = clsData->GetParam(1);
    // With no name there is nothing to point at and the step ends. If the object is not there yet,
    // m_bEnd stays false and OnUpdate keeps trying.
    m_bEnd = m_strRootName.empty() || MakeArrow(m_strRootName);
}

void TutorialCommandArrow::AllArrowDestroy() {
    // The exchange empties the shared list before anything is destroyed, so no handle to a
    // destroyed arrow stays in it.
    for (const Handle<TutorialArrow>& arrow : std::exchange(s_scrArrowList, {}))
        if (arrow) Destroy(arrow->Object());
}

bool TutorialCommandArrow::MakeArrow(const std::string& strRootName) {
    const Handle<SceneObject> root = SceneObject::Find(strRootName);
    if (!root) return false;
    const Handle<SceneObject> arrow =
        Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), root, false, false, true);
    s_scrArrowList.Add(arrow->Add<TutorialArrow>());
    return true;
}

void TutorialCommandArrow::OnUpdate() {
    if (m_bEnd) return;
    m_fWaitTime += Time::Delta();
    m_fTotalWait += Time::Delta();
    // At 0.06 seconds a frame the sum passes 0.2 on the fourth frame, at 0.24, and the search is
    // repeated then.
    if (m_fWaitTime <= kRetrySeconds) return;
    m_fWaitTime = 0;
    m_bEnd = MakeArrow(m_strRootName);
    // Checked after the attempt, so the object gets one last chance once the ten seconds are over.
    if (!m_bEnd && m_fTotalWait >= kGiveUpSeconds) {
        Log::Problem(fmt::format("Tutorial arrow: no object \"{}\"", m_strRootName));
        m_bEnd = true;
    }
}

void TutorialCommandClickButton::Exec(const Ref<Tutorial::Data>& clsData) {
    const Handle<SceneObject> target = SceneObject::Find(clsData->GetParam(0));
    // A missing object or button is passed over silently. The base IsEnd is true, so the step is
    // over at once either way.
    if (const Handle<Button> button = target ? target->Get<Button>() : nullptr) button->Click();
}

// --- Skipping

void TutorialCommandSkipSelect::Exec(const Ref<Tutorial::Data>& clsData) {
    m_bEnd = false;
    // Parameter 0 is the question, 1 the label for going on and 2 the label for skipping; empty
    // labels fall back on yes and no.
    const std::string keep = clsData->GetParam(1), skip = clsData->GetParam(2);
    const Handle<DialogCommon> dialog =
        DialogCommon::CreateForceYesNODialog(clsData->GetParam(0), {this, &TutorialCommandSkipSelect::OnDialogEnd});
    dialog->SetButton(skip.empty() ? "いいえ" : skip, EButtonKind::eCANCEL, keep.empty() ? "はい" : keep,
                      EButtonKind::eDECIDE);
}

void TutorialCommandSkipSelect::OnDialogEnd(EButtonKind eReslut) {
    // Any result other than the decide button counts as a skip.
    TutorialManager::Instance()->SetSkip(eReslut != EButtonKind::eDECIDE);
    m_bEnd = true;
}
