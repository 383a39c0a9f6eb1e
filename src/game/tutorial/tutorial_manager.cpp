#include "game/tutorial/tutorial_manager.h"

#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/ui_root.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_feature_commands.h"
#include "game/tutorial/tutorial_window.h"
#include "game/tutorial/ui_tutorial_switch.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialManager, Component, FIELDS(m_goCollider))

namespace {

constexpr int kMaskLayerBit = 1 << UILayer::kMask;
constexpr int kButtonNameParam = 0;
constexpr int kButtonArrowParam = 1;
constexpr int kWindowDelayParam = 1;

template <class Command>
Handle<TutorialCommandBase> AddCommand(Handle<SceneObject> host) {
    return host->Add<Command>();
}

const std::map<eExecKind, Handle<TutorialCommandBase> (*)(Handle<SceneObject>)> kCommands{
    {eExecKind::ADV, AddCommand<TutorialCommandADV>},
    {eExecKind::Popup, AddCommand<TutorialCommandPopup>},
    {eExecKind::Wait, AddCommand<TutorialCommandWait>},
    {eExecKind::WaitTouch, AddCommand<TutorialCommandWaitTouch>},
    {eExecKind::WaitApproachFairy, AddCommand<TutorialCommandWaitApproach>},
    {eExecKind::WaitApproachObject, AddCommand<TutorialCommandWaitApproach>},
    {eExecKind::CameraTarget, AddCommand<TutorialCommandCameraTarget>},
    {eExecKind::CameraFov, AddCommand<TutorialCommandCameraFOV>},
    {eExecKind::Arrow, AddCommand<TutorialCommandArrow>},
    {eExecKind::OpenQuestBoard, AddCommand<TutorialCommandQuestBoard>},
    {eExecKind::CameraSpeed, AddCommand<TutorialCommandCameraSpeed>},
    {eExecKind::WaitQuestBoard, AddCommand<TutorialCommandWaitQuestBoard>},
    {eExecKind::PopEnemy, AddCommand<TutorialCommandPopEnemy>},
    {eExecKind::CloseLauncher, AddCommand<TutorialCommandCloseLauncher>},
    {eExecKind::ClickButton, AddCommand<TutorialCommandClickButton>},
    {eExecKind::OpenLauncher, AddCommand<TutorialCommandOpenLauncher>},
    {eExecKind::JumpRequest, AddCommand<TutorialCommandRequestJump>},
    {eExecKind::QuestClear, AddCommand<TutorialCommandQuestClear>},
    {eExecKind::DispGuide, AddCommand<TutorialCommandDispGuide>},
    {eExecKind::TargetArrow, AddCommand<TutorialCommandTargetArrow>},
    {eExecKind::TargetArrowOFF, AddCommand<TutorialCommandTargetArrowOFF>},
    {eExecKind::ButtonStatus, AddCommand<TutorialCommandSwitchButton>},
    {eExecKind::SkipSelect, AddCommand<TutorialCommandSkipSelect>},
    {eExecKind::QstTgtActive, AddCommand<TutorialCommandQuestTargetActive>},
    {eExecKind::QstTgtInfo, AddCommand<TutorialCommandQuestTargetInfo>},
    {eExecKind::WaitNoticce, AddCommand<TutorialCommandWaitNotice>},
    {eExecKind::LoginBonus, AddCommand<TutorialCommandLoginBonus>},
};

bool IsFairyStep(eExecKind kind) {
    return (kind >= eExecKind::FairyAppear && kind <= eExecKind::FairySpotLight) ||
           (kind >= eExecKind::FairyMoveObj && kind <= eExecKind::FairyEffect);
}

std::string AssetPath(eTutorial kind) {
    return fmt::format("Tutorial/{0}/{0}", Tutorial::Define::GetAssetName(kind));
}

}  // namespace

void TutorialManager::OnWake() {
    SingletonBase::OnWake();
    SetAllFlag(false);
    BlockTouches(false);
}

