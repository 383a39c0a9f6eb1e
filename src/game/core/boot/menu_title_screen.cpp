// The title screen: its set-up, its buttons and its name plate.
#include "engine/audio/audio_clip.h"
#include "engine/base/format.h"
#include "engine/base/unicode.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/local_directory.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/menu_title.h"
#include "game/core/boot/title_windows.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/home/takeover_code_exec_window.h"
#include "game/home/takeover_dialog.h"
#include "game/ui/dialog_common.h"

COMPONENT(Menu_Title, Menu_Base,
          FIELDS(m_sInfoLabel, m_sButtonGrid, m_goDebugNewGame, m_goLinkID, m_goTakeoverCode, m_goTitle, m_sUserName,
                 m_goContinueObj, m_sUserID, m_sClientVersion, m_sGUID, m_sXUniq, m_sDecideName, m_sServerURL, m_sInput,
                 m_sCharaEdit, m_sMenu, m_goMenuButton, m_vTitleCall),
          METHODS(OnContinue, OnNewGame, OnChaceClear, OnTakeOver, OnTakeOverByCode, OnMenu))

namespace {

constexpr std::string_view kPlateSuffix = "のクイルメア";
constexpr const char* kOpeningMovie = "Movie/opening";

// Looks only for the key and not at its value, whereas AuthCheck_End also needs the id to be
// readable as a number.
bool HasUser() {
    return Preferences::HasKey(GameDefine::sKEY_USERID);
}

int PlaceOnPlate(const Handle<Label>& letter) {
    constexpr int kDigits = 2;
    const std::string& name = letter->Name();
    // A label whose name ends in "07" gives 7. One without a number at the end gives 0 and so
    // comes first.
    return Parse::Int(Unicode::Substring(name, Unicode::Length(name) - kDigits)).value_or(0);
}

}  // namespace

void Menu_Title::UserName::Init(const std::string& name) const {
    for (const Handle<Label>& letter : vList) letter->text.clear();
    // A stored name alone does not bring up the plate: the first character must have been chosen
    // too.
    goRoot->SetActive(!name.empty() && Preferences::HasKey(GameDefine::sKEY_FIRST_GEN_CHOOSED));
    if (name.empty()) return;

    // The suffix is kept whole and the name is cut to fit. It has 6 characters, so a plate of 12
    // labels leaves room for 6 of the name; if the plate is shorter than the suffix, the room is 0
    // instead of negative.
    const int room = std::max(vList.Count() - Unicode::Length(kPlateSuffix), 0);
    const std::string text = Unicode::Substring(name, 0, room).append(kPlateSuffix);
    // Works on a copy, so the order of vList is kept for the next call. The list is shortened
    // before it is sorted, because its own order decides which labels a short text uses; sorting
    // first would pick others.
    List<Handle<Label>> letters = vList;
    letters.resize(std::min(Unicode::Length(text), vList.Count()));
    letters.Sort([](const auto& a, const auto& b) { return PlaceOnPlate(a) < PlaceOnPlate(b); });
    for (int i = 0; i < letters.Count(); ++i) letters[i]->text = "[b]" + Unicode::Substring(text, i, 1);
    // The plate's letters stand as wide as each is written, so they are laid out again for the new ones.
    if (const Handle<ChildLayout> layout = goRoot->GetInChildren<ChildLayout>()) layout->RequestLayOut();
}

// Hides these objects before the step machine first runs, so that none of them shows during the
// fade-in. ControlWait_Init brings back the menu button and, for a player without a user, the link
// button.
void Menu_Title::OnWake() {
    g_scrInst = this;
    for (const Handle<SceneObject>& object :
         {m_goLinkID, m_goTakeoverCode, m_sUserName.goRoot, m_goDebugNewGame, m_goMenuButton})
        object->SetActive(false);
    m_sClientVersion->text = fmt::format("Ver : {}", GameDefine::csBundleVersion);
}

void Menu_Title::OnDestroy() {
    // The scene can be left in the middle of a step, so the character window and the screen kept
    // awake are released here too.
    m_sCharaEdit.ReleaseInstance();
    Screen::SetKeepAwake(false);
    g_scrInst = nullptr;
}

