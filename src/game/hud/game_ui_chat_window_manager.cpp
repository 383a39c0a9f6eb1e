/*
 * Fills the chat window with phrase buttons, stamp buttons and the log of lines, and slides it
 * open and shut. OnUpdate walks a start-up sequence, one step per update, that shuts the window,
 * builds the lists while the controls are on, and only then shows the open button; a reset runs it
 * again. A clicked button or a typed text goes out through Game_UI_Chat_Manager, and nothing here
 * writes it to the log: AddRemark does that for the lines it is given. The state m_bOpen turns
 * when a slide ends, not when it starts, so the button is ignored in between.
 */
#include "game/hud/game_ui_chat_window_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/hud/hud_text.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(Game_UI_Chat_Button_Base, NGUI_ClickButton, FIELDS(m_eButtonKind))
COMPONENT(Game_UI_Chat_Button_Phrase, Game_UI_Chat_Button_Base, FIELDS(m_scrLabel))
COMPONENT(Game_UI_Chat_Button_Stamp, Game_UI_Chat_Button_Base, FIELDS(m_scrSprite))
COMPONENT(Game_UI_Chat_Toggle, Component, FIELDS(eTab, scrToggle))
COMPONENT(Game_UI_Chat_Window_PhraseList, Component, FIELDS(m_goPhraseBase, m_scrScrollView, m_scrGrid))
COMPONENT(Game_UI_Chat_Window_StampList, Component, FIELDS(m_goStampBase, m_scrScrollView, m_scrGrid))
COMPONENT(Game_UI_Chat_Window_Log_Player, Game_UI_Chat_Baloon_Base)
COMPONENT(Game_UI_Chat_Window_Log_System, Component, FIELDS(m_scrLabel))
COMPONENT(Game_UI_Chat_Window_Log, Component,
          FIELDS(m_goPlayerBase_L, m_goPlayerBase_R, m_goSystemBase, m_scrScrollView, m_scrTable))
COMPONENT(Game_UI_Chat_Input_Manager, Component, FIELDS(m_sMessage), METHODS(OnSend))
COMPONENT(Game_UI_Chat_Window_Manager, Component,
          FIELDS(m_scrWindow_Phrase, m_scrWindow_Stamp, m_scrWindow_Log, m_scrToggleArray, m_scrWindowTween,
                 m_goActiveCtrlAry, m_goOpenButton),
          METHODS(OnOpenClose, OnTweenEnd))

namespace {

// A new button stands here, 1000 units below its parent's origin, until the grid is laid out; log
// entries wait as far above.
constexpr Vec3 kMakeOffset{0, -1000, 0};
constexpr Vec3 kLogMakeOffset{0, 1000, 0};
// The most characters of a name in the log.
constexpr int kNameMax = 12;
// Added to the balloon's height for the name's row: a balloon 50 high makes an entry 86 high.
constexpr float kNameRow = 36;

void PlaySound(eSoundID id) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(id);
}

// The room index is clamped to the balloon colours: -1 gives the first colour, an index past the
// end the last. The result also picks from asPLAYERMARK_COLOR, so that table must not be the
// shorter one.
int RoomColour(int playerId) {
    return std::clamp(PhotonView_MultiPlay::GetRoomIndex(playerId), 0,
                      static_cast<int>(UIDefine::asBALOON_COLOR.size()) - 1);
}

void ResetView(Handle<ScrollView> view) {
    if (view) view->ResetPosition();
}

}  // namespace

// ---- Buttons

void Game_UI_Chat_Button_Base::DecideButton() {
    NGUI_ClickButton::DecideButton();
    if (const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst())
        chat->ClickedButton(m_eButtonKind, m_iId);
}

// The id is the row's iId from the chat table, not the button's place in the list; DecideButton
// later hands it to the chat manager with the button's kind.
void Game_UI_Chat_Button_Phrase::SetInfo(int id, eChatTab /*tab*/) {
    m_iId = id;
    if (m_scrLabel) m_scrLabel->text = Game_UI_Chat_Manager::GetPhrase(id);
}

