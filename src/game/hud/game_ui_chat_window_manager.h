// The chat window: six tabs of set phrases, stamps and the log, a field to type a line, and the slide that opens and
// closes it. It builds its lists again whenever the chat goes on or off line, from the room's chat list, which also
// keeps the lines that came while it was closed.
#pragma once

#include <deque>

#include "engine/scene/component.h"
#include "game/hud/chat_info.h"
#include "game/hud/game_ui_chat_baloon.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/ui/widgets/ngui_click_button.h"

// Splits the chat window into small components and one manager that joins them. The manager holds
// the phrase, stamp and log panes, the tab toggles and the slide tween, and keeps the chosen tab,
// the open flag and the current step. A toggle reports its tab and value through a callback whose
// signature fits the manager's OnChangedToggle. The log keeps its lines as scene objects in a
// queue, beside a flag that tells whether it has been built.
class Grid;
class Label;
class ScrollView;
class Sprite;
class TableLayout;
class TextInput;
class Toggle;
class UITweenReset;

// The click is handled here once for phrase and stamp buttons alike; the two subclasses add only
// the widget they show and a way to fill it.
class Game_UI_Chat_Button_Base : public NGUI_ClickButton {
public:
    void DecideButton() override;

    int m_iId = 0;
    // EnumMax stands for "no kind given yet", so a button needs a real kind before its click can
    // mean anything.
    Game_UI_Chat_Manager::eButton m_eButtonKind = Game_UI_Chat_Manager::eButton::EnumMax;
};

class Game_UI_Chat_Button_Phrase : public Game_UI_Chat_Button_Base {
public:
    // Takes the tab as well as the id, where a stamp's SetInfo needs the id alone.
    void SetInfo(int id, eChatTab tab);
    Handle<Label> m_scrLabel;
};

class Game_UI_Chat_Button_Stamp : public Game_UI_Chat_Button_Base {
public:
    void SetInfo(int id);
    Handle<Sprite> m_scrSprite;
};

class Game_UI_Chat_Toggle : public Component {
public:
    eChatTab GetTabKind() const { return eTab; }
    Handle<Toggle> GetToggle() const { return scrToggle; }
    // Holds a single listener: a second call replaces the first.
    void SetCallBack(Callback<eChatTab, bool> callback) { acOnChanged = std::move(callback); }
    void OnChanged();

    eChatTab eTab = eChatTab::EnumMax;
    Handle<Toggle> scrToggle;

protected:
    void OnStart() override;

private:
    Callback<eChatTab, bool> acOnChanged;
};

class Game_UI_Chat_Window_PhraseList : public Component {
public:
    void UpdatePhrase(eChatTab tab);
    int ShownCount() const;
    // Counts the buttons held in the list, whether or not they are on screen; ShownCount answers
    // for the visible ones.
    int MadeCount() const { return m_scrPhraseList.Count(); }

    Handle<SceneObject> m_goPhraseBase;
    Handle<ScrollView> m_scrScrollView;
    Handle<Grid> m_scrGrid;

protected:
    void OnWake() override;

private:
    List<Handle<Game_UI_Chat_Button_Phrase>> m_scrPhraseList = List<Handle<Game_UI_Chat_Button_Phrase>>::Empty();
};

// Unlike the phrase list, this one takes no tab and keeps no list of its buttons.
class Game_UI_Chat_Window_StampList : public Component {
public:
    void UpdateStamp();

    Handle<SceneObject> m_goStampBase;
    Handle<ScrollView> m_scrScrollView;
    Handle<Grid> m_scrGrid;

protected:
    void OnWake() override;
};

// A log line in a balloon. The sizes reach the base class through virtual functions, so the log's
// balloons can differ from others without a change to the base.
class Game_UI_Chat_Window_Log_Player : public Game_UI_Chat_Baloon_Base {
public:
    enum class eLabel { PlayerName, Remark };
    enum class eSprite { Stamp, PlayerMark, Baloon, Baloon_Sub };

    int c_iBaloonWidth_Char_PerEm() const override { return 23; }
    int c_iBaloonWidth_Char_PerHalf() const override { return 15; }
    int c_iBaloonWidth_Char_Origin() const override { return 45; }
    int c_iBaloonHeight_Char() const override { return 68; }
    int c_iBaloonWidth_Stamp() const override { return 145; }
    int c_iBaloonHeight_Stamp() const override { return 145; }
    int c_iBaloonWidthOffset() const override { return 45; }
    int c_iBaloonHeightOffset() const override { return 44; }

