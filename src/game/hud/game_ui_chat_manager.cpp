/*
 * Looks up the chat's phrases and stamps, decides when its screen and window are visible, and
 * carries lines out to the room and in to the log and balloons. Visibility comes from a set of
 * flags that must all be on; the window also needs the online state and no running fade. A line
 * goes to the server first and to the room only after a good reply. Static calls reach the live
 * component through s_Instance and do nothing without one.
 */
#include "game/hud/game_ui_chat_manager.h"

#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_texts.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_chat_screen_manager.h"
#include "game/hud/game_ui_chat_window_manager.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_UI_Chat_Manager, Component, FIELDS(m_goScreenRoot, m_scrScreen, m_goWindowPrefab, m_goWindowParent))

namespace {

// The position is the message's id, so new entries belong at the end. GetSystemMessage returns the
// text with its placeholders unfilled: ids 2 and 6 take two values, the others one.
const std::array<const char*, 7> c_strSystemChatArray{
    "{0}が入室しました。", "{0}が退室しました。",         "{0}が{1}を使いました。", "{0}が錬金を始めました。",
    "{0}は死にました。",   "{0}が妖精の粉を使いました。", "{0}が{1}に入りました。"};

Ref<ChatInfo> Row(int iId) {
    // Without the table each lookup ends in an empty string, which SendChat drops.
    return MasterData::Chat ? MasterData::Chat->Find(iId) : nullptr;
}

}  // namespace

// ---- Lookups

std::string Game_UI_Chat_Manager::GetPhrase(int iId) {
    const Ref<ChatInfo> row = Row(iId);
    return row ? std::string(row->strMessage) : "";
}

std::string Game_UI_Chat_Manager::GetStampSpriteName(int iId) {
    const Ref<ChatInfo> row = Row(iId);
    // The number comes from iStampId, not from the row's id, and is padded to three digits: 7
    // gives "007".
    return row ? fmt::format("{}{:03}", c_strChatStampPath, row->iStampId) : "";
}

bool Game_UI_Chat_Manager::IsStampSpriteName(const std::string& strSpriteName) {
    // Tested first because GetStampSpriteName returns an empty name for a missing row, which must
    // not count as a match.
    if (strSpriteName.empty()) return false;
    for (const Ref<ChatInfo>& row : GetChatList(eChatTab::Stamp))
        if (GetStampSpriteName(row->iId) == strSpriteName) return true;
    return false;
}

void Game_UI_Chat_Manager::SetStampSprite(Handle<Sprite> sprite, const std::string& strSpriteName) {
    if (sprite) sprite->sprite = strSpriteName;
}

Rows<ChatInfo> Game_UI_Chat_Manager::GetChatList(eChatTab eTab) {
    if (!MasterData::Chat) return Rows<ChatInfo>::Empty();
    return MasterData::Chat->FindList(eTab);
}

std::string Game_UI_Chat_Manager::GetSystemMessage(int iId) {
    if (iId < 0 || iId >= static_cast<int>(c_strSystemChatArray.size())) return "";
    return c_strSystemChatArray[iId];
}

// No player types a control character, since the chat's field takes none: one that a peer sends is left out rather
// than drawn as a box. A line break stays, as the room carries it.
std::string Game_UI_Chat_Manager::ShownText(const std::string& text) {
    std::string shown = text;
    // The unsigned parameter matters: where char is signed, the bytes of Japanese text in UTF-8
    // are negative, would pass as below a space and be erased.
    std::erase_if(shown, [](unsigned char c) { return (c < ' ' && c != '\n') || c == 0x7f; });
    // Capped after the erasing, so characters that are left out use up none of the length.
    return HudText::Cap(shown, kTextMax);
}

// ---- Visibility

void Game_UI_Chat_Manager::OnWake() {
    s_Instance = this;
    const Handle<SceneObject> parent = m_goWindowParent ? m_goWindowParent : Object();
    m_goWindowRoot = Util::InstantiateInChildren(m_goWindowPrefab, parent, false, true);
    m_scrWindow =
        m_goWindowRoot ? m_goWindowRoot->GetInChildren<Game_UI_Chat_Window_Manager>(Inactive::Include) : nullptr;
    // Comes after the window is created, so that the new window is hidden too.
    Online(false);
}

void Game_UI_Chat_Manager::OnDestroy() {
    // A newer instance may have taken the pointer already, and a late destroy must not clear it.
    if (s_Instance == this) s_Instance = nullptr;
}

void Game_UI_Chat_Manager::SetOnline(bool bOnline) {
    if (s_Instance) s_Instance->Online(bOnline);
}

