/*
 * Plays a scenario from loading to clean-up. Load only resets the state and names the script;
 * OnUpdate then fetches it, compiles it, builds handlers for its orders, downloads what they need
 * and runs the orders one after another. A failed download asks the player whether to try again.
 * SetEnd is the common way out for a finished, skipped or failed scenario: it drops the handlers,
 * gives the field its music and HUD back, and leaves the windows to CloseUI a moment later.
 */
#include "game/scripts/adv_manager.h"

#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_over_head_icon.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/device/input.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/util/util.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/scripts/scenario/adv_script_base.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(ADVManager, Component, FIELDS(m_trUIRoot, m_goUIPrefab))

using ADV::EOrderType;

namespace {

constexpr float kSceneVolume = 0.7f;
constexpr float kCloseSeconds = 0.5f;
constexpr const char* kRetryText = "データのダウンロードに失敗しました\n再度ダウンロードを行いますか？";

}  // namespace

bool ADVManager::TexEffect() {
    // With nothing stored the effect is on; only a stored value of 0 or less turns it off.
    return Preferences::GetInt(csTEXT_EFFECT_KEY, 1) > 0;
}

void ADVManager::SetTexEffect(bool on) {
    Preferences::SetInt(csTEXT_EFFECT_KEY, on ? 1 : 0);
}

std::string ADVManager::VoDirPath() {
    // Built from the static path that the latest Load set: "village_03" gives
    // "Sound/Vo/ADV/village_03/". Nothing clears it at the end of a scenario.
    return "Sound/Vo/ADV/" + s_sADVFilePath + "/";
}

void ADVManager::OnWake() {
    SingletonBase::OnWake();
    // Without a prefab or a root m_sUI stays null, which is why the methods below test it before
    // use.
    if (!m_goUIPrefab || !m_trUIRoot) return;
    const Handle<SceneObject> windows = Instantiate(m_goUIPrefab, m_trUIRoot);
    windows->SetLayerRecursively(m_trUIRoot->Layer());
    m_sUI = windows->Get<ADV::UIManager>();
    if (m_sUI) m_sUI->Init();
    m_trUIRoot->SetActive(false);
}

// --- Starting

void ADVManager::Load(std::string path) {
    Log::Info("LoadADV : {}", path);
    LoadStart();
    m_sScriptPath = "ADV/" + path;
    m_sADVFilePath = path;
    s_sADVFilePath = path;
    // Dropping the old script makes LoadAssets take the new one from its bundle.
    m_sScript = nullptr;
}

void ADVManager::Load(Ref<ADV::ScriptInfo> script) {
    Log::Info("LoadADV : {}", script ? script->name : "");
    LoadStart();
    // A script handed over directly needs no bundle. With m_sScript set LoadScript returns at
    // once, the list of paths stays empty and the download check passes.
    m_sScriptPath.clear();
    m_sADVFilePath = script ? script->name : "";
    s_sADVFilePath = m_sADVFilePath;
    m_sScript = script;
}

void ADVManager::LoadVillage(int id) {
    // The number is padded to two digits: 7 gives "village_07" and 12 gives "village_12".
    Load(fmt::format("village_{:02}", id));
}

void ADVManager::LoadStart() {
    // A scenario that ended less than half a second ago still has its CloseUI pending. Left
    // running, it would set eEND and hide the root in the middle of the new scenario.
    StopRoutine(m_closeUI);
    m_bError = false;
    m_sErrorLog.clear();
    m_sExec = nullptr;
    m_eStep = EStep::eLOAD_SCRIPT;
    m_iProgress = 0;
    m_iLastSelectionID = 0;
    if (m_trUIRoot) m_trUIRoot->SetActive(true);
    SetSkip(false);
    m_vLoadAssetPath.clear();
}

bool ADVManager::IsLoading() const {
    // Relies on the order in which EStep declares its values: the loading steps must stay together
    // between these two.
    return m_eStep >= EStep::eLOAD_SCRIPT && m_eStep <= EStep::eLOAD_ASSET_DIALOG;
}

