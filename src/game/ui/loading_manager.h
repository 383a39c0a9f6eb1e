// LoadingManager: the curtain that covers the screen during a scene change or a download.
#pragma once

#include <string_view>

#include "game/core/boot/singleton_base.h"

class ColorTween;
class Label;
class ProgressBar;
class UITweenReset;
struct MasterTipsList;

class LoadingManager : public SingletonBase<LoadingManager> {
public:
    enum class EStep { eNONE, eIN, eTEXT_IN, eWAIT, eTEXT_OUT, eOUT };

    static void Enable(float duration);
    static void Enable(Color color, float duration);
    // A curtain that is still closing covers the screen first.
    static void Disable(float duration);
    // The screen is fully covered.
    static bool IsBlackOut();
    // The curtain has gone.
    static bool IsEnd();

    // Shows or hides the download panel, with a tip or without.
    static void SetDownload(bool sw);
    static void SetFirstDownload(bool sw);
    // Without a text it shows the percentage.
    static void SetProgress(float rate, std::string_view text = {});

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void StepIn();
    void StepTextIn();
    void StepWait();
    void StepTextOut();
    void StepOut();
    void PlayFade(bool forward);
    void ShowRandomTip();

    Handle<UITweenReset> m_sBlackAnim;
    Handle<ColorTween> m_sBlackAnimColor;
    Handle<SceneObject> m_goTextRoot;
    Handle<Label> m_sTextEng;
    Handle<Label> m_sTextJp;
    Handle<UITweenReset> m_sTextAnim;
    Handle<SceneObject> m_goDownloadRoot;
    Handle<Label> m_sDownloadText;
    Handle<ProgressBar> m_sDownloadGauge;
    Handle<SceneObject> m_goTipsRoot;
    Handle<Label> m_sTipsTitleText;
    Handle<Label> m_sTipsText;
    // Serves until the master data is loaded.
    Ref<MasterTipsList> m_sLocalTips;

    EStep m_eStep = EStep::eNONE;
    bool m_bExitReq = false;
    float m_fDuration = 0;
};
