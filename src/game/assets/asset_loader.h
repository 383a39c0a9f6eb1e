// AssetLoader: loads a set of bundles and calls back once every load has settled. Paths that the version index does
// not know are skipped. The owner adds it to an object and kills it afterwards; it runs once.
#pragma once

#include <string>

#include "engine/scene/component.h"

class AssetLoader : public Component {
public:
    // What to do when a bundle failed to load.
    enum class eFailedProc { RetryOnly, ConfirmDialog, CallBack, Ignore, EndlessRetry, EnumMax };
    enum class eRetry { Retry, GiveUp };
    // Is handed the function to call with its decision.
    using FailedCallback = Callback<Callback<eRetry>>;

    void Add(std::string strPath) { m_strPathList.Add(std::move(strPath)); }
    void Add(List<std::string> strPathList) { m_strPathList.AddRange(std::move(strPathList)); }
    void SetMode(eFailedProc eMode, FailedCallback acFailedCB = nullptr);
    // EnumMax keeps the mode that is set.
    void Load(Callback<bool> acEndCB, eFailedProc eMode = eFailedProc::EnumMax, FailedCallback acFailedCB = nullptr);

    bool IsEnd() const { return !m_bStart || m_eLoadStep >= eLoadStep::End; }
    bool IsSuccess() const { return m_bSuccess; }
    void Kill() { Destroy(this); }

protected:
    void OnUpdate() override;

private:
    enum class eLoadStep { Load, Check, RetryConfirm, Unload, End, Finished };

    void StepLoad();
    void StepCheck();
    void StepUnload();
    void ConfirmRetry();
    void Decide(eRetry decision);

    List<std::string> m_strPathList;
    eLoadStep m_eLoadStep = eLoadStep::Load;
    bool m_bStart = false;
    eFailedProc m_eFailedProc = eFailedProc::CallBack;
    eRetry m_eRetry = eRetry::Retry;
    bool m_bEndConfirmRetry = true;
    FailedCallback m_acFailedCB;
    bool m_bSuccess = false;
    Callback<bool> m_acEndCB;
};