bool ADVManager::IsEnd() const {
    // True before the first Load as well, and true at once after an error, even while the windows
    // are still closing.
    return m_eStep == EStep::eEND || m_eStep == EStep::eNONE || m_bError;
}

bool ADVManager::IsAlmostEnd() const {
    // Also true during eEND_WAIT, when the orders are over but CloseUI has not run yet.
    return IsEnd() || m_eStep == EStep::eEND_WAIT;
}

// --- The step machine

void ADVManager::OnUpdate() {
    switch (m_eStep) {
        case EStep::eLOAD_SCRIPT:
            // Must run before PlayStart lowers the volume, or the lowered value would be saved as
            // the one to go back to.
            SaveFieldStatus();
            LoadScript();
            if (m_sUI) m_sUI->Init();
            m_eStep = EStep::eLOAD_SCRIPT_WAIT;
            break;
        case EStep::eLOAD_SCRIPT_WAIT:
            if (!AssetBundleManager::IsLoadAll()) break;
            if (CheckDownloadComplete()) {
                m_eStep = EStep::eLOAD_ASSET;
            } else {
                OpenRetryDialog();
                m_eStep = EStep::eLOAD_SCRIPT_DIALOG;
            }
            break;
        case EStep::eLOAD_SCRIPT_DIALOG:
            // The dialog's callback lowers m_bDialog; until then the step waits, and afterwards
            // m_bRetryAsset holds the answer.
            if (m_bDialog) break;
            if (m_bRetryAsset)
                m_eStep = EStep::eLOAD_SCRIPT_UNLOAD;
            else
                SetError("ADVロードに失敗");
            break;
        case EStep::eLOAD_SCRIPT_UNLOAD:
            // The script is loaded again only on a pass that found nothing left to unload, so an
            // unload is followed by at least one more update before the retry.
            if (UnloadRetryAsset()) {
                LoadScript();
                m_eStep = EStep::eLOAD_SCRIPT_WAIT;
            }
            break;
        case EStep::eLOAD_ASSET:
            LoadAssets();
            // LoadAssets may have failed and gone through SetError to eEND_WAIT. Setting the step
            // without this test would pull the ended scenario back into loading.
            if (m_eStep == EStep::eLOAD_ASSET) m_eStep = EStep::eLOAD_ASSET_WAIT;
            break;
        case EStep::eLOAD_ASSET_WAIT:
            if (m_sDownloader && !m_sDownloader->IsEnd()) break;
            // On an error the downloader is kept, so that a retry can run the same one again; it
            // is destroyed on success or when the player gives up.
            if (m_sDownloader && m_sDownloader->IsError()) {
                OpenRetryDialog();
                m_eStep = EStep::eLOAD_ASSET_DIALOG;
                break;
            }
            if (m_sDownloader) Destroy(std::exchange(m_sDownloader, nullptr));
            m_eStep = EStep::eSTART;
            break;
        case EStep::eLOAD_ASSET_DIALOG:
            if (m_bDialog) break;
            if (m_bRetryAsset) {
                // A retry repeats the whole of LoadAssets, so the handlers are built anew.
                m_eStep = EStep::eLOAD_ASSET;
            } else {
                if (m_sDownloader) Destroy(std::exchange(m_sDownloader, nullptr));
                SetError("ADVアセットロードに失敗");
            }
            break;
        case EStep::eSTART: PlayStart(); break;
        case EStep::ePLAY: PlayOrder(); break;
        default: break;
    }
    m_bDispLog = m_sUI && m_sUI->m_sLog && m_sUI->m_sLog->IsDisp();
}

void ADVManager::LoadScript() {
    // A bundle that is already loaded is not added to the list, so SetEnd does not unload what
    // this scenario did not load.
    if (m_sScript || AssetBundleManager::IsLoad(m_sScriptPath)) return;
    AssetBundleManager::Load(m_sScriptPath);
    m_vLoadAssetPath.Add(m_sScriptPath);
}

