// The title's step machine.
#include "game/core/boot/menu_title.h"

#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/widgets/label.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/asset_downloader_one.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/master/master_data.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/title_windows.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/home/academy_define.h"
#include "game/home/chara_select_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/home/home_enter.h"
#include "game/messages/home/salon.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/network_request.h"
#include "game/net/api/shop_api.h"
#include "game/net/schema/title.h"
#include "game/platform/orv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/loading_manager.h"
#include "game/ui/system_sound.h"

namespace {

using Step = Menu_Title::eMainStep;

constexpr float kCurtainSeconds = System_MenuManager::kFadeSeconds;
// Between a refusal by the server and the next question to it, where no tap paces them.
constexpr float kServerRetrySeconds = 3;

constexpr const char* kLoginFailed = "ログインに失敗しました。\r\n再接続します。";
constexpr const char* kDownloadFailed = "ファイルがダウンロードできませんでした。\r\n再接続します。";
constexpr const char* kMasterMissing = "起動に必要なファイルがありません\r\n再ダウンロードします";

void ShowProgress(std::string_view caption, float rate) {
    LoadingManager::SetProgress(rate, std::string(caption) + Format::Number(rate, "P"));
}

// Shows the server's dialogs one after the other; false once the last has been closed.
bool ShowPopups() {
    // The order matters: while a dialog is open, the short circuit keeps DispAnyPopup from being
    // called and a second one from being brought up.
    return DialogCommon::IsDisp() || GameStateManager::Instance()->DispAnyPopup();
}

}  // namespace

// Nothing runs until the menu manager exists and reports IsDone. The step that RunStep returns is
// then stored over the current one, so a callback may set m_eMainStep only between two passes; a
// step set from inside RunStep would be lost.
void Menu_Title::MenuUpdate() {
    const Handle<System_MenuManager> system = System_MenuManager::GetInst();
    if (system && system->IsDone) m_eMainStep = RunStep();
}

Step Menu_Title::RunStep() {
    // Moves on by the order of the enumeration, for example from FadeI_Wait to ConfirmTerm_Init,
    // or from CharaEdit_Init to CharaEdit_Wait.
    const auto nextIf = [this](bool done) { return done ? NextStep(m_eMainStep) : m_eMainStep; };
    switch (m_eMainStep) {
        case Step::First_Init: return First_Init();
        case Step::First_Wait: return Step::FadeI_Init;
        case Step::FadeI_Init: SetSystemFadeIn(); return Step::FadeI_Wait;
        case Step::FadeI_Wait: return nextIf(IsSystemFadeInEnd());
        case Step::ConfirmTerm_Init: return ConfirmTerm_Init();
        case Step::ORVLogin_Send: return ORVLogin_Send();
        case Step::ORVLogin_Wait: return ORVLogin_Wait();
        case Step::ServerInfo_Init: return ServerInfo_Init();
        case Step::ServerStatus_Init: return ServerStatus_Init();
        case Step::ControlWait_Init: return ControlWait_Init();
        case Step::ControlWait_Wait: return ControlWait_Wait();
        case Step::AuthCheck_End: return AuthCheck_End();
        case Step::UserCreate_End: return UserCreate_End();
        case Step::UserLogin_End: return UserLogin_End();
        // Holds until the curtain that UserLogin_End asked for is fully closed; only then is the
        // salon's info requested behind it.
        case Step::CharaEdit_Init: return nextIf(LoadingManager::IsBlackOut());
        case Step::CharaEdit_Wait: return CharaEdit_Wait();
        case Step::CharaEdit: return CharaEdit();
        case Step::CharaEdit_End: return CharaEdit_End();
        case Step::AssetCheck_Init: return AssetCheck_Init();
        case Step::AssetCheck_Wait: return AssetCheck_Wait();
        case Step::AssetUpdate_Init: return AssetUpdate_Init();
        case Step::AssetUpdate_Start: return AssetUpdate_Start();
        case Step::AssetUpdate_Wait: return AssetUpdate_Wait();
        case Step::AssetLoad_Wait: return AssetLoad_Wait();
        case Step::TutorialSummary_Init: return TutorialSummary_Init();
        case Step::TutorialSummary_Wait: return TutorialSummary_Wait();
        case Step::Dissemble_Init: return Dissemble_Init();
        case Step::FadeO_Init: SetSystemBlackOut(eSystemMenuKind::None); return Step::FadeO_Wait;
        case Step::FadeO_Wait: return IsSystemBlackOutEnd() ? InitNextScene() : Step::FadeO_Wait;
        case Step::Tutorial_Field_Init: return Tutorial_Field_Init();
        case Step::Tutorial_Field_Wait: return Tutorial_Field_Wait();
        case Step::Error: return Error();
        default: return m_eMainStep;  // a callback moves these on
    }
}