    void SetChatData(const MultiPlay_ChatData& line);
};

class Game_UI_Chat_Window_Log_System : public Component {
public:
    void SetChatData(const MultiPlay_ChatData& line);
    Handle<Label> m_scrLabel;
};

class Game_UI_Chat_Window_Log : public Component {
public:
    static constexpr int sr_iLogMax = 100;

    void Init();
    void AddLog(const MultiPlay_ChatData& line);
    // Only lowers the flag. The queue is left as it is, so Count and Entry still give the old
    // lines right after this call.
    void Reset() { m_bInitialized = false; }
    void ShowNewest();
    bool IsInitialized() const { return m_bInitialized; }
    int Count() const { return static_cast<int>(m_goLogQueue.size()); }
    // The index runs from 0 to Count() - 1. Anything else, a negative one included, makes at()
    // throw std::out_of_range.
    Handle<SceneObject> Entry(int index) const { return m_goLogQueue.at(index); }
    // Whether a player who has scrolled to `value` (1 at the newest) in a log of n entries is reading back.
    static bool IsReading(float value, int n);

    Handle<SceneObject> m_goPlayerBase_L;
    Handle<SceneObject> m_goPlayerBase_R;
    Handle<SceneObject> m_goSystemBase;
    Handle<ScrollView> m_scrScrollView;
    Handle<TableLayout> m_scrTable;

protected:
    void OnWake() override;

private:
    Handle<SceneObject> MakeChild(const MultiPlay_ChatData& line);
    void SetTemplates(bool active);
    // Where the view stands, 1 at the newest line.
    float ScrollValue() const;

    bool m_bInitialized = false;
    std::deque<Handle<SceneObject>> m_goLogQueue;
};

class Game_UI_Chat_Input_Manager : public Component {
public:
    static constexpr const char* cs_DefaultMessage = "ここをタッチして入力してください";

    void OnSend();
    Handle<TextInput> m_sMessage;

protected:
    void OnWake() override;
};

class Game_UI_Chat_Window_Manager : public Component {
public:
    // Each phase is a pair, an Init step and a Wait step, and End stands alone after the last
    // pair.
    enum class eMainStep {
        Network_Init,
        Network_Wait,
        First_Init,
        First_Wait,
        Control_Init,
        Control_Wait,
        Last_Init,
        Last_Wait,
        End
    };

    void AddRemark(const MultiPlay_ChatData& line);
    // The field launcher calls this with true as its menu opens, when the window is open or still
    // sliding.
    void CloseWindow(bool bImmediate);
    void OnOpenClose();
    void OnChangedToggle(eChatTab tab, bool value);
    void ChangedWindow(eChatTab tab);
    void OnTweenEnd();
    void SetActive(bool active);
    // Raises a flag and returns, so a caller must not expect anything to be rebuilt by the time
    // this comes back.
    void Reset() { m_bReset = true; }
    eChatTab GetNowTab() const { return m_eTab; }
    bool IsOpen() const { return m_bOpen; }
    // Asked besides IsOpen by a caller that must also catch a window in motion, as the field
    // launcher does.
    bool IsSliding() const;
    eMainStep Step() const { return m_eMainStep; }
    Handle<Game_UI_Chat_Window_Log> Log() const { return m_scrWindow_Log; }
    Handle<Game_UI_Chat_Window_PhraseList> Phrases() const { return m_scrWindow_Phrase; }

    Handle<Game_UI_Chat_Window_PhraseList> m_scrWindow_Phrase;
    Handle<Game_UI_Chat_Window_StampList> m_scrWindow_Stamp;
    Handle<Game_UI_Chat_Window_Log> m_scrWindow_Log;
    List<Handle<Game_UI_Chat_Toggle>> m_scrToggleArray = List<Handle<Game_UI_Chat_Toggle>>::Empty();
    Handle<UITweenReset> m_scrWindowTween;
    List<Handle<SceneObject>> m_goActiveCtrlAry = List<Handle<SceneObject>>::Empty();
    // The HUD's button that opens the window; hidden while the window builds itself, which would undo an opening.
    Handle<SceneObject> m_goOpenButton;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    eChatTab m_eTab = eChatTab::Useful;
    eMainStep m_eMainStep = eMainStep::Network_Init;
    bool m_bReset = false;
    bool m_bOpen = false;
};