bool ADVManager::CheckDownloadComplete() {
    // The list shrinks to the paths that failed, which is what a retry has to unload. If A loaded
    // and B did not, it becomes just B and the result is false.
    auto left = List<std::string>::Empty();
    for (const std::string& path : m_vLoadAssetPath)
        if (!AssetBundleManager::IsLoad(path)) {
            Log::Warning("必要なABが読めなかった : {}", path);
            left.Add(path);
        }
    m_vLoadAssetPath = left;
    return left.empty();
}

bool ADVManager::UnloadRetryAsset() {
    // Stays true only if no path still had object references. A pass that unloads something
    // returns false and has to be repeated.
    bool none = true;
    for (const std::string& path : m_vLoadAssetPath)
        if (AssetBundleManager::IsExistObjectRefs(path)) {
            AssetBundleManager::Unload(path, true);
            none = false;
        }
    return none;
}

void ADVManager::OpenRetryDialog() {
    // Raised before the dialog is made, because the callback is what lowers it again.
    m_bDialog = true;
    DialogCommon::CreateYesNODialog(kRetryText, {this, [this](EButtonKind answer) {
                                                     m_bDialog = false;
                                                     m_bRetryAsset = answer == EButtonKind::eDECIDE;
                                                 }});
}

void ADVManager::LoadAssets() {
    if (!m_sScript) {
        const List<BundleObject> objects = AssetBundleManager::Get(m_sScriptPath);
        // The script has to be the first object of its bundle; an empty bundle or another type
        // there ends the scenario with an error.
        const Ref<ADV::ScriptInfo> script = objects.empty() ? nullptr : objects[0].As<ADV::ScriptInfo>();
        if (!script) return SetError("Scriptファイルがない : " + m_sScriptPath);
        m_sScript = script;
    }
    m_sScript->Compile(m_sScriptPath.empty() ? m_sADVFilePath : m_sScriptPath);
    // Handlers are left here when a retry comes round or when Load interrupted a running scenario;
    // SetEnd has cleared them otherwise.
    for (const Handle<ADV::ScriptBase>& handler : m_vScripts)
        if (handler) Destroy(handler);
    m_vScripts.clear();
    for (const ADV::Order& order : m_sScript->vOrderList) {
        const Handle<ADV::ScriptBase> handler = ADV::RegistScript(Object(), order.eOrder);
        if (!handler) {
            Log::Warning("スクリプトがない {}", static_cast<int>(order.eOrder));
            continue;
        }
        // All handlers are made before play starts, so that their assets can be fetched together.
        // They stay disabled until CreateOrder reaches them.
        handler->SetEnabled(false);
        handler->SetParam(order.vsParam);
        m_vScripts.Add(handler);
        // A path that is already listed or loaded is passed over, so two orders that use the same
        // asset ask for it once.
        for (const std::string& path : handler->GetNeedAsset())
            if (!m_vLoadAssetPath.Contains(path) && !AssetBundleManager::IsLoad(path)) m_vLoadAssetPath.Add(path);
    }
    auto requests = List<Ref<VersionData>>::Empty();
    // A path with no version entry makes no request, and so does not count as a failed download.
    for (const std::string& path : m_vLoadAssetPath)
        if (const Ref<VersionData> version = AssetBundleManager::GetVersionInfo(path)) requests.Add(version);
    if (!m_sDownloader) m_sDownloader = Object()->Add<AssetDownloader>();
    m_sDownloader->Execute(requests, 3);
}