// --- Failures

template <class T>
void Menu_Title::ReceiveAPI(Ref<T> res) {
    // Works only because each step that waits for this callback stands directly before the step
    // its success leads to: ServerInfo_Wait before ServerStatus_Init, ServerStatus_Wait before
    // ControlWait_Init, AuthCheck_Wait before AuthCheck_End. A new enumerator put between such a
    // pair changes where the reply leads.
    if (res->ERR == 0)
        m_eMainStep = NextStep(m_eMainStep);
    else
        OnRefused();
}

// Keeps the step that was waiting, because Error chooses the way back from it, and sets the clock
// to zero so that the pause before a retry is counted from this refusal.
void Menu_Title::OnRefused() {
    m_bIsError = true;
    m_fWaitTime = 0;
    m_eRefusedStep = std::exchange(m_eMainStep, Step::Error);
}

// Returns Error without setting m_eRefusedStep, so the error step stays idle until the dialog's
// callback puts `retry` in its place.
Step Menu_Title::Fail(std::string message, Step retry) {
    DialogCommon::CreateOKDialog(std::move(message), {this, [this, retry](EButtonKind) { m_eMainStep = retry; }});
    return Step::Error;
}

Step Menu_Title::Error() {
    // With no refused step, the dialog opened by Fail leads out of here. Otherwise the server's
    // dialogs come first, and the retry clock does not run while they are shown.
    if (!m_eRefusedStep || ShowPopups()) return Step::Error;

    // Compares by the order of the enumeration. A refusal in ServerInfo_Wait or ServerStatus_Wait
    // lies before the title screen, so the machine waits 3 seconds and starts again from
    // ServerInfo_Init. One in AuthCheck_Wait or later goes back to the title screen without that
    // pause, since the next attempt needs a tap.
    const bool beforeTitleScreen = *m_eRefusedStep < Step::ControlWait_Init;
    m_fWaitTime += Time::Delta();
    if (beforeTitleScreen && m_fWaitTime < kServerRetrySeconds) return Step::Error;

    // Has to be emptied on the way out, or a later Fail would find the old step here and leave
    // before its message was read.
    m_eRefusedStep.reset();
    return beforeTitleScreen ? Step::ServerInfo_Init : BackToTitleScreen();
}

// Undoes what the steps after the tap may have left behind: the character window, the screen kept
// awake and the curtain. The selection must be cleared as well, because ControlWait_Init takes a
// set one for a waiting tap and passes straight through.
Step Menu_Title::BackToTitleScreen() {
    m_bSelection = false;
    m_bIsError = false;
    m_sCharaEdit.ReleaseInstance();
    Screen::SetKeepAwake(false);
    LoadingManager::Disable(kCurtainSeconds);
    return Step::ControlWait_Init;
}

// --- Up to the title screen

Step Menu_Title::ConfirmTerm_Init() {
    // Only the newer key lets the dialog be skipped. The key of the earlier terms merely tells the
    // dialog that those had been accepted.
    if (Preferences::HasKey(GameDefine::sKEY_AGREE_VDR_TERMS)) return Step::ORVLogin_Send;
    const bool agreedToEarlierTerms = Preferences::HasKey(GameDefine::sKEY_AGREE_TERMS);
    DialogTermOfService::Create()->Init({this, &Menu_Title::OnTermsResult}, agreedToEarlierTerms);
    return Step::ConfirmTerm_Wait;
}

