/*
 * Builds a grid of menu buttons from a table and sends each click through OnSelectMenu to a
 * window, a dialog, the browser or a server request. Features that need server data open only from
 * the response callback, and only when its ERR is 0. The menu is hidden on closing, not destroyed,
 * so its buttons and the windows it has created are reused when Init opens it again. The friend
 * list is the exception: its instance is released at each close. Init, the friend list's response
 * and its closing all feed the same badge.
 */
#include "game/core/system/other_menu_manager.h"

#include "engine/animation/tween.h"
#include "engine/device/browser.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/all_asset_download_manager.h"
#include "game/assets/local_directory.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/boot/title_windows.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/home/chara_edit_manager.h"
#include "game/home/important_list_manager.h"
#include "game/home/takeover_dialog.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/home/salon.h"
#include "game/messages/social/friends.h"
#include "game/messages/social/profile.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/social/friend_list_manager.h"
#include "game/social/player_detail_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(OtherMenuItem, Component, FIELDS(m_sName, m_sBadge, m_sButton, m_sAnim, m_sIcon))
COMPONENT(OtherMenuManager, Component, FIELDS(m_sAnim, m_sGrid, m_goPrefab, m_sFriendList, m_sImportantList),
          METHODS(OnClose, OnCloseEnd))

namespace {

using EMenuKind = OtherMenuManager::EMenuKind;

// The label and the sprite name of one entry.
struct MenuKind {
    const char* Name;
    const char* Icon;
};

// By EMenuKind.
constexpr MenuKind menuKind[]{
    {"大事なもの(財貨)", "btn_icon2_menu_01"},
    {"プレイヤー情報", "btn_icon2_menu_02"},
    {"キャラエディット", "btn_icon2_menu_03"},
    {"フレンド", "btn_icon2_menu_04"},
    {"遊び方/攻略", "btn_icon2_menu_05"},
    {"公式コミュニティ", "btn_icon2_menu_06"},
    {"タイトルに戻る", "btn_icon2_menu_07"},
    {"キャッシュクリア", "btn_icon2_menu_08"},
    {"データダウンロード", "btn_icon2_menu_09"},
    {"お問い合わせ", "btn_icon2_menu_10"},
    {"引継ぎ", "btn_icon2_menu_11"},
    {"使用許諾契約書", "btn_icon2_menu_12"},
    {"個人情報保護方針", "btn_icon2_menu_13"},
};
constexpr int kEntryCount = static_cast<int>(EMenuKind::eEND);
// Catches an entry added to the enum or the table alone. It checks the count and not the order, so
// a row in the wrong place would still compile and give a button another entry's label.
static_assert(std::size(menuKind) == kEntryCount);

// From one entry's entrance to the next.
constexpr float kEntranceStepSeconds = 0.01f;

// Ends in a line break because the address is appended to it.
constexpr const char* kBrowserFailed = "ブラウザを開けませんでした。\r\n";

// Entries without a condition here are open from the start. Create leaves a locked entry out
// altogether instead of showing it disabled.
bool IsUnlocked(EMenuKind kind) {
    if (kind == EMenuKind::eCHARA_EDIT) return Tutorial::IsDone(eTutorial::First_Unlock_CharaEdit);
    if (kind == EMenuKind::eFRIEND) return Tutorial::IsDone(eTutorial::First_UnlockChapter);
    return true;
}

}  // namespace

void OtherMenuItem::Init(std::string icon, std::string name, Callback<> setEvent, float delay) {
    m_sName->text = std::move(name);
    SetBadge(0);
    // Adds a listener and does not replace one, so Init is meant to run once for each item; a
    // second call would leave two listeners on the button.
    m_sButton->onClick.Add(std::move(setEvent));
    m_sIcon->sprite = std::move(icon);
    // The tweens are collected first, since the loop below sets the delay on the collected list.
    m_sAnim->FindTweener();
    for (const Handle<Tween>& tween : m_sAnim->Tweens()) tween->delay = delay;
}

