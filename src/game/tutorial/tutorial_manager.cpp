/*
 * Plays one scripted tutorial at a time as a state machine that moves on once per update.
 * ExecTutorial loads the step list and names the run; OnUpdate then takes the steps through Make,
 * Control_Init, Control_Wait and NextStep until the index passes the list, settles the done-flags
 * and calls back. A table says who carries out a kind of step: a command component, the window,
 * the fairy, the manager itself or nobody. The step index, the current step and m_bCommandEnd tie
 * these methods together, and the touch collider closes the screen between steps.
 */
#include "game/tutorial/tutorial_manager.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_feature_commands.h"
#include "game/tutorial/tutorial_window.h"
#include "game/tutorial/ui_tutorial_switch.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialManager, Component, FIELDS(m_goCollider))

namespace {

// A bit, not a layer number: it is added to a camera's culling mask and is the whole of its event
// mask during a button step.
constexpr int kMaskLayerBit = 1 << UILayer::kMask;
// Positions in a step's parameters. Their meaning depends on the kind: position 1 is the arrow
// switch of a button step but the delay of a window step.
constexpr int kButtonNameParam = 0;
constexpr int kButtonArrowParam = 1;
constexpr int kWindowDelayParam = 1;

// Gives each command type a plain function of the same signature, so that a table row can hold it
// and Make can create the component later without knowing its type.
template <class Command>
Handle<TutorialCommandBase> AddCommand(Handle<SceneObject> host) {
    return host->Add<Command>();
}

using K = eExecKind;
using R = TutorialManager::eStepRunner;

// Who carries out each kind of step. A kind that is missing here cannot be run.
const std::map<eExecKind, TutorialManager::StepHandler> kSteps{
    {K::ADV, {R::Command, AddCommand<TutorialCommandADV>}},
    {K::WindowInfo, {R::Window}},
    {K::WindowData, {R::Nothing}},
    {K::Button, {R::Manager}},
    {K::Popup, {R::Command, AddCommand<TutorialCommandPopup>}},
    {K::Wait, {R::Command, AddCommand<TutorialCommandWait>}},
    {K::FairyAppear, {R::Fairy}},
    {K::FairyMove, {R::Fairy}},
    {K::FairyMove2, {R::Fairy}},
    {K::FairyMove3, {R::Fairy}},
    {K::FariyWait, {R::Fairy}},
    {K::FairyPick, {R::Fairy}},
    {K::FairyRotate, {R::Fairy}},
    {K::FairyRotate2, {R::Fairy}},
    {K::FairyRotate3, {R::Fairy}},
    {K::FairyBanish, {R::Fairy}},
    {K::FairySpotLight, {R::Fairy}},
    {K::WaitTouch, {R::Command, AddCommand<TutorialCommandWaitTouch>}},
    {K::WaitApproachFairy, {R::Command, AddCommand<TutorialCommandWaitApproach>}},
    {K::WaitApproachObject, {R::Command, AddCommand<TutorialCommandWaitApproach>}},
    {K::CameraTarget, {R::Command, AddCommand<TutorialCommandCameraTarget>}},
    {K::CameraFov, {R::Command, AddCommand<TutorialCommandCameraFOV>}},
    {K::Arrow, {R::Command, AddCommand<TutorialCommandArrow>}},
    {K::OpenQuestBoard, {R::Command, AddCommand<TutorialCommandQuestBoard>}},
    {K::CameraSpeed, {R::Command, AddCommand<TutorialCommandCameraSpeed>}},
    {K::WaitQuestBoard, {R::Command, AddCommand<TutorialCommandWaitQuestBoard>}},
    {K::PopEnemy, {R::Command, AddCommand<TutorialCommandPopEnemy>}},
    {K::FairyMoveObj, {R::Fairy}},
    {K::FairyEmote, {R::Fairy}},
    {K::FairyEffect, {R::Fairy}},
    {K::CloseLauncher, {R::Command, AddCommand<TutorialCommandCloseLauncher>}},
    {K::ClickButton, {R::Command, AddCommand<TutorialCommandClickButton>}},
    {K::OpenLauncher, {R::Command, AddCommand<TutorialCommandOpenLauncher>}},
    // A jump is not waited for: it takes the scene away.
    {K::JumpRequest, {R::Command, AddCommand<TutorialCommandRequestJump>, true}},
    {K::QuestClear, {R::Command, AddCommand<TutorialCommandQuestClear>}},
    {K::FadeWait, {R::Nothing}},
    {K::CloseUI, {R::Nothing}},
    {K::DispGuide, {R::Command, AddCommand<TutorialCommandDispGuide>}},
    {K::TargetArrow, {R::Command, AddCommand<TutorialCommandTargetArrow>}},
    {K::TargetArrowOFF, {R::Command, AddCommand<TutorialCommandTargetArrowOFF>}},
    {K::ButtonStatus, {R::Command, AddCommand<TutorialCommandSwitchButton>}},
    {K::SkipSelect, {R::Command, AddCommand<TutorialCommandSkipSelect>}},
    {K::OnSkip, {R::Nothing}},
    {K::QstTgtActive, {R::Command, AddCommand<TutorialCommandQuestTargetActive>}},
    {K::QstTgtInfo, {R::Command, AddCommand<TutorialCommandQuestTargetInfo>}},
    {K::WaitNoticce, {R::Command, AddCommand<TutorialCommandWaitNotice>}},
    {K::LoginBonus, {R::Command, AddCommand<TutorialCommandLoginBonus>}},
    {K::EnumMax, {R::Nothing}},
};

// The asset name is both folder and file: a name "Foo" gives "Tutorial/Foo/Foo".
std::string AssetPath(eTutorial kind) {
    return fmt::format("Tutorial/{0}/{0}", Tutorial::Define::GetAssetName(kind));
}

}  // namespace