void Menu_Title::OnTermsResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) {
        // Without consent the machine returns to the end of the fade-in, from which
        // ConfirmTerm_Init follows and shows the terms again. There is no way past them but to
        // agree.
        m_eMainStep = Step::FadeI_Wait;
        return;
    }
    Preferences::SetInt(GameDefine::sKEY_AGREE_VDR_TERMS, 1);
    Preferences::Save();
    m_eMainStep = Step::ORVLogin_Send;
}

Step Menu_Title::ORVLogin_Send() {
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    // A missing platform manager is handled like a failed login: the message is shown, and this
    // same step is tried again after it.
    if (!platform) return Fail(kLoginFailed, Step::ORVLogin_Send);
    platform->Login();
    return Step::ORVLogin_Wait;
}

Step Menu_Title::ORVLogin_Wait() {
    const Handle<ORVManager> platform = ORVManager::GetInstance();
    // LoginSuccessFlg is read only when the login is no longer in process; until then the step
    // repeats itself.
    if (platform && platform->IsInProcess) return Step::ORVLogin_Wait;
    if (!platform || !platform->LoginSuccessFlg()) return Fail(kLoginFailed, Step::ORVLogin_Send);
    // Back here because the player gave up on a server that could not be reached: the title screen waits for a tap,
    // which asks the server again, rather than asking at once and meeting the same question.
    m_bServerUnasked = std::exchange(NetworkRequest::s_bGaveUp, false);
    return m_bServerUnasked ? Step::ControlWait_Init : Step::ServerInfo_Init;
}

Step Menu_Title::ServerInfo_Init() {
    NetworkManager::ServerInfo({this, &Menu_Title::ReceiveAPI<ServerInfoResponse>});
    return Step::ServerInfo_Wait;
}

Step Menu_Title::ServerStatus_Init() {
    NetworkManager::ServerStatus({this, &Menu_Title::ReceiveAPI<ServerStatusResponse>});
    m_sInfoLabel->text = "ログインしています";
    return Step::ServerStatus_Wait;
}

Step Menu_Title::ControlWait_Wait() {
    // The first tap on a screen without server info only fetches that info. The flag is cleared
    // but m_bSelection stays set, so after ServerInfo and ServerStatus the machine passes through
    // ControlWait_Init, comes back here, and this time goes on to the ticket below.
    if (m_bSelection && m_bServerUnasked) {
        m_bServerUnasked = false;
        m_goTitle->SetActive(false);
        return Step::ServerInfo_Init;
    }
    if (m_bSelection) {
        m_goTitle->SetActive(false);
        NetworkManager::AuthTicket({this, &Menu_Title::ReceiveAPI<ResponseDataCommon>});
        return Step::AuthCheck_Wait;
    }
    // An open window holds the clock at zero instead of pausing it: after 299 idle seconds,
    // opening and closing the menu gives the player the full 300 again.
    const bool inWindow = m_sMenu->Object()->IsActive() || m_sTakeoverDiag || m_sTakeoverExecWnd;
    m_fWaitTime = inWindow ? 0 : m_fWaitTime + Time::Delta();
    if (m_fWaitTime <= cfDISP_OPENING_WAIT_TIME) return Step::ControlWait_Wait;

    Sound_Manager::GetInst()->StopMusic(true);
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Opening, true, true, true);
    // End has no work of its own, so the machine rests and cannot ask for the opening a second
    // time.
    return Step::End;
}

// --- The user and the first character

Step Menu_Title::AuthCheck_End() {
    // A stored id that can be read as a number skips the creation of a user. Both ways meet in
    // UserCreate_End, which a new user reaches through ReceiveAPI, and which sends the login.
    if (Parse::Int64(Preferences::GetString(GameDefine::sKEY_USERID))) {
        SystemSound::Play(SystemSound::kDecide);
        return Step::UserCreate_End;
    }
    NetworkManager::UserCreate(GameUtil::MakeUserName(), m_eRaceKind,
                               {this, &Menu_Title::ReceiveAPI<TitleUserCreateResponse>});
    return Step::UserCreate_Wait;
}

Step Menu_Title::UserCreate_End() {
    NetworkManager::Login({this, &Menu_Title::ReceiveAPI<ResponseDataCommon>});
    return Step::UserLogin_Wait;
}