bool TutorialManager::ExecTutorial(eTutorial eKind, EndCallback clsCallBack, bool bForce) {
    Log::Info("TryExecTutorial {}", EnumName(eKind));
    if (IsExec() || Tutorial::Define::GetAssetName(eKind).empty() || (GetFlag(eKind) && !bForce)) {
        clsCallBack(eKind, false, false);
        return false;
    }
    m_clsDataUnit = Resources::Load<Tutorial::DataUnit>(AssetPath(eKind));
    Log::Info("ExecTutorial {}", EnumName(eKind));
    m_eNowTutorial = eKind;
    m_clsCallBack = std::move(clsCallBack);
    return true;
}

// --- The current step

eExecKind TutorialManager::KindAt(int index) const {
    const Ref<Tutorial::Data> step = m_clsDataUnit ? m_clsDataUnit->clsDataList.At(index) : nullptr;
    return step ? step->eKind : eExecKind::EnumMax;
}

bool TutorialManager::IsMoveOK() const {
    return GetNowCommand() == eExecKind::WaitApproachFairy || GetNowCommand() == eExecKind::WaitApproachObject;
}

bool TutorialManager::IsPrevTouch() const {
    return m_iNowDataIndex < StepCount() && KindAt(m_iNowDataIndex - 1) == eExecKind::WaitTouch;
}

bool TutorialManager::IsRequestButtonNow(std::string_view strName) const {
    return IsRequestButtonNow() && m_clsNowData->GetParam(kButtonNameParam) == strName;
}

bool TutorialManager::IsMakeButtonArrow(std::string_view strName) const {
    return IsRequestButtonNow(strName) && m_clsNowData->GetParamBool(kButtonArrowParam, true);
}

bool TutorialManager::ClickedButton(std::string_view strName) {
    if (!IsRequestButtonNow(strName)) return false;
    m_bCommandEnd = true;
    return true;
}

// --- Touches

void TutorialManager::BlockTouches(bool block) {
    if (m_goCollider) m_goCollider->SetActive(block);
}

void TutorialManager::SetCameraMask() {
    UndoCameraMask();
    const auto exempts = [](Handle<SceneObject> object) { return object && object->Tag() == sr_strIgnoreMaskTag; };
    for (const Handle<UiCamera>& ui : UiCamera::All()) {
        const Handle<Camera> camera = ui->Get<Camera>();
        if (!camera || exempts(ui->Object()) || exempts(ui->Object()->Parent())) continue;
        m_iEventMaskDic.Add({camera, camera->eventLayers, camera->Sees(UILayer::kMask)});
        camera->SetCullingMask(camera->CullingMask() | kMaskLayerBit);
        camera->SetEventMask(kMaskLayerBit);
    }
}

void TutorialManager::UndoCameraMask() {
    for (const SavedMasks& saved : std::exchange(m_iEventMaskDic, nullptr)) {
        if (!saved.camera) continue;
        if (!saved.sawMaskLayer) saved.camera->SetCullingMask(saved.camera->CullingMask() & ~kMaskLayerBit);
        saved.camera->eventLayers = saved.eventLayers;
    }
}

// --- The run

void TutorialManager::OnUpdate() {
    if (m_bForceEnd) return Abort();

    switch (m_eStep) {
        case eMainStep::Wait:
            if (IsEnd()) break;
            BlockTouches(true);
            m_eStep = eMainStep::LoadAsset_Init;
            break;
        // ExecTutorial has loaded the steps; these two frames let the caller's screen settle.
        case eMainStep::LoadAsset_Init: m_eStep = eMainStep::LoadAsset_Wait; break;
        case eMainStep::LoadAsset_Wait: m_eStep = eMainStep::Make; break;
        case eMainStep::Make:
            m_eStep = eMainStep::Control_Init;
            Make();
            break;
        case eMainStep::Control_Init:
            m_eStep = eMainStep::Control_Wait;
            Control_Init();
            break;
        case eMainStep::Control_Wait:
            if (!Control_Wait()) break;
            NextStep();
            m_eStep = m_iNowDataIndex < StepCount() ? eMainStep::Make : eMainStep::SendFlag_Init;
            break;
        case eMainStep::SendFlag_Init:
            m_eStep = eMainStep::SendFlag_Wait;
            SendFlag_Init();
            break;
        case eMainStep::SendFlag_Wait:
            if (!SendFlag_Wait()) break;
            m_eStep = eMainStep::End;
            SwitchObjectState();
            break;
        case eMainStep::End: End(); break;
    }
}