void Game_UI_Chat_Button_Stamp::SetInfo(int id) {
    m_iId = id;
    Game_UI_Chat_Manager::SetStampSprite(m_scrSprite, Game_UI_Chat_Manager::GetStampSpriteName(id));
}

void Game_UI_Chat_Toggle::OnStart() {
    if (scrToggle) scrToggle->onChange.Add({this, &Game_UI_Chat_Toggle::OnChanged});
}

// Passes on switching off as well as on; the receiver has to tell them apart by the value.
void Game_UI_Chat_Toggle::OnChanged() {
    if (acOnChanged && scrToggle) acOnChanged(eTab, scrToggle->Value());
}

// ---- Phrases and stamps

void Game_UI_Chat_Window_PhraseList::OnWake() {
    if (m_goPhraseBase) m_goPhraseBase->SetActive(false);
}

// The buttons are a pool that grows to the longest tab shown so far and does not shrink. After a
// tab of 12 rows, one of 8 reuses the first 8 buttons and hides the last 4.
void Game_UI_Chat_Window_PhraseList::UpdatePhrase(eChatTab tab) {
    const Rows<ChatInfo> rows = Game_UI_Chat_Manager::GetChatList(tab);
    while (m_scrPhraseList.Count() < rows.Count() && m_goPhraseBase && m_scrGrid) {
        m_goPhraseBase->SetActive(true);
        const Handle<SceneObject> made = Util::InstantiateInChildren(m_goPhraseBase, m_scrGrid->Object(), true);
        m_goPhraseBase->SetActive(false);
        // Named by the count before it is added, so the names match the indices: the first button
        // is "0".
        made->SetName(std::to_string(m_scrPhraseList.Count()));
        made->SetLocalPosition(kMakeOffset);
        m_scrPhraseList.Add(made->Get<Game_UI_Chat_Button_Phrase>());
    }
    for (int i = 0; i < m_scrPhraseList.Count(); ++i) {
        const Handle<Game_UI_Chat_Button_Phrase> button = m_scrPhraseList[i];
        button->Object()->SetActive(i < rows.Count());
        // Rows are read only below their count, since the pool may be longer than this tab.
        if (i < rows.Count()) button->SetInfo(rows[i]->iId, tab);
    }
    if (m_scrGrid) m_scrGrid->LayOut();
    ResetView(m_scrScrollView);
}

int Game_UI_Chat_Window_PhraseList::ShownCount() const {
    // Counts the buttons switched on for the current tab; the pool itself may hold more.
    return static_cast<int>(std::count_if(m_scrPhraseList.begin(), m_scrPhraseList.end(),
                                          [](const auto& button) { return button->Object()->IsActive(); }));
}

void Game_UI_Chat_Window_StampList::OnWake() {
    if (m_goStampBase) m_goStampBase->SetActive(false);
}

// Unlike the phrases, the stamps are destroyed and made anew on each call. The template must
// therefore not lie under the grid, or it would go with the old buttons.
void Game_UI_Chat_Window_StampList::UpdateStamp() {
    if (!m_scrGrid || !m_goStampBase) return;
    m_scrGrid->Object()->DestroyChildren();
    m_goStampBase->SetActive(true);
    for (const Ref<ChatInfo>& row : Game_UI_Chat_Manager::GetChatList(eChatTab::Stamp)) {
        const Handle<Game_UI_Chat_Button_Stamp> button =
            Util::InstantiateInChildren<Game_UI_Chat_Button_Stamp>(m_goStampBase, m_scrGrid->Object(), true);
        button->Object()->SetLocalPosition(kMakeOffset);
        button->SetInfo(row->iId);
    }
    m_goStampBase->SetActive(false);
    m_scrGrid->LayOut();
    ResetView(m_scrScrollView);
}

// ---- The log