Step Menu_Title::UserLogin_End() {
    // The curtain is asked for on both ways. CharaEdit_Init waits for it to close, while the asset
    // check runs on behind it.
    LoadingManager::Enable(kCurtainSeconds);
    return Preferences::HasKey(GameDefine::sKEY_FIRST_GEN_CHOOSED) ? Step::AssetCheck_Init : Step::CharaEdit_Init;
}

Step Menu_Title::CharaEdit_Wait() {
    NetworkManager::SalonInfo({this, &Menu_Title::OnSalonInfo});
    // Despite the step's name nothing is awaited here: the request is sent once, and OnSalonInfo
    // arrives while the machine is already in CharaEdit.
    return Step::CharaEdit;
}

void Menu_Title::OnSalonInfo(Ref<SalonInfoResponse> res) {
    // A reply without its API or MAKE part is treated as a refusal, because both are read below.
    if (res->ERR != 0 || !res->API || !res->API->MAKE) return OnRefused();
    // With GEN at 1 or more the selection is skipped under the closed curtain, and CharaEdit_End
    // stores the local key that was missing. With 0 the curtain opens and the selection is
    // created.
    if (res->API->MAKE->GEN >= 1) {
        m_eMainStep = Step::CharaEdit_End;
        return SystemSound::Play(SystemSound::kDecide);
    }
    m_bMakeChara = true;
    LoadingManager::Disable(kCurtainSeconds);
    // The selection comes before the asset steps, so the master data is taken from the local
    // bundle here; the full load follows in AssetLoad_Wait.
    MasterData::LoadLocalAssetBundle();
    m_sCharaEdit.m_trRoot = Game_UI_Common::Instance()->Object();
    m_sEdit = m_sCharaEdit.GetObject<CharaSelectManager>();
    m_sEdit->Init(res->API);
}

Step Menu_Title::CharaEdit() {
    // m_sEdit stays empty until OnSalonInfo has created the selection, so the step also waits
    // through the reply. IsExec keeps it from ending while a request is still running.
    if (NetworkManager::IsExec() || !m_sEdit || !m_sEdit->IsFinish()) return Step::CharaEdit;
    LoadingManager::Enable(kCurtainSeconds);
    return Step::CharaEdit_End;
}

Step Menu_Title::CharaEdit_End() {
    // Saved at once, so that the next login goes from UserLogin_End directly to the asset check.
    // The name plate of the title screen depends on the same key.
    Preferences::SetInt(GameDefine::sKEY_FIRST_GEN_CHOOSED, 1);
    Preferences::Save();
    return Step::AssetCheck_Init;
}

// --- Assets

Step Menu_Title::AssetCheck_Init() {
    AssetBundleManager::UnloadAll();
    // The local list is read before the check is requested, and AssetUpdate_Init later works out
    // from it which files need an update.
    m_vNowVersion = AssetBundleManager::LoadVersionInfoLocal();
    AssetVersionChecker::Request();
    // The screen is kept awake from here until the bundles are loaded; BackToTitleScreen and
    // OnDestroy release it if the player leaves earlier.
    Screen::SetKeepAwake(true);
    return Step::AssetCheck_Wait;
}

Step Menu_Title::AssetCheck_Wait() {
    if (!AssetVersionChecker::IsEnd()) return Step::AssetCheck_Wait;
    // The retry starts from AssetCheck_Init, so the bundles are unloaded and the local list is
    // read again before the new request.
    if (!IsDownloadSuccess(AssetVersionChecker::Result())) return Fail(kDownloadFailed, Step::AssetCheck_Init);
    m_sInfoLabel->text.clear();
    return Step::AssetUpdate_Init;
}

Step Menu_Title::AssetUpdate_Init() {
    m_vDownloadList = AssetBundleManager::GetLaunchUpdateFiles(m_vNowVersion);
    // A player who has just made the first character also gets the eFIRST files that still need
    // downloading.
    if (m_bMakeChara)
        m_vDownloadList.AddRange(
            AssetBundleManager::GetList(EAssetDownloadTiming::eFIRST).FindAll(AssetDownloaderOne::IsNeedDownload));
    // That player is not asked for consent. An empty list also takes the download steps, as these
    // lead on to the loading of the bundles, which is needed even when there is nothing to fetch.
    if (m_bMakeChara || m_vDownloadList.empty()) return ShowDownloadCurtain();

    m_sDownloadConfirm = DialogCommon::CreateForceYesNODialog(
        "更新データがあります",
        "約" + Util::GetFileSizeText(TotalSize(m_vDownloadList)) +
            "の更新データがあります。\r\nダウンロードを開始しますか？\r\n\r\n※Wi-Fi環境推奨",
        {this, &Menu_Title::OnDownloadConfirm});
    return Step::AssetUpdate_Confirm;
}