void OtherMenuItem::SetBadge(int num) {
    // The parent is switched and not the label alone, so the badge's background disappears
    // together with the number.
    m_sBadge->text = std::to_string(num);
    // The label lies on the badge.
    m_sBadge->Object()->Parent()->SetActive(num > 0);
}

void OtherMenuManager::Init(Callback<bool> onEditEvent) {
    Object()->SetActive(true);
    m_sOnEditEvent = std::move(onEditEvent);
    Create();
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
    // The menu is already opening while this request runs, so the badge appears when the response
    // arrives. On an error the badge stays as it was.
    NetworkManager::FriendList({this, [this](Ref<FriendInfoResponse> res) {
                                    if (res->ERR != 0) return;
                                    m_sFriendInfo = res->API;
                                    SetFriendBadge(m_sFriendInfo);
                                }});
}

void OtherMenuManager::Create() {
    // Closing only hides the menu, so without this check each opening would add a second set of
    // buttons.
    if (m_bCreate) return;
    // The object serves as the pattern for the copies and must not show as an entry itself.
    m_goPrefab->SetActive(false);
    for (int i = 0; i < kEntryCount; ++i) {
        const auto kind = static_cast<EMenuKind>(i);
        if (!IsUnlocked(kind)) continue;
        const auto item = Util::InstantiateInChildren<OtherMenuItem>(m_goPrefab, m_sGrid->Object(), false, false, true);
        // The delay follows the enum position and not the number of buttons built: the friend
        // entry, at position 3, waits 0.03 seconds even if the avatar entry before it is locked.
        // The last entry, at position 12, waits 0.12 seconds.
        item->Init(menuKind[i].Icon, menuKind[i].Name, {this, [this, kind] { OnSelectMenu(kind); }},
                   static_cast<float>(i) * kEntranceStepSeconds);
        // Stays empty while the friend entry is locked, which is why SetFriendBadge tests it.
        if (kind == EMenuKind::eFRIEND) m_sFriendButton = item;
    }
    // Runs after the loop so that the grid arranges all the entries in one pass.
    m_sGrid->LayOut();
    m_bCreate = true;
}

void OtherMenuManager::SetFriendBadge(const Ref<FriendList>& friends) {
    // Missing data leaves the badge unchanged, while an empty list sets it to 0 and hides it. With
    // three elements in APLD the badge shows 3.
    if (m_sFriendButton && friends && !friends->APLD.IsNull()) m_sFriendButton->SetBadge(friends->APLD.Count());
}

void OtherMenuManager::OnClose() {
    // The animation calls the method by name, so this text must match the entry in the METHODS
    // list above. It is set before the animation starts so that the end cannot be missed.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    // Stops further clicks while the menu moves out; OnCloseEnd enables the buttons again.
    Util::SetEnableButton(Object(), false);
    SystemSound::Play(SystemSound::kClose);
}