void Game_UI_Chat_Window_Log_Player::SetChatData(const MultiPlay_ChatData& line) {
    const int remark = static_cast<int>(eLabel::Remark);
    const int stamp = static_cast<int>(eSprite::Stamp);
    const int balloon = static_cast<int>(eSprite::Baloon);
    // For a stamp the line's text is the name of its picture, not words to show.
    if (line.Type == static_cast<int>(eChatType::Stamp)) {
        SetSprite(stamp, line.Text, true);
        SetSpriteActive(stamp, true);
        SetSpriteSize_Stamp(balloon);
        SetLabelActive(remark, false);
    } else {
        // The text is set before the balloon is fitted to it, and the balloon's height in turn
        // decides the entry's height below.
        SetLabelText(remark, line.Text);
        SetLabelActive(remark, true);
        FitSpriteToLabel(balloon, remark);
        SetSpriteActive(stamp, false);
    }
    // The entry is as high as its balloon, below the name.
    if (const Handle<Widget> entry = Object()->Get<Widget>()) entry->size.y = GetSpriteSize(balloon).y + kNameRow;
    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(line.PlayerID);
    // For a speaker the room no longer knows, the entry keeps its text and height but gets no name
    // or colours.
    if (!chara) return;
    const int c = RoomColour(line.PlayerID);
    SetLabelText(static_cast<int>(eLabel::PlayerName), HudText::Cap(std::string(chara->Name()), kNameMax));
    SetSpriteColor(balloon, UIDefine::asBALOON_COLOR[c]);
    SetSpriteColor(static_cast<int>(eSprite::Baloon_Sub), UIDefine::asBALOON_COLOR[c]);
    SetSpriteColor(static_cast<int>(eSprite::PlayerMark), UIDefine::asPLAYERMARK_COLOR[c]);
}

void Game_UI_Chat_Window_Log_System::SetChatData(const MultiPlay_ChatData& line) {
    if (m_scrLabel) m_scrLabel->text = line.Text;
}

// The scroll value runs to 1 at the newest line, and the limit rises with the number of lines, as
// one line is then a smaller part of the whole. With 2 lines, reading back means below 0.495; with
// 4, below 0.745; with 10, below about 0.964.
bool Game_UI_Chat_Window_Log::IsReading(float value, int n) {
    return value < 0.995f - std::pow(0.5f, static_cast<float>(n) / 2);
}

void Game_UI_Chat_Window_Log::OnWake() {
    SetTemplates(false);
}

void Game_UI_Chat_Window_Log::SetTemplates(bool active) {
    for (const Handle<SceneObject>& base : {m_goPlayerBase_L, m_goPlayerBase_R, m_goSystemBase})
        if (base) base->SetActive(active);
}

// Returns null without a table or for a type other than the three handled, and callers then queue
// nothing. The local player's own lines are made from a different template than the others'.
Handle<SceneObject> Game_UI_Chat_Window_Log::MakeChild(const MultiPlay_ChatData& line) {
    if (!m_scrTable) return nullptr;
    Handle<SceneObject> made;
    if (line.Type == static_cast<int>(eChatType::System)) {
        made = Util::InstantiateInChildren(m_goSystemBase, m_scrTable->Object(), true);
        if (made)
            if (const auto entry = made->Get<Game_UI_Chat_Window_Log_System>()) entry->SetChatData(line);
    } else if (line.Type == static_cast<int>(eChatType::Phrase) || line.Type == static_cast<int>(eChatType::Stamp)) {
        const bool own = line.PlayerID == PhotonView_MultiPlay::PlayerID();
        made = Util::InstantiateInChildren(own ? m_goPlayerBase_R : m_goPlayerBase_L, m_scrTable->Object(), true);
        if (made)
            if (const auto entry = made->Get<Game_UI_Chat_Window_Log_Player>()) entry->SetChatData(line);
    }
    if (made) made->SetLocalPosition(kLogMakeOffset);
    return made;
}

// Rebuilds the log from the room's list of lines, leaving out the ignored ones. The templates stay
// on for the whole loop, whereas AddLog leaves them off and switches its single entry on itself.
void Game_UI_Chat_Window_Log::Init() {
    if (m_scrTable) m_scrTable->Object()->DestroyChildren();
    m_goLogQueue.clear();
    SetTemplates(true);
    for (const MultiPlay_ChatData& line : SyncData_MultiPlay::m_chatList)
        if (!line.IsIgnore())
            if (const Handle<SceneObject> entry = MakeChild(line)) m_goLogQueue.push_back(entry);
    SetTemplates(false);
    if (m_scrTable) m_scrTable->LayOut();
    ResetView(m_scrScrollView);
    m_bInitialized = true;
}