// Until LoadFlags or SetFlag sets them, all kinds within range read as not done.
void TutorialManager::OnWake() {
    SingletonBase::OnWake();
    SetAllFlag(false);
    BlockTouches(false);
}

// Refuses while another run is on, when the kind has no asset name, or when it is already done and
// not forced. A refused caller gets its callback before this returns, with false for having run. A
// start only records the run: the first step is made in the fourth update after it.
bool TutorialManager::ExecTutorial(eTutorial eKind, EndCallback clsCallBack, bool bForce) {
    Log::Info("TryExecTutorial {}", EnumName(eKind));
    if (IsExec() || Tutorial::Define::GetAssetName(eKind).empty() || (GetFlag(eKind) && !bForce)) {
        clsCallBack(eKind, false, false);
        return false;
    }
    // A null result does not stop the start: Make shows a dialog instead of a step, and once that
    // is answered the run ends as done.
    m_clsDataUnit = Resources::Load<Tutorial::DataUnit>(AssetPath(eKind));
    Log::Info("ExecTutorial {}", EnumName(eKind));
    m_eNowTutorial = eKind;
    m_clsCallBack = std::move(clsCallBack);
    return true;
}

// --- The current step

eExecKind TutorialManager::KindAt(int index) const {
    // Callers ask beyond both ends: IsPrevTouch for -1 at the first step, MakeWindow for the index
    // after the last. The null expected from At there becomes EnumMax, which matches none of the
    // kinds they look for.
    const Ref<Tutorial::Data> step = m_clsDataUnit ? m_clsDataUnit->clsDataList.At(index) : nullptr;
    return step ? step->eKind : eExecKind::EnumMax;
}

bool TutorialManager::IsMoveOK() const {
    return GetNowCommand() == eExecKind::WaitApproachFairy || GetNowCommand() == eExecKind::WaitApproachObject;
}

// NextStep advances the index before the next step is made, so in between this already speaks of
// the step that has just ended. After the last step it is false, even if that one waited for a
// touch.
bool TutorialManager::IsPrevTouch() const {
    return m_iNowDataIndex < StepCount() && KindAt(m_iNowDataIndex - 1) == eExecKind::WaitTouch;
}

// The kind is tested first because that also rules out a null m_clsNowData, for which
// GetNowCommand gives EnumMax.
bool TutorialManager::IsRequestButtonNow(std::string_view strName) const {
    return IsRequestButtonNow() && m_clsNowData->GetParam(kButtonNameParam) == strName;
}

// The arrow is the default; a step has to switch it off.
bool TutorialManager::IsMakeButtonArrow(std::string_view strName) const {
    return IsRequestButtonNow(strName) && m_clsNowData->GetParamBool(kButtonArrowParam, true);
}

// Only raises the flag. The masks and the arrow go in a later update, through Control_Wait and
// NextStep, and until then the same button is still accepted.
bool TutorialManager::ClickedButton(std::string_view strName) {
    if (!IsRequestButtonNow(strName)) return false;
    m_bCommandEnd = true;
    return true;
}