void ADVManager::PlayStart() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
        // Scaled from the saved volume and not from the current one: a saved 0.5 plays at 0.35.
        // The value -1, which marks a volume already given back, counts as 0.
        Sound_Manager::SetBGMVolumeLocal(kSceneVolume * std::max(0.0f, m_sRollbackInfo.fBGMVol));
        Sound_OneShot::s_fEnvSeScale = kSceneVolume;
        sound->UpdateVolume();
    }
    Game_UI_Chat_Manager::SetActive(false, Game_UI_Chat_Manager::eActiveOrder::ADV);
    QuestAcheiveManager::StopUnlockPerform();
    PhotonView_MultiPlay::SetPokaPokaVolume(false);
    // The step is still eSTART here, so SetEnd treats an empty script as running and undoes the
    // volume and chat changes made above.
    if (!m_sScript || m_sScript->vOrderList.empty()) return SetEnd();
    m_eStep = EStep::ePLAY;
    m_iProgress = 0;
    CreateOrder(m_sScript->vOrderList[0]);
    const List<ADV::Order>& orders = m_sScript->vOrderList;
    // A script that opens with eAUTO_APPEAR, directly or right after eAUTO_STOP, does not get the
    // skip button here. eAUTO_STOP followed by anything else does. The count is tested first
    // because the script may hold a single order.
    const bool showsItself = orders[0].eOrder == EOrderType::eAUTO_APPEAR ||
                             (orders[0].eOrder == EOrderType::eAUTO_STOP && orders.Count() >= 2 &&
                              orders[1].eOrder == EOrderType::eAUTO_APPEAR);
    if (!showsItself) SetActiveSkipButton(true);
}

bool ADVManager::IsTap() const {
    // m_bDispLog is the log's state at the end of the previous update. Testing it as well as the
    // present state keeps the tap that closes the log from also advancing the scenario.
    if (m_bDispLog || (m_sUI && m_sUI->m_sLog && m_sUI->m_sLog->IsDisp())) return false;
    if (m_sUI && m_sUI->m_sSkipButton && m_sUI->m_sSkipButton->IsDialog()) return false;
    // Only the first finger being lifted counts, so a touch acts once however long it is held.
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == 0 && touch.phase == TouchPhase::Ended) return true;
    return false;
}

void ADVManager::PlayOrder() {
    // Orders wait while a loading transition is under way, but may go on once it has blacked out.
    if (!ADVLoading::IsEnd() && !ADVLoading::IsBlackOut()) return;
    const bool tap = IsTap();
    ADV::TalkWindow* talk = m_sUI && m_sUI->m_sTalk ? m_sUI->m_sTalk.Get() : nullptr;
    // With the windows hidden, a tap only brings them back. Returning before Exec keeps that tap
    // from also answering or advancing the current order.
    if (tap && talk && talk->IsHide()) {
        if (!talk->IsAnimEnd()) return;
        talk->Bringin();
        if (m_eNowOrder == EOrderType::eSELECTION) m_sUI->m_sSelect->Show(true);
        if (m_isSkipActive) m_sUI->m_sSkipButton->Bringin();
        if (m_sUI->m_sEmoticon) m_sUI->m_sEmoticon->Object()->SetActive(true);
        talk->SetHide(false);
        return;
    }
    if (!m_sExec) return Next();
    // Exec returns true once the order is finished; until then the same handler is asked again on
    // each update.
    if (!m_sExec->Exec(tap, IsSkip())) return;
    // Must be worked out before m_eNowOrder is reset below. The handler itself decides through
    // CutsVoice whether its voice stops with it.
    const bool voiceOrder = m_eNowOrder == EOrderType::eVOICE_ADV || m_eNowOrder == EOrderType::eCHARA_TALK ||
                            m_eNowOrder == EOrderType::eVOICE_ADV_PLAYER;
    if (voiceOrder && m_sExec->CutsVoice())
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->StopADVVoice();
    m_eNowOrder = EOrderType::eNONE;
    Next();
}

void ADVManager::Next() {
    while (true) {
        // The finished handler names the next index, which lets an order jump, so it must be asked
        // before CreateOrder destroys it. Without a handler the index goes up by one.
        m_iProgress = m_sExec ? m_sExec->Next(*m_sScript, m_iProgress, IsSkip()) : m_iProgress + 1;
        if (m_iProgress >= m_sScript->vOrderList.Count()) {
            if (m_sExec) Destroy(std::exchange(m_sExec, nullptr));
            SetEnd();
            return;
        }
        // True means that the order needs no waiting, so the loop starts the next one in the same
        // update. If orders 5 and 6 return true and 7 returns false, all three start now and
        // PlayOrder then waits on 7.
        if (!CreateOrder(m_sScript->vOrderList[m_iProgress])) return;
    }
}