void Game_UI_Chat_Manager::Online(bool bOnline) {
    // The tutorial holds back only the window. Apply gets the plain bOnline, so the screen's
    // balloons can show before the tutorial is done. m_bOnline is set first because Apply reads it
    // through UpdateWindowRoot.
    m_bOnline = bOnline && Tutorial::IsDone(eTutorial::Main12_QuestClear);
    if (m_scrWindow) m_scrWindow->Reset();
    Apply(bOnline, eActiveOrder::All);
}

void Game_UI_Chat_Manager::SetActive(bool bActive, eActiveOrder eActive) {
    if (s_Instance) s_Instance->Apply(bActive, eActive);
}

void Game_UI_Chat_Manager::Apply(bool bActive, eActiveOrder eActive) {
    // All overwrites whatever the single orders have set. A single order changes its own flag
    // only, so with flags on, off, on the chat stays hidden until the middle one is set again.
    if (eActive == eActiveOrder::All)
        m_bActiveFlagAry.fill(bActive);
    else
        m_bActiveFlagAry[static_cast<int>(eActive)] = bActive;
    const bool all = IsAllActive();
    if (m_goScreenRoot) m_goScreenRoot->SetActive(all);
    UpdateWindowRoot(all);
}

void Game_UI_Chat_Manager::UpdateWindowRoot(bool flags) {
    if (m_goWindowRoot) m_goWindowRoot->SetActive(flags && m_bOnline && !m_bFadeNow);
}

bool Game_UI_Chat_Manager::IsAllActive() const {
    return m_bActiveFlagAry[0] && m_bActiveFlagAry[1] && m_bActiveFlagAry[2];
}

void Game_UI_Chat_Manager::SetActive_Screen(bool bActive) {
    if (s_Instance && s_Instance->m_scrScreen) s_Instance->m_scrScreen->SetActive(bActive);
}

void Game_UI_Chat_Manager::SetFade(bool bStart) {
    m_bFadeNow = bStart;
    UpdateWindowRoot(true);
}

eChatTab Game_UI_Chat_Manager::GetNowTab() const {
    return m_scrWindow ? m_scrWindow->GetNowTab() : eChatTab::Useful;
}

int Game_UI_Chat_Manager::GetPhraseListCount() const {
    return m_scrWindow ? GetChatList(m_scrWindow->GetNowTab()).Count() : 0;
}

// ---- Sending and receiving

void Game_UI_Chat_Manager::SendChat(int iType, const std::string& strText) {
    if (strText.empty()) return;
    const std::string text = ShownText(strText);
    // The cleaned text is captured, so server and room get the same string. m_eMode is read when
    // the reply arrives, not when the line is sent.
    NetworkManager::SendChat(text, {this, [this, iType, text](Ref<ResponseDataCommon> res) {
                                        if (!res || res->ERR != 0) return;
                                        PhotonView_MultiPlay::Send_ChatData(iType, text, static_cast<int>(m_eMode));
                                    }});
}

void Game_UI_Chat_Manager::ClickedButton(eButton eClicked, int iId) {
    if (eClicked == eButton::Stamp)
        SendChat(static_cast<int>(eChatType::Stamp), GetStampSpriteName(iId));
    else if (eClicked == eButton::Phrase)
        SendChat(static_cast<int>(eChatType::Phrase), GetPhrase(iId));
    // Runs for each button, so one that is neither stamp nor phrase just closes the window.
    if (m_scrWindow) m_scrWindow->CloseWindow(false);
}

void Game_UI_Chat_Manager::AddLog(const MultiPlay_ChatData& clsChat) {
    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(clsChat.PlayerID);
    // A line whose speaker is unknown or inactive, or that is marked as ignored, reaches neither
    // the log nor a balloon.
    if (!chara || !chara->IsActive() || clsChat.IsIgnore()) return;
    if (m_scrWindow) m_scrWindow->AddRemark(clsChat);
    // A line said while the game was paused and ran no frames is older than its balloon's life: the log holds it, and
    // no balloon says it as if it were new. The room's notices still come.
    const bool stale = Time::FrameCount() == m_iResumedFrame && clsChat.Type != static_cast<int>(eChatType::System);
    if (m_scrScreen && !stale) m_scrScreen->AddRemark(clsChat);
}

void Game_UI_Chat_Manager::OnAppPause(bool paused) {
    // Marks the frame after the current count: resuming at 500 marks 501, so lines added during
    // 501 get no balloon and those from 502 on do.
    if (!paused) m_iResumedFrame = Time::FrameCount() + 1;
}