// --- Touches

bool TutorialManager::IsBlockingTouches() const {
    return m_goCollider && m_goCollider->IsActive();
}

// Without a collider the run goes on with nothing blocked, and IsBlockingTouches stays false.
void TutorialManager::BlockTouches(bool block) {
    if (m_goCollider) m_goCollider->SetActive(block);
}

// Makes the UI cameras draw the mask layer as well, and take events from that layer alone.
// Anything on another layer stays visible but stops reacting.
void TutorialManager::SetCameraMask() {
    // A second call would otherwise save the narrowed masks as if they were the originals, and
    // undoing would bring those back.
    UndoCameraMask();
    const auto exempts = [](Handle<SceneObject> object) { return object && object->Tag() == sr_strIgnoreMaskTag; };
    for (const Handle<UiCamera>& ui : UiCamera::All()) {
        const Handle<Camera> camera = ui->Get<Camera>();
        if (!camera || exempts(ui->Object()) || exempts(ui->Object()->Parent())) continue;
        // Saved before either mask is changed. Whether the camera drew the mask layer already is
        // kept too, so that undoing removes the bit only where it was added here.
        m_iEventMaskDic.Add({camera, camera->eventLayers, camera->Sees(UILayer::kMask)});
        camera->SetCullingMask(camera->CullingMask() | kMaskLayerBit);
        camera->SetEventMask(kMaskLayerBit);
    }
}

// Emptying the list first makes a second call do nothing and turns IsCameraMask false. The culling
// mask loses just the added bit, so other changes made to it meanwhile survive, while the event
// layers go back whole to what was saved. Cameras that have gone in the meantime are passed over.
void TutorialManager::UndoCameraMask() {
    for (const SavedMasks& saved : std::exchange(m_iEventMaskDic, nullptr)) {
        if (!saved.camera) continue;
        if (!saved.sawMaskLayer) saved.camera->SetCullingMask(saved.camera->CullingMask() & ~kMaskLayerBit);
        saved.camera->eventLayers = saved.eventLayers;
    }
}

// --- The run

void TutorialManager::OnUpdate() {
    // Tested before the state, so that a forced end waits for no step, dialog or server reply.
    if (m_bForceEnd) return Abort();

    switch (m_eStep) {
        case eMainStep::Wait:
            if (IsEnd()) break;
            // Closed from here until the first step's Control_Init, so that the player cannot
            // change the screen under a run that is about to start.
            BlockTouches(true);
            m_eStep = eMainStep::LoadAsset_Init;
            break;
        // ExecTutorial has loaded the steps; these two frames let the caller's screen settle.
        case eMainStep::LoadAsset_Init: m_eStep = eMainStep::LoadAsset_Wait; break;
        // An empty list has nothing to show: the run is over.
        case eMainStep::LoadAsset_Wait:
            // A unit that did not load also counts 0 steps. It is told apart here and sent to
            // Make, which has the dialog for it.
            m_eStep = m_clsDataUnit && StepCount() == 0 ? eMainStep::SendFlag_Init : eMainStep::Make;
            break;
        case eMainStep::Make:
            m_eStep = eMainStep::Control_Init;
            Make();
            break;
        case eMainStep::Control_Init:
            m_eStep = eMainStep::Control_Wait;
            Control_Init();
            break;
        case eMainStep::Control_Wait:
            BeckonOnStrayTouch();
            if (!Control_Wait()) break;
            NextStep();
            // NextStep has already moved the index: with three steps it is 3 after the last, 3 < 3
            // fails, and the flags come next.
            m_eStep = m_iNowDataIndex < StepCount() ? eMainStep::Make : eMainStep::SendFlag_Init;
            break;
        case eMainStep::SendFlag_Init:
            m_eStep = eMainStep::SendFlag_Wait;
            SendFlag_Init();
            break;
        case eMainStep::SendFlag_Wait:
            if (!SendFlag_Wait()) break;
            m_eStep = eMainStep::End;
            // Left until the sending is over, because the done-flags change during it.
            SwitchObjectState();
            break;
        case eMainStep::End: End(); break;
    }
}