bool ADVManager::CreateOrder(const ADV::Order& order) {
    if (m_sExec) Destroy(m_sExec);
    m_sExec = m_vScripts.At(m_iProgress);
    if (!m_sExec) return true;
    m_eNowOrder = order.eOrder;
    m_sExec->SetEnabled(true);
    m_sExec->InitUI(m_sUI);
    if (!m_sUI) {
        Log::Problem("the scenario player has no windows; its orders are passed over");
        // Returning true makes Next go on at once, so it passes through the orders to the end
        // instead of waiting on windows that do not exist.
        return true;
    }
    return m_sExec->Init(IsSkip());
}

// --- The end

void ADVManager::SetEnd() {
    if (m_sUI) {
        ADV::UIManager& ui = *m_sUI;
        if (ui.m_sTalk && ui.m_sTalk->IsBringin()) ui.m_sTalk->Dismiss();
        if (ui.m_sEmoticon) ui.m_sEmoticon->Play(ADV::EEmoticon::eNONE, -1);
        if (ui.m_sBlackFilter) ui.m_sBlackFilter->Hide();
        if (ui.m_sBlackBackground) ui.m_sBlackBackground->Hide();
        if (ui.m_sTalk) ui.m_sTalk->SetHide(false);
        if (ui.m_sSkipButton) ui.m_sSkipButton->Dismiss();
        if (ui.m_sBG) ui.m_sBG->Dismiss();
    }
    SetSkip(false);
    if (TutorialFairy::IsExist()) TutorialFairy::Instance()->ResetLayer();
    // Read before the step is overwritten. It keeps a call made before any Load, or after eEND,
    // from changing the field's music and HUD.
    const bool running = m_eStep != EStep::eNONE && m_eStep != EStep::eEND;
    m_eStep = EStep::eEND_WAIT;
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst()) {
        camera->SetFOV(false, 0);
        camera->SetTarget(nullptr);
    }
    PhotonView_MultiPlay::SetPokaPokaVolume(true);
    StopRoutine(m_closeUI);
    // The root stays up for half a second so that the dismissals begun above have time to play.
    // CloseUI sets eEND only then.
    m_closeUI = CallLater(kCloseSeconds, {this, &ADVManager::CloseUI});
    for (const Handle<ADV::ScriptBase>& handler : m_vScripts)
        if (handler) Destroy(handler);
    m_vScripts.clear();
    // Only cleared, not destroyed: the current handler belongs to m_vScripts and went with the
    // loop above.
    m_sExec = nullptr;
    m_eNowOrder = EOrderType::eNONE;
    for (const std::string& path : m_vLoadAssetPath) AssetBundleManager::Unload(path, true);
    m_vLoadAssetPath.clear();
    StartRoutine(Util::UnusedAssets());
    if (running) RestoreFieldStatus();
}

void ADVManager::CloseUI() {
    // From here IsEnd is true for a scenario that ended without an error.
    m_eStep = EStep::eEND;
    if (m_trUIRoot) m_trUIRoot->SetActive(false);
    // Its talk window does not show again when the root comes up for the next scenario.
    if (m_sUI && m_sUI->m_sTalk) m_sUI->m_sTalk->Init();
    // The scene's own emoticons over the field's actors close with its windows.
    if (Game_UI_Common::IsExist() && Game_UI_Common::OverHead())
        Game_UI_Common::OverHead()->RemoveObj(Game_UI_OverHeadIcon::eParent::ADV);
}

void ADVManager::SetError(std::string text) {
    // SetEnd leaves this flag alone, so IsEnd and IsError hold from now until the next LoadStart
    // clears it.
    m_bError = true;
    m_sErrorLog = std::move(text);
    SetEnd();
    Log::Warning("{}", m_sErrorLog);
}

void ADVManager::Skip() {
    if (!m_sScript) return SetEnd();
    // A choice still ahead blocks the skip, because the player has to answer it. The scan begins
    // at the current order, so standing on a choice blocks it too: with a choice at 8, a call at 3
    // or 8 does nothing and a call at 9 ends the scenario.
    for (int i = m_iProgress; i < m_sScript->vOrderList.Count(); ++i)
        if (m_sScript->vOrderList[i].eOrder == EOrderType::eSELECTION) return;
    SetEnd();
}