void Menu_Title::OnDownloadConfirm(EButtonKind result) {
    // Declining does not let the player in with old files: it leads back to the title screen,
    // where the next tap goes through login and check again.
    m_eMainStep = result == EButtonKind::eDECIDE ? ShowDownloadCurtain() : BackToTitleScreen();
}

Step Menu_Title::ShowDownloadCurtain() {
    LoadingManager::Enable(kCurtainSeconds);
    LoadingManager::SetDownload(true);
    return Step::AssetUpdate_Start;
}

Step Menu_Title::AssetUpdate_Start() {
    // The downloader is created only behind the fully closed curtain, and anew for each attempt,
    // since AssetUpdate_Wait destroys it.
    if (!LoadingManager::IsBlackOut()) return Step::AssetUpdate_Start;
    m_sAssetDownloader = Object()->Add<AssetDownloader>();
    m_sAssetDownloader->Execute(m_vDownloadList, AssetDownloader::kConcurrency);
    return Step::AssetUpdate_Wait;
}

Step Menu_Title::AssetUpdate_Wait() {
    ShowProgress("FILE CHECK...", m_sAssetDownloader->Progress());
    if (!m_sAssetDownloader->IsEnd()) return Step::AssetUpdate_Wait;

    // The result has to be read before the component is destroyed. The exchange empties the handle
    // at the same time, so the member does not keep pointing to it.
    const bool failed = m_sAssetDownloader->IsError();
    Destroy(std::exchange(m_sAssetDownloader, nullptr));
    // Going back to AssetUpdate_Init builds the list again, and asks for consent again unless the
    // first character was made in this pass.
    if (failed) return Fail(kDownloadFailed, Step::AssetUpdate_Init);
    StartLoadingBundles();
    return Step::AssetLoad_Wait;
}

void Menu_Title::StartLoadingBundles() {
    // From here the list holds what is loaded, no longer what was downloaded. It must stay
    // unchanged until the loading ends, because AssetLoad_Wait takes its length as the total.
    m_vDownloadList = AssetBundleManager::GetAllList().FindAll(
        [](const Ref<VersionData>& file) { return file->path.starts_with("Master"); });
    if (!Preferences::HasKey(GameDefine::sKEY_USERID))
        m_vDownloadList.AddRange(AssetBundleManager::GetList(EAssetDownloadTiming::eFIRST));
    for (const Ref<VersionData>& file : m_vDownloadList) AssetBundleManager::Load(file);
}

Step Menu_Title::AssetLoad_Wait() {
    m_sInfoLabel->text.clear();
    const auto total = static_cast<float>(m_vDownloadList.Count());
    // With 8 files in the list and 2 requests left this gives 1 - 2 / 8 = 0.75. An empty list
    // counts as complete, which avoids a division by zero.
    ShowProgress("FILE LOADING...", total > 0 ? 1 - static_cast<float>(AssetBundleManager::ReqCount()) / total : 1);
    if (!AssetBundleManager::IsLoadAll()) return Step::AssetLoad_Wait;

    // Comes after IsLoadAll because the master data is taken from the bundles just loaded. Its
    // result decides between the tutorial summary and another asset check.
    const bool loaded = MasterData::LoadAssetBundle();
    Screen::SetKeepAwake(false);
    AssetBundleManager::SaveVersionInfo();
    return loaded ? Step::TutorialSummary_Init : Fail(kMasterMissing, Step::AssetCheck_Init);
}

// --- Towards the next scene

Step Menu_Title::TutorialSummary_Init() {
    // Cleared before the request is sent, since the same flag serves HomeEnter later and an old
    // answer must not end this wait.
    m_bAnswered = false;
    NetworkManager::TutorialSummary({this, &Menu_Title::OnTutorialSummary});
    return Step::TutorialSummary_Wait;
}