// While a button step masks the screen off, a touch that lands anywhere makes the arrow beckon, so that a player whose
// tap the mask swallowed sees what the lesson waits for.
void TutorialManager::BeckonOnStrayTouch() {
    if (!IsRequestButtonNow() || !IsCameraMask()) return;
    const std::span<const Touch> touches = Input::Touches();
    // Only the start of a touch counts, or a resting finger would set the arrows off in every
    // frame.
    if (std::ranges::none_of(touches, [](const Touch& touch) { return touch.phase == TouchPhase::Began; })) return;
    for (const Handle<TutorialArrow>& arrow : SceneObject::FindAll<TutorialArrow>()) arrow->Beckon();
}

// The pointer leads into the constant table, so callers neither free it nor change it.
const TutorialManager::StepHandler* TutorialManager::GetStepHandler(eExecKind kind) {
    const auto found = kSteps.find(kind);
    return found == kSteps.end() ? nullptr : &found->second;
}

void TutorialManager::Make() {
    // Removes the command of the step before, or the one left from the last step of an earlier
    // run.
    Destroy(std::exchange(m_scrCommand, nullptr));
    // Stays true unless the manager itself has something to wait for: a button step and MakeDialog
    // lower it again.
    m_bCommandEnd = true;
    m_clsNowData = nullptr;
    if (!m_clsDataUnit) return MakeDialog("まだデータが無いです。", AssetPath(m_eNowTutorial) + ".asset", "");

    const Ref<Tutorial::Data> step = m_clsDataUnit->clsDataList.At(m_iNowDataIndex);
    const StepHandler* handler = step ? GetStepHandler(step->eKind) : nullptr;
    if (!handler) return StopOnBadStep();
    // Set only once a handler is known, which lets Control_Wait use the handler of a current step
    // without a null test. For a step that cannot run it stays null, and the dialog is waited for
    // instead.
    m_clsNowData = step;
    switch (handler->runner) {
        case eStepRunner::Window: return MakeWindow();
        case eStepRunner::Manager:
            // Comes after the step has become current, since IsMakeButtonArrow answers from
            // m_clsNowData.
            TutorialButton::UpdateMakeArrow();
            SetCameraMask();
            m_bCommandEnd = false;
            return;
        case eStepRunner::Fairy: return TutorialFairy::Instance()->SetData(m_clsNowData);
        case eStepRunner::Command:
            m_scrCommand = handler->add(Object());
            m_scrCommand->Exec(m_clsNowData);
            return;
        case eStepRunner::Nothing: return;
    }
}

void TutorialManager::StopOnBadStep() {
    // The run ends and counts as done, so that the player is not held in it for good.
    Log::Problem(fmt::format("Tutorial {}: step {} cannot run", AssetPath(m_eNowTutorial), m_iNowDataIndex));
    // NextStep turns this into an index past the list once the dialog is answered.
    m_bBadStep = true;
    // The dialog counts steps from 1 and the log from 0: index 4 is step 4 in the log and 5 on the
    // screen.
    MakeDialog("チュートリアルを続けられません。",
               fmt::format("{}.asset の {} 番目の手順", AssetPath(m_eNowTutorial), m_iNowDataIndex + 1), "");
}

// Takes the WindowData steps that follow as the window's pages and leaves the index on the last of
// them. With the window at 2 and pages at 3, 4 and 5, the index becomes 5 and NextStep goes on to
// 6. m_clsNowData remains the window step itself, which holds the delay.
void TutorialManager::MakeWindow() {
    List<Ref<Tutorial::Data>> pages;
    while (KindAt(m_iNowDataIndex + 1) == eExecKind::WindowData)
        pages.Add(m_clsDataUnit->clsDataList[++m_iNowDataIndex]);
    TutorialWindow::Instance()->Init(std::move(pages), Tutorial::Define::GetAssetName(m_eNowTutorial),
                                     m_clsNowData->GetParamFloat(kWindowDelayParam, 0));
}

void TutorialManager::MakeDialog(std::string strTitle, std::string strMessage, std::string strButtonName) {
    const Handle<DialogCommon> dialog = DialogCommon::CreateDialog(std::move(strTitle), std::move(strMessage),
                                                                   {this, &TutorialManager::OnDialogCommon});
    // With an empty name the dialog keeps the button it was created with.
    if (!strButtonName.empty()) dialog->SetButton(std::move(strButtonName), EButtonKind::eNORMAL);
    m_bCommandEnd = false;
}