void TutorialManager::Make() {
    Destroy(std::exchange(m_scrCommand, nullptr));
    m_bCommandEnd = true;
    if (!m_clsDataUnit) return MakeDialog("まだデータが無いです。", AssetPath(m_eNowTutorial) + ".asset", "");

    m_clsNowData = m_clsDataUnit->clsDataList.At(m_iNowDataIndex);
    const eExecKind kind = GetNowCommand();
    if (kind == eExecKind::WindowInfo) {
        MakeWindow();
    } else if (kind == eExecKind::Button) {
        TutorialButton::UpdateMakeArrow();
        SetCameraMask();
        m_bCommandEnd = false;
    } else if (IsFairyStep(kind)) {
        TutorialFairy::Instance()->SetData(m_clsNowData);
    } else if (kCommands.contains(kind)) {
        m_scrCommand = kCommands.at(kind)(Object());
        m_scrCommand->Exec(m_clsNowData);
    }
}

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
    if (!strButtonName.empty()) dialog->SetButton(std::move(strButtonName), EButtonKind::eNORMAL);
    m_bCommandEnd = false;
}

void TutorialManager::Control_Init() {
    if (GetNowCommand() != eExecKind::Wait) BlockTouches(false);
}

bool TutorialManager::Control_Wait() {
    if (!m_clsNowData) return m_bCommandEnd;
    const eExecKind kind = m_clsNowData->eKind;
    if (kind == eExecKind::WindowInfo) return TutorialWindow::Instance()->IsEnd();
    if (IsFairyStep(kind)) return TutorialFairy::Instance()->IsEnd();
    if (kind == eExecKind::Button) {
        if (m_bCommandEnd) UndoCameraMask();
        return m_bCommandEnd;
    }
    // A jump is not waited for: it takes the scene away.
    return kind == eExecKind::JumpRequest || !m_scrCommand || m_scrCommand->IsEnd();
}

void TutorialManager::NextStep() {
    BlockTouches(true);
    TutorialButton::UpdateDestroyArrow();
    // Forgotten now, or a button enabled before the next step would take up this one again.
    const eExecKind ended = GetNowCommand();
    if (ended == eExecKind::Button) m_clsNowData = nullptr;

    ++m_iNowDataIndex;
    // What follows an OnSkip is for those who skip, and what precedes it for the others.
    if (ended == eExecKind::OnSkip && !m_bSkip) m_iNowDataIndex = StepCount();
    if (ended == eExecKind::SkipSelect && m_bSkip) {
        while (m_iNowDataIndex < StepCount() && KindAt(m_iNowDataIndex) != eExecKind::OnSkip) ++m_iNowDataIndex;
    }
}

void TutorialManager::SwitchObjectState() {
    // A screen need not lie in a root.
    auto tops = SceneObject::FindAll<UiRoot>().Map([](Handle<UiRoot> root) { return root->Object(); });
    tops.AddRange(SceneObject::FindAll<UiScreen>().Map([](Handle<UiScreen> screen) { return screen->Object(); }));
    for (const Handle<SceneObject>& top : tops) {
        for (const auto& button : top->GetAllInChildren<UITutorialSwitchButton>(Inactive::Include))
            button->UpdateStatus();
    }
}

void TutorialManager::Abort() {
    Log::Warning("Force End");
    UndoCameraMask();
    TutorialButton::UpdateDestroyArrow();
    Destroy(std::exchange(m_scrCommand, nullptr));
    if (TutorialWindow::IsExist()) TutorialWindow::Instance()->ForceEnd();
    if (TutorialFairy::IsExist()) TutorialFairy::Instance()->Banish();
    End();
}

void TutorialManager::End() {
    BlockTouches(false);
    const eTutorial kind = std::exchange(m_eNowTutorial, eTutorial::EnumMax);
    m_clsDataUnit = nullptr;
    m_clsNowData = nullptr;
    m_iNowDataIndex = 0;
    m_eStep = eMainStep::Wait;

    // All is cleared first, because the callback may start the next run.
    const EndCallback callback = std::exchange(m_clsCallBack, nullptr);
    const bool skipped = std::exchange(m_bSkip, false);
    if (!std::exchange(m_bForceEnd, false)) callback(kind, true, skipped);
    Log::Info("EndTutorial {}", EnumName(kind));
}
