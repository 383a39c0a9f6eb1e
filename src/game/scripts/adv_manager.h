// ADVManager: plays one scenario at a time. It loads the scenario and what its orders need, runs the orders one after
// another from a step machine each frame, feeds them the player's taps and the skip state, and at the end closes
// its windows and puts the field back as it found it. Others start a scenario and poll IsEnd.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/audiofx/sound_ids.h"
#include "game/core/boot/singleton_base.h"
#include "game/scripts/scenario/adv_script_info.h"

class AssetDownloader;

namespace ADV {
class ScriptBase;
class UIManager;
}  // namespace ADV

class ADVManager : public SingletonBase<ADVManager> {
public:
    enum class EStep {
        eNONE,
        eLOAD_SCRIPT,
        eLOAD_SCRIPT_WAIT,
        eLOAD_SCRIPT_DIALOG,
        eLOAD_SCRIPT_UNLOAD,
        eLOAD_ASSET,
        eLOAD_ASSET_WAIT,
        eLOAD_ASSET_DIALOG,
        eSTART,
        ePLAY,
        eEND_WAIT,
        eEND
    };
    struct RollbackInfo {
        eMusicID eMusic = static_cast<eMusicID>(-1);
        float fBGMVol = -1;
    };

    static constexpr const char* csTEXT_EFFECT_KEY = "TEXTEFFECT";

    // Set in the template.
    Handle<SceneObject> m_trUIRoot;
    Handle<SceneObject> m_goUIPrefab;

    // Talk text is revealed letter by letter. Setting it does not save the preferences.
    static bool TexEffect();
    static void SetTexEffect(bool on);
    // The folder of the scenario's voices.
    static std::string VoDirPath();

    // Starts the scenario "ADV/" + path; callers start one only while IsEnd.
    void Load(std::string path);
    void Load(Ref<ADV::ScriptInfo> script);
    void LoadVillage(int id);
    bool IsLoading() const;
    // No scenario runs.
    bool IsEnd() const;
    // No scenario runs, or its windows are closing.
    bool IsAlmostEnd() const;
    bool IsSEOK() const { return IsAlmostEnd(); }
    // The scenario could not be loaded or played.
    bool IsError() const { return m_bError; }
    const std::string& ErrorLog() const { return m_sErrorLog; }
    EStep Step() const { return m_eStep; }

    int LastSelectionID() const { return m_iLastSelectionID; }
    void SetLastSelectionID(int id) { m_iLastSelectionID = id; }
    ADV::EOrderType NowOrder() const { return m_eNowOrder; }
    int Progress() const { return m_iProgress; }
    bool IsAuto() const { return false; }
    bool IsSkip() const;
    void SetSkip(bool skip);
    void SetActiveSkipButton(bool active);
    // The avatar is walked by the script and takes no pad input.
    bool IsAutoMoveOnly() const { return m_eNowOrder == ADV::EOrderType::ePLAYER_MOVE; }
    // The music and volume to give back when the scenario ends.
    void SetRollbackBGM(eMusicID id);
    void SetRollbackVolume(float volume);
    // Ends the running scenario, if any, now.
    void SetEnd();
    void HideWindow();
    // Ends at once, unless a choice lies ahead.
    void Skip();
    Handle<ADV::UIManager> UI() const { return m_sUI; }

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    void LoadStart();
    void LoadScript();
    bool CheckDownloadComplete();
    bool UnloadRetryAsset();
    void LoadAssets();
    void PlayStart();
    void PlayOrder();
    void Next();
    bool CreateOrder(const ADV::Order& order);
    void CloseUI();
    void SetError(std::string text);
    void OpenRetryDialog();
    void SaveFieldStatus();
    void RestoreFieldStatus();
    bool IsTap() const;

    Ref<ADV::ScriptInfo> m_sScript;
    Handle<ADV::ScriptBase> m_sExec;
    EStep m_eStep = EStep::eNONE;
    int m_iProgress = 0;
    Handle<ADV::UIManager> m_sUI;
    List<Handle<ADV::ScriptBase>> m_vScripts = List<Handle<ADV::ScriptBase>>::Empty();
    int m_iLastSelectionID = 0;
    ADV::EOrderType m_eNowOrder = ADV::EOrderType::eNONE;
    bool m_bDispLog = false;
    bool m_isSkipActive = false;
    std::string m_sScriptPath;
    std::string m_sADVFilePath;
    List<std::string> m_vLoadAssetPath = List<std::string>::Empty();
    Handle<AssetDownloader> m_sDownloader;
    RollbackInfo m_sRollbackInfo;
    // The town HUD that the scenario put away, to bring back after it.
    Handle<SceneObject> m_sHiddenTownHud;
    bool m_bRetryAsset = false;
    bool m_bDialog = false;
    bool m_bError = false;
    std::string m_sErrorLog;
    RoutineHandle m_closeUI;
    static inline std::string s_sADVFilePath;
};