// Opens the screen one update after Make, when the step is already in place. A Wait step keeps it
// closed for its whole length.
void TutorialManager::Control_Init() {
    if (GetNowCommand() != eExecKind::Wait) BlockTouches(false);
}

bool TutorialManager::Control_Wait() {
    // No current step means that a dialog stands in its place, and its answer raises the flag.
    if (!m_clsNowData) return m_bCommandEnd;
    const StepHandler* handler = GetStepHandler(m_clsNowData->eKind);
    switch (handler->runner) {
        case eStepRunner::Window: return TutorialWindow::Instance()->IsEnd();
        case eStepRunner::Fairy: return TutorialFairy::Instance()->IsEnd();
        case eStepRunner::Manager:
            // Put back as the step ends, or later steps would find the UI deaf outside the mask
            // layer.
            if (m_bCommandEnd) UndoCameraMask();
            return m_bCommandEnd;
        // A command whose component has gone counts as over, so that it cannot hold up the run.
        case eStepRunner::Command: return handler->endsAtOnce || !m_scrCommand || m_scrCommand->IsEnd();
        case eStepRunner::Nothing: return true;
    }
    return true;
}

void TutorialManager::NextStep() {
    // Closed while the next step is made, or, after the last step, until End.
    BlockTouches(true);
    TutorialButton::UpdateDestroyArrow();
    // Forgotten now, or a button enabled before the next step would take up this one again.
    const eExecKind ended = GetNowCommand();
    if (ended == eExecKind::Button) m_clsNowData = nullptr;

    ++m_iNowDataIndex;
    // Cleared as it is read, so that it ends this run only.
    if (std::exchange(m_bBadStep, false)) m_iNowDataIndex = StepCount();
    // What follows an OnSkip is for those who skip, and what precedes it for the others.
    if (ended == eExecKind::OnSkip && !m_bSkip) m_iNowDataIndex = StepCount();
    // With SkipSelect at 0, Wait at 1, OnSkip at 2 and ADV at 3, a player who skips goes from 0 to
    // 2 and on to 3; one who does not plays 0 to 2 and ends there. Without an OnSkip, skipping
    // leads to the end of the list.
    if (ended == eExecKind::SkipSelect && m_bSkip) {
        while (m_iNowDataIndex < StepCount() && KindAt(m_iNowDataIndex) != eExecKind::OnSkip) ++m_iNowDataIndex;
    }
}

// Hidden buttons are included. A button below both a root and a screen is updated once for each.
void TutorialManager::SwitchObjectState() {
    // A screen need not lie in a root.
    auto tops = SceneObject::FindAll<UiRoot>().Map([](Handle<UiRoot> root) { return root->Object(); });
    tops.AddRange(SceneObject::FindAll<UiScreen>().Map([](Handle<UiScreen> screen) { return screen->Object(); }));
    for (const Handle<SceneObject>& top : tops) {
        for (const auto& button : top->GetAllInChildren<UITutorialSwitchButton>(Inactive::Include))
            button->UpdateStatus();
    }
}

// Clears away what an unfinished step may have left: masks, arrows, command, window and fairy. It
// marks nothing done itself.
void TutorialManager::Abort() {
    Log::Warning("Force End");
    UndoCameraMask();
    TutorialButton::UpdateDestroyArrow();
    Destroy(std::exchange(m_scrCommand, nullptr));
    if (TutorialWindow::IsExist()) TutorialWindow::Instance()->ForceEnd();
    if (TutorialFairy::IsExist()) TutorialFairy::Instance()->Banish();
    // m_bForceEnd is still set here, and by it End knows to withhold the callback.
    End();
}

void TutorialManager::End() {
    BlockTouches(false);
    // The member has to read as no run before the callback, which may call ExecTutorial, so the
    // kind is kept aside for the callback and the log.
    const eTutorial kind = std::exchange(m_eNowTutorial, eTutorial::EnumMax);
    m_clsDataUnit = nullptr;
    m_clsNowData = nullptr;
    m_iNowDataIndex = 0;
    m_eStep = eMainStep::Wait;

    // All is cleared first, because the callback may start the next run.
    const EndCallback callback = std::exchange(m_clsCallBack, nullptr);
    const bool skipped = std::exchange(m_bSkip, false);
    // Lowered before the callback runs, so that a run started there is not ended by this request.
    if (!std::exchange(m_bForceEnd, false)) callback(kind, true, skipped);
    Log::Info("EndTutorial {}", EnumName(kind));
}