// --- The field around it

void ADVManager::SetRollbackBGM(eMusicID id) {
    // RestoreFieldStatus plays whatever is stored here, so a call during a scenario changes the
    // music that follows it.
    m_sRollbackInfo.eMusic = id;
    Log::Info("ADV前のBGM {}", static_cast<int>(id));
}

void ADVManager::SetRollbackVolume(float volume) {
    m_sRollbackInfo.fBGMVol = volume;
    Log::Info("ADV前の音量 {}", volume);
}

void ADVManager::SaveFieldStatus() {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) SetRollbackBGM(sound->GetPlayMusicID());
    SetRollbackVolume(Sound_Manager::BGMVolume());
    // During the tutorial the HUD is not hidden here, though music and volume are still saved.
    if (TutorialManager::Instance()->IsExec()) return;
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->Object()->SetActive(false);
    // The town's HUD is hidden only where it shows, and only what was hidden comes back.
    const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst();
    m_sHiddenTownHud =
        town && town->m_uiManager && town->m_uiManager->Object()->IsActive() ? town->m_uiManager->Object() : nullptr;
    if (m_sHiddenTownHud) m_sHiddenTownHud->SetActive(false);
}

void ADVManager::RestoreFieldStatus() {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    Log::Info("BGM戻す {}", static_cast<int>(m_sRollbackInfo.eMusic));
    // A negative id stands for no music to go back to.
    if (sound && static_cast<int>(m_sRollbackInfo.eMusic) >= 0) sound->PlayMusic(m_sRollbackInfo.eMusic, true);
    // A saved volume of 0 is valid and is given back. Setting -1 afterwards makes a second call
    // leave the volume alone.
    if (m_sRollbackInfo.fBGMVol >= 0) {
        Log::Info("音量戻す {}", m_sRollbackInfo.fBGMVol);
        Sound_Manager::SetBGMVolumeLocal(m_sRollbackInfo.fBGMVol);
        m_sRollbackInfo.fBGMVol = -1;
    }
    Sound_OneShot::s_fEnvSeScale = 1;
    // Must follow both changes above, since it is the call that applies the volume and the scale
    // to what is playing.
    if (sound) sound->UpdateVolume();
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::ADV);
    // Over the town's picture the field's HUD stays away: the town's own comes back instead.
    if (m_sHiddenTownHud)
        std::exchange(m_sHiddenTownHud, nullptr)->SetActive(true);
    else if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
        hud->Object()->SetActive(true);
}

// --- Skipping and hiding

bool ADVManager::IsSkip() const {
    return m_sUI && m_sUI->m_sSkipButton && m_sUI->m_sSkipButton->IsSkip();
}

void ADVManager::SetSkip(bool skip) {
    if (m_sUI && m_sUI->m_sSkipButton) m_sUI->m_sSkipButton->SetSkip(skip);
}

void ADVManager::SetActiveSkipButton(bool active) {
    if (!m_sUI || !m_sUI->m_sSkipButton) return;
    if (active) {
        m_sUI->m_sSkipButton->SetEnable(true);
        m_sUI->m_sSkipButton->Bringin();
    } else {
        m_sUI->m_sSkipButton->Dismiss();
    }
}

void ADVManager::HideWindow() {
    // Refused while the talk window is still moving, so that hiding does not cut into its own
    // animation.
    if (!m_sUI || !m_sUI->m_sTalk || !m_sUI->m_sTalk->IsAnimEnd()) return;
    m_sUI->m_sTalk->Dismiss();
    if (m_eNowOrder == EOrderType::eSELECTION) m_sUI->m_sSelect->Show(false);
    if (m_sUI->m_sEmoticon) m_sUI->m_sEmoticon->Object()->SetActive(false);
    // Read before the button is dismissed: the tap in PlayOrder brings the button back only if it
    // was showing when the windows were hidden.
    m_isSkipActive = m_sUI->m_sSkipButton->IsActive();
    if (m_isSkipActive) m_sUI->m_sSkipButton->Dismiss();
}