// Laid out and scrolled while the tab was hidden, the view is put on the newest line again when it shows.
void Game_UI_Chat_Window_Log::ShowNewest() {
    if (m_scrTable) m_scrTable->LayOut();
    ResetView(m_scrScrollView);
}

// A log that fits its view shows every line, the newest too: nobody reads back in it.
float Game_UI_Chat_Window_Log::ScrollValue() const {
    return m_scrScrollView && m_scrScrollView->Overflows(1) ? m_scrScrollView->Fraction().y : 1.0f;
}

void Game_UI_Chat_Window_Log::AddLog(const MultiPlay_ChatData& line) {
    // Until Init has run, lines are dropped here; Init takes its lines from the room's list
    // instead.
    if (!m_bInitialized) return;
    const bool visible = m_scrTable && m_scrTable->Object()->IsActiveInHierarchy();
    // Measured before the entry is made, because one more line changes both the count and the
    // scroll value. A hidden log never counts as being read, so it goes to the newest line.
    const bool reading = visible && IsReading(ScrollValue(), Count());
    const Handle<SceneObject> entry = MakeChild(line);
    if (!entry) return;
    entry->SetActive(true);
    m_goLogQueue.push_back(entry);
    // A loop, not a single removal, since Init queues its lines without trimming them to
    // sr_iLogMax.
    while (Count() > sr_iLogMax) {
        Destroy(m_goLogQueue.front());
        m_goLogQueue.pop_front();
    }
    if (m_scrTable) m_scrTable->LayOut();
    // A player reading older lines is not pulled away from them by a new one.
    if (!reading) ResetView(m_scrScrollView);
}

// ---- Typing

void Game_UI_Chat_Input_Manager::OnWake() {
    if (!m_sMessage) return;
    m_sMessage->placeholder = cs_DefaultMessage;
    m_sMessage->placeholderColor = Color::Gray();
    m_sMessage->characterLimit = Game_UI_Chat_Manager::kTextMax;
}

// Only a truly empty field is ignored; spaces count as text. The field is cleared whether or not a
// chat manager was there to take the line.
void Game_UI_Chat_Input_Manager::OnSend() {
    if (!m_sMessage || m_sMessage->Value().empty()) return;
    if (const Handle<Game_UI_Chat_Manager> chat = Game_UI_Chat_Manager::GetInst())
        chat->SendChat(static_cast<int>(eChatType::Phrase), m_sMessage->Value());
    m_sMessage->SetValue("", Notify::No);
}

// ---- The window

void Game_UI_Chat_Window_Manager::OnStart() {
    for (const Handle<Game_UI_Chat_Toggle>& toggle : m_scrToggleArray)
        if (toggle) toggle->SetCallBack({this, &Game_UI_Chat_Window_Manager::OnChangedToggle});
    if (m_scrWindowTween) m_scrWindowTween->SetOnFinish({this, &Game_UI_Chat_Window_Manager::OnTweenEnd});
}