void Menu_Title::OnTutorialSummary(Ref<ResponseDataCommon> res) {
    // A refusal names no finished tutorial, and must not pass for the summary of a new player.
    if (res->ERR != 0) return OnRefused();
    TutorialManager::Instance()->LoadFlags(res);
    m_bAnswered = true;
}

Step Menu_Title::TutorialSummary_Wait() {
    // The end of the exchange alone is not enough: the flags must have been loaded by
    // OnTutorialSummary, because InitNextScene chooses the scene by them. A refusal leaves this
    // step through OnRefused.
    if (NetworkManager::IsExec() || !m_bAnswered) return Step::TutorialSummary_Wait;
    // Has to run before InitNextScene, which may ask the same manager for a jump.
    Game_MA_GateManager::Init();
    return Preferences::HasKey(GameDefine::sKEY_DISASSEMBLE_VALUE) ? Step::Dissemble_Init : Step::FadeO_Init;
}

Step Menu_Title::Dissemble_Init() {
    const auto pending =
        Json::Read<APIHomeShopGachaDisassemble::Request>(Preferences::GetString(GameDefine::sKEY_DISASSEMBLE_VALUE));
    // A stored text that cannot be read as a request is passed over, and the start goes on.
    if (!pending) return Step::FadeO_Init;
    // A request that is refused stays stored for the next start; it must not keep the player out of the game.
    NetworkManager::GachaDisassemble(pending->DF, pending->LOT, {this, [this](Ref<ShopGachaDisassembleResponse>) {
                                                                     m_eMainStep = Step::FadeO_Init;
                                                                 }});
    return Step::Dissemble_Wait;
}

// Runs once the blackout has ended. With Main01_Academy001 done and Main04_Battle011 open, the
// player goes to the training stage, with 1 as the last argument if Main03_Pickup003 is done and 0
// if not. With Main11_Quest done and Main12_QuestClear open, the first area follows. Any other
// state leads to the academy.
Step Menu_Title::InitNextScene() {
    const bool leftAcademy = Tutorial::IsDone(eTutorial::Main01_Academy001);
    if (leftAcademy && !Tutorial::IsDone(eTutorial::Main04_Battle011)) {
        Game_MA_GateManager::RequestJump(Academy::kTrainingArea, Academy::kTrainingStage,
                                         Tutorial::IsDone(eTutorial::Main03_Pickup003) ? 1 : 0);
    } else if (leftAcademy && Tutorial::IsDone(eTutorial::Main11_Quest) &&
               !Tutorial::IsDone(eTutorial::Main12_QuestClear)) {
        Academy::RequestJump(Academy::kFirstArea);
    } else {
        // The home sends its own entry.
        m_eNextMenuKind = eSystemMenuKind::Academy;
        SetChangeMenuRequest();
        return Step::End;
    }
    // Both jumps lead to the field, for which this machine must send HomeEnter itself before it
    // asks for the scene.
    m_eNextMenuKind = eSystemMenuKind::Field;
    return Step::Tutorial_Field_Init;
}

Step Menu_Title::Tutorial_Field_Init() {
    m_bAnswered = false;
    NetworkManager::HomeEnter({this, &Menu_Title::OnHomeEnter});
    return Step::Tutorial_Field_Wait;
}

void Menu_Title::OnHomeEnter(Ref<HomeEnterResponse> res) {
    // Only notes the outcome and leaves the step alone; Tutorial_Field_Wait reads both flags on a
    // later pass and decides.
    m_bIsError = res->ERR > 0;
    m_bAnswered = true;
}

Step Menu_Title::Tutorial_Field_Wait() {
    if (NetworkManager::IsExec() || !m_bAnswered) return Step::Tutorial_Field_Wait;
    // The scene is not changed after an error: the player returns to the title screen, and a new
    // tap starts the login again.
    if (m_bIsError) return BackToTitleScreen();
    SetChangeMenuRequest();
    return Step::End;
}

void Menu_Title::SetChangeMenuRequest() {
    // InitNextScene must have set the kind before this call, as it starts out as None.
    System_MenuManager::GetInst()->SetMenuRequest(m_eNextMenuKind, false, false, true);
}