void OtherMenuManager::OnCloseEnd() {
    m_sFriendList.ReleaseInstance();
    // The same buttons serve the next opening, so they must be enabled again before the menu is
    // hidden.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}

void OtherMenuManager::OnDestroy() {
    // The detail window was created under Game_UI_Common and not under this menu, so it would not
    // go when the menu's object does.
    if (m_sPlayerDetail) Destroy(m_sPlayerDetail->Object());
}

void OtherMenuManager::OpenInBrowser(const std::string& url) {
    if (!Browser::Open(url)) DialogCommon::CreateOKDialog(kBrowserFailed + url);
}

void OtherMenuManager::OnSelectMenu(EMenuKind kind) {
    switch (kind) {
        case EMenuKind::eIMPORTANT: return OpenImportantList();
        case EMenuKind::ePLAYER_INFO: return OpenProfile();
        case EMenuKind::eCHARA_EDIT: return OpenCharaEdit();
        case EMenuKind::eFRIEND: return OpenFriends();
        case EMenuKind::eHOWTO: return WebViewWindow::Create()->Init(URLDefine::csPLAYGUIDE());
        case EMenuKind::eTWITTER: return OpenInBrowser(URLDefine::csTWITTER());
        case EMenuKind::eTITLE:
            DialogCommon::CreateYesNODialog("タイトルに戻ります。\r\nよろしいですか？",
                                            {this, &OtherMenuManager::OnTitleResult});
            return;
        case EMenuKind::eCACHE_CLEAR:
            DialogCommon::CreateYesNODialog(kCacheClearQuestion, {this, &OtherMenuManager::OnCacheClearResult});
            return;
        case EMenuKind::eDOWNLOAD: return OpenDownload();
        case EMenuKind::eCONTACT_US: return ContactUsWindow::Create()->Bringin();
        case EMenuKind::eLINK_ID: return TakeoverDialog::Create()->Init(false);
        case EMenuKind::eTERMS_OF_SERVICE: return WebViewWindow::Create()->Init(URLDefine::csLAW_TERMS());
        case EMenuKind::ePRIVACY_POLICY: return WebViewWindow::Create()->Init(URLDefine::csPRIVACY_POLICY());
        // Reached by eEND or by a new kind that has no case yet; the click is logged and nothing
        // opens.
        default: Log::Error("まだないメニュー:{}", static_cast<int>(kind));
    }
}

void OtherMenuManager::OpenImportantList() {
    NetworkManager::WealthInfo({this, [this](Ref<ResponseDataCommon> res) {
                                    // The response is used only for its error code; the list's
                                    // Init is given no data from it.
                                    if (res->ERR == 0) m_sImportantList->Init();
                                }});
}

void OtherMenuManager::OpenProfile() {
    const auto show = [this](Ref<ProfileInfoResponse> res) {
        if (res->ERR != 0) return;
        // Created on first use and kept, so later openings only pass in the new profile.
        if (!m_sPlayerDetail) m_sPlayerDetail = PlayerDetailManager::Create(Game_UI_Common::Instance()->Object());
        m_sPlayerDetail->Init(res->API, nullptr);
    };
    NetworkManager::GetMyProfile({this, show});
}

void OtherMenuManager::OpenCharaEdit() {
    const auto show = [this](Ref<SalonInfoResponse> res) {
        if (res->ERR != 0) return;
        if (!m_sCharaEdit) m_sCharaEdit = CharaEditManager::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_sCharaEdit->Init(res->API, m_sOnEditEvent, true);
    };
    NetworkManager::SalonInfo({this, show});
}

void OtherMenuManager::OpenFriends() {
    const auto show = [this](Ref<FriendInfoResponse> res) {
        if (res->ERR != 0) return;
        m_sFriendInfo = res->API;
        // The badge is counted again from the game state's friend list and not from the response
        // captured at opening, because requests may have been answered while the list was open.
        const auto onClosed = [this](List<Ref<FriendData>>) { SetFriendBadge(GameStateManager::Instance()->sFriend); };
        m_sFriendList.GetObject<FriendListManager>()->Init(m_sFriendInfo, {this, onClosed});
    };
    // Asks again even though Init has already fetched the list, so the window opens with current
    // data.
    NetworkManager::FriendList({this, show});
}

void OtherMenuManager::OpenDownload() {
    if (!m_sDownloadWindow) m_sDownloadWindow = AllAssetDownloadManager::Create(nullptr);
    m_sDownloadWindow->Init();
}

void OtherMenuManager::OnTitleResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    // No callback is given, so the request for the title follows without waiting for an answer.
    NetworkManager::Logout(nullptr);
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
}

void OtherMenuManager::OnCacheClearResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    LocalDirectory::DeleteCacheDirectory();
    DialogCommon::CreateOKDialog("キャッシュをクリアしました。");
    // The stored key is removed along with the cache directory and saved at once, so that it does
    // not outlast the files.
    Preferences::DeleteKey(GameDefine::sKEY_ALL_ASSET_DOWNLOAD);
    Preferences::Save();
}
