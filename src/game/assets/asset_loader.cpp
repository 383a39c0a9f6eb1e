/*
 * Loads bundles as a step machine that OnUpdate drives, one step a frame: request what is needed,
 * wait for the manager, and on failure get a decision, unload the failed bundles and then start
 * over or end. StepCheck cuts m_strPathList down to the failures, so a retry asks only for those.
 * Every answer comes in through Decide, be it from a dialog, the owner's callback or the mode
 * itself.
 */
#include "game/assets/asset_loader.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/ui/dialog_common.h"

namespace {

// Used before loading to pick what to request, and after it to find what failed: a known path that
// is still not loaded.
bool NeedsLoad(std::string_view path) {
    return !AssetBundleManager::IsLoad(path) && AssetBundleManager::ExistVersionInfo(path);
}

}  // namespace

void AssetLoader::SetMode(eFailedProc eMode, FailedCallback acFailedCB) {
    m_eFailedProc = eMode;
    m_acFailedCB = std::move(acFailedCB);
}

void AssetLoader::Load(Callback<bool> acEndCB, eFailedProc eMode, FailedCallback acFailedCB) {
    if (eMode != eFailedProc::EnumMax) SetMode(eMode, std::move(acFailedCB));
    m_acEndCB = std::move(acEndCB);
    m_bStart = true;
    m_bSuccess = false;
}

void AssetLoader::OnUpdate() {
    if (!m_bStart) return;
    switch (m_eLoadStep) {
        case eLoadStep::Load: return StepLoad();
        case eLoadStep::Check: return StepCheck();
        case eLoadStep::RetryConfirm:
            // Giving up goes through Unload as well, so failed entries are removed from the
            // manager in both cases.
            if (m_bEndConfirmRetry) m_eLoadStep = eLoadStep::Unload;
            return;
        case eLoadStep::Unload: return StepUnload();
        // The step moves on before the call, so the callback runs once, and no member is used
        // after it, since the owner may kill the loader there.
        case eLoadStep::End: m_eLoadStep = eLoadStep::Finished; return m_acEndCB(m_bSuccess);
        case eLoadStep::Finished: return;
    }
}

void AssetLoader::StepLoad() {
    for (const std::string& path : m_strPathList) {
        if (!NeedsLoad(path)) continue;
        Log::Info("AssetLoader Load :{}", path);
        AssetBundleManager::Load(path);
    }
    m_eLoadStep = eLoadStep::Check;
}

void AssetLoader::StepCheck() {
    if (!AssetBundleManager::IsLoadAll()) return;
    // Of 5 paths with 2 not loaded, those 2 remain. An empty result means success, also when no
    // path was ever added.
    m_strPathList = m_strPathList.FindAll(NeedsLoad);
    for (const std::string& path : m_strPathList) Log::Info("AssetLoader Check :{}", path);
    m_bSuccess = m_strPathList.empty();
    m_eLoadStep = m_bSuccess ? eLoadStep::End : eLoadStep::RetryConfirm;
    if (!m_bSuccess) ConfirmRetry();
}

// An entry that is still loading takes two frames: one to cancel it and one to remove it.
void AssetLoader::StepUnload() {
    const List<std::string> cached = m_strPathList.FindAll(AssetBundleManager::IsExistObjectRefs);
    for (const std::string& path : cached) AssetBundleManager::Unload(path, true);
    // The step is left only in a frame that finds nothing more to unload; until then Unload is
    // called again each frame.
    if (cached.empty()) m_eLoadStep = m_eRetry == eRetry::Retry ? eLoadStep::Load : eLoadStep::End;
}

void AssetLoader::ConfirmRetry() {
    // Must come before the switch: some modes call Decide right here, and clearing the flag
    // afterwards would lose that decision and leave RetryConfirm waiting forever.
    m_bEndConfirmRetry = false;
    switch (m_eFailedProc) {
        case eFailedProc::ConfirmDialog:
            DialogCommon::CreateYesNODialog(
                "ダウンロードに失敗しました\n再度読み込みますか？",
                {this, [this](EButtonKind button) {
                     // Only the cancel button gives up; any other answer retries.
                     Decide(button == EButtonKind::eCANCEL ? eRetry::GiveUp : eRetry::Retry);
                 }});
            return;
        case eFailedProc::CallBack:
            // With nobody to ask, a wait for the decision would never end.
            return m_acFailedCB ? m_acFailedCB({this, &AssetLoader::Decide}) : Decide(eRetry::GiveUp);
        case eFailedProc::Ignore: return Decide(eRetry::GiveUp);
        case eFailedProc::EndlessRetry: return Decide(eRetry::Retry);
        // RetryOnly ends up here: the player can only confirm, and the load starts again.
        default:
            DialogCommon::CreateOKDialog("ダウンロードに失敗しました\n再度読み込みます",
                                         {this, [this] { Decide(eRetry::Retry); }});
    }
}

void AssetLoader::Decide(eRetry decision) {
    m_eRetry = decision;
    m_bEndConfirmRetry = true;
}

COMPONENT(AssetLoader, Component)
