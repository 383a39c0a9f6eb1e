// Game_UI_Chat_Manager: the room's chat. Players say set phrases, stamps and typed text: a line goes to the game
// server first and to the room only once the server has taken it. Every line that comes back from the room goes to
// the window's log and to the balloon over its speaker; the room's own lines (who came and went) become notices.
// The room switches chat on and off; battles, scenarios and full-screen menus hide it while they run.
#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "game/assets/master/master_list_base.h"
#include "game/hud/chat_info.h"

class Game_UI_Chat_Screen_Manager;
class Game_UI_Chat_Window_Manager;
class Sprite;
namespace SyncData_MultiPlay {
struct ChatLine;
}
using MultiPlay_ChatData = SyncData_MultiPlay::ChatLine;

NAMED_ENUM(eChatType, Phrase, Stamp, System)
NAMED_ENUM(eSystemChat, Join, Left, UseItem, Alchemy, Dead, FairyPowder, DungeonEnter, EnumMax)

class Game_UI_Chat_Manager : public Component {
public:
    enum class eMode { Field, Battle, Town, UI };
    enum class eButton { Phrase, Stamp, EnumMax };
    // Who may hide the chat.
    enum class eActiveOrder { Battle, ADV, UI, All };

    static constexpr const char* c_strChatStampPath = "icon_stamp_";
    // The most characters of a line that is typed, sent or shown; the rest is cut.
    static constexpr int kTextMax = 60;

    static Handle<Game_UI_Chat_Manager> GetInst() { return s_Instance; }
    // Whether the chat talks to a shared room; the room calls it after every join and leave.
    static void SetOnline(bool bOnline);
    // It shows only while every order allows it.
    static void SetActive(bool bActive, eActiveOrder eActive);
    // The balloons and notices; hidden while an area's title is shown.
    static void SetActive_Screen(bool bActive);

    static std::string GetPhrase(int iId);
    static std::string GetStampSpriteName(int iId);
    // Whether a stamp of the chat table has this picture name: a peer's line may name any.
    static bool IsStampSpriteName(const std::string& strSpriteName);
    static void SetStampSprite(Handle<Sprite> sprite, const std::string& strSpriteName);
    static Rows<ChatInfo> GetChatList(eChatTab eTab);
    static std::string GetSystemMessage(int iId);
    // A line as it may be shown: at most kTextMax characters, without control characters but for line breaks.
    static std::string ShownText(const std::string& text);

    bool IsActive() const { return m_bOnline; }
    bool IsAllActive() const;
    void SetFade(bool bStart);
    void SetMode(eMode eReq) { m_eMode = eReq; }
    eMode GetNowMode() const { return m_eMode; }
    eChatTab GetNowTab() const;
    int GetPhraseListCount() const;

    void SendChat(int iType, const std::string& strText);
    void ClickedButton(eButton eClicked, int iId);
    void ClickSendButton(const std::string& text) { SendChat(static_cast<int>(eChatType::Phrase), text); }
    // A line that came back from the room; only while the chat is online.
    void AddLog(const MultiPlay_ChatData& clsChat);

    Handle<SceneObject> m_goScreenRoot;
    Handle<Game_UI_Chat_Screen_Manager> m_scrScreen;
    Handle<SceneObject> m_goWindowPrefab;
    Handle<SceneObject> m_goWindowParent;

    Handle<Game_UI_Chat_Window_Manager> Window() const { return m_scrWindow; }

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;

private:
    void Online(bool bOnline);
    void Apply(bool bActive, eActiveOrder eActive);
    void UpdateWindowRoot(bool flags);

    static inline Handle<Game_UI_Chat_Manager> s_Instance;

    eMode m_eMode = eMode::Field;
    bool m_bOnline = false;
    Handle<SceneObject> m_goWindowRoot;
    Handle<Game_UI_Chat_Window_Manager> m_scrWindow;
    bool m_bFadeNow = true;
    std::array<bool, 3> m_bActiveFlagAry{false, false, false};
    // The first frame after a pause, whose answers bring what the room said while the game stood still.
    int64_t m_iResumedFrame = -1;
};