// From a reset the sequence takes eight updates: the first shuts the window and switches the
// controls on, the third fills the lists, the seventh switches the controls off and the eighth
// shows the open button.
void Game_UI_Chat_Window_Manager::OnUpdate() {
    if (m_bReset) {
        m_bReset = false;
        m_eMainStep = eMainStep::Network_Init;
        if (m_scrWindow_Log) m_scrWindow_Log->Reset();
    }
    switch (m_eMainStep) {
        case eMainStep::Network_Init:
            if (m_goOpenButton) m_goOpenButton->SetActive(false);
            CloseWindow(true);
            SetActive(true);
            m_eMainStep = eMainStep::Network_Wait;
            break;
        case eMainStep::Network_Wait: m_eMainStep = eMainStep::First_Init; break;
        case eMainStep::First_Init: {
            // Uses the tab chosen last, which a reset does not change.
            if (m_scrWindow_Phrase) m_scrWindow_Phrase->UpdatePhrase(m_eTab);
            if (m_scrWindow_Stamp) m_scrWindow_Stamp->UpdateStamp();
            if (m_scrWindow_Log) m_scrWindow_Log->Init();
            const Handle<Game_UI_Chat_Toggle> first = m_scrToggleArray.At(0);
            // If this notice reaches OnChangedToggle with a tab other than the current one, the
            // phrases are filled again for that tab.
            if (first && first->GetToggle()) first->GetToggle()->SetValue(true, Notify::Yes);
            m_eMainStep = eMainStep::First_Wait;
            break;
        }
        case eMainStep::First_Wait: m_eMainStep = eMainStep::Control_Init; break;
        case eMainStep::Control_Init: m_eMainStep = eMainStep::Control_Wait; break;
        case eMainStep::Control_Wait: m_eMainStep = eMainStep::Last_Init; break;
        case eMainStep::Last_Init:
            SetActive(false);
            m_eMainStep = eMainStep::Last_Wait;
            break;
        case eMainStep::Last_Wait:
            if (m_goOpenButton) m_goOpenButton->SetActive(true);
            m_eMainStep = eMainStep::End;
            break;
        case eMainStep::End: break;
    }
}

void Game_UI_Chat_Window_Manager::AddRemark(const MultiPlay_ChatData& line) {
    if (m_scrWindow_Log) m_scrWindow_Log->AddLog(line);
}

bool Game_UI_Chat_Window_Manager::IsSliding() const {
    return m_scrWindowTween && !m_scrWindowTween->IsAnimEnd();
}

void Game_UI_Chat_Window_Manager::SetActive(bool active) {
    for (const Handle<SceneObject>& obj : m_goActiveCtrlAry)
        if (obj) obj->SetActive(active);
}

void Game_UI_Chat_Window_Manager::CloseWindow(bool bImmediate) {
    if (!m_scrWindowTween) return;
    if (bImmediate) {
        // Stopped as well as put back: a slide left running here would never end once the controls are switched off,
        // and the window would count as sliding, deaf to its button, for good.
        m_scrWindowTween->FindTweener();
        m_scrWindowTween->Reset();
        // Set directly, since this way of closing does not wait for OnTweenEnd to turn the state.
        m_bOpen = false;
        return;
    }
    // m_bOpen stays true during the slide; OnTweenEnd clears it and switches the controls off once
    // the window is shut.
    m_scrWindowTween->TweenReverse();
}

void Game_UI_Chat_Window_Manager::OnOpenClose() {
    // While the window slides open m_bOpen is still false, so a second press would start the
    // opening over instead of closing.
    if (IsSliding()) return;
    if (m_bOpen) {
        PlaySound(eSoundID::system_005);
        CloseWindow(false);
        return;
    }
    PlaySound(eSoundID::system_003);
    // Switched on before the slide starts, because they were switched off when the window last
    // closed.
    SetActive(true);
    if (m_scrWindowTween) m_scrWindowTween->ResetTweenForward();
}

// Both directions end here and the state simply flips, so this must run exactly once per finished
// slide. After opening, the controls stay on; after closing, they go off.
void Game_UI_Chat_Window_Manager::OnTweenEnd() {
    const bool wasOpen = m_bOpen;
    m_bOpen = !m_bOpen;
    if (wasOpen) SetActive(false);
}

void Game_UI_Chat_Window_Manager::OnChangedToggle(eChatTab tab, bool value) {
    // Changing tabs can report two toggles, the one going off and the one coming on; only the
    // latter counts. The current tab chosen again causes no refill and no sound.
    if (!value || tab == m_eTab) return;
    ChangedWindow(tab);
}

void Game_UI_Chat_Window_Manager::ChangedWindow(eChatTab tab) {
    // Stored first, so that the same tab reported again is ignored and a later reset fills the
    // phrases for it.
    m_eTab = tab;
    if (m_scrWindow_Phrase) m_scrWindow_Phrase->UpdatePhrase(tab);
    if (tab == eChatTab::Log && m_scrWindow_Log) m_scrWindow_Log->ShowNewest();
    PlaySound(eSoundID::system_001);
}