// Called from the step machine and not from OnWake, so the music and the stored name wait until
// the menu manager is done.
Menu_Title::eMainStep Menu_Title::First_Init() {
    Sound_Manager::GetInst()->PlayMusic(eMusicID::Title, true);
    m_goTitle->SetActive(false);
    m_sInput->placeholder = GameUtil::MakeUserName();
    m_sUserName.Init(Preferences::GetString(GameDefine::sKEY_USERNAME));
    m_sUserID->text = HasUser() ? "USER ID : " + Preferences::GetString(GameDefine::sKEY_USERID) : "";
    m_goDebugNewGame->SetActive(false);
    m_goMenuButton->SetActive(false);
    for (const Handle<Label>& label : {m_sDecideName, m_sGUID, m_sServerURL, m_sXUniq}) label->text.clear();
    return eMainStep::First_Wait;
}

Menu_Title::eMainStep Menu_Title::ControlWait_Init() {
    // A tap that had to wait for the server's info goes on once it has come.
    if (m_bSelection) return eMainStep::ControlWait_Wait;
    // From here on a fresh title screen is set up, whether at the first arrival or after
    // BackToTitleScreen. What an earlier attempt left in the flags and the clock is reset with it.
    m_goMenuButton->SetActive(true);
    m_goLinkID->SetActive(!HasUser());
    m_goTitle->SetActive(true);
    // Follows the SetActive calls, so that the buttons are laid out as they are now shown.
    m_sButtonGrid->LayOut();
    m_bMakeChara = false;
    m_bIsError = false;
    m_fWaitTime = 0;
    // Touches are let through only now that the screen is ready for them.
    SetCover(false);
    m_sInfoLabel->text.clear();
    if (!m_vTitleCall.empty()) Sound_Manager::GetInst()->PlaySound_AudioClip(Util::ArrayRand(m_vTitleCall));
    return eMainStep::ControlWait_Wait;
}

void Menu_Title::OnNewGame() {
    DialogCommon::CreateOKDialog("この機能は使用できません");
}

void Menu_Title::OnChaceClear() {
    DialogCommon::CreateYesNODialog(kCacheClearQuestion, {this, &Menu_Title::OnCacheClearResult});
}

void Menu_Title::OnCacheClearResult(EButtonKind result) {
    // Any answer but the decision leaves the files and the settings as they are.
    if (result != EButtonKind::eDECIDE) return;
    LocalDirectory::DeleteCacheDirectory();
    GameStateManager::Instance()->Init();
    m_goContinueObj->SetActive(false);
    // A tap already taken must not start the login while the title is being loaded anew.
    m_bSelection = false;
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
    Preferences::DeleteKey(GameDefine::sKEY_ALL_ASSET_DOWNLOAD);
    Preferences::Save();
}

void Menu_Title::OnTakeOver() {
    // The handle is kept because ControlWait_Wait holds back the opening as long as this dialog
    // exists; the same goes for the window of OnTakeOverByCode.
    m_sTakeoverDiag = TakeoverDialog::Create();
    m_sTakeoverDiag->Init(!HasUser());
}

void Menu_Title::OnTakeOverByCode() {
    m_sTakeoverExecWnd = TakeoverCodeExecWindow::Create();
    m_sTakeoverExecWnd->Init();
}

void Menu_Title::OnMenu() {
    m_sMenu->Bringin();
}

Routine Menu_Title::LoadMovie() {
    const Ref<VersionData> movie = AssetBundleManager::GetVersionInfo(kOpeningMovie);
    // Without an entry for the movie the routine ends at once, and nothing is loaded.
    if (!movie) co_return;
    AssetBundleManager::Load(movie);
    // The lambda may hold `movie` by reference, because the local lives in the routine's frame for
    // as long as it is suspended here.
    co_await WaitUntil{[&] { return AssetBundleManager::IsLoad(movie); }};
    AssetBundleManager::Get(movie);
    Log::Info("{}", movie->size);
}
