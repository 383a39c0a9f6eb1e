// Academy_TalkButton: the icon over a character in the hall. It shows which kind of quest the character serves, and
// leads into the conversation about it. Its template is "UI/Academy/TalkIcon".
#pragma once

#include "engine/scene/component.h"

class Game_Chara_MenuUI_Base;
class Sound_OneShot;
class Sprite;
class UITweenReset;

class Academy_TalkButton : public Component {
public:
    // Only one character in the hall speaks at a time.
    static void StopRandomMessage();

    // charaID is the character the icon stands for: the model's own id is its race for the player's avatar.
    void Init(int charaID, Handle<Game_Chara_MenuUI_Base> talker);
    // Finds the ordered quests that the character serves here. Without any, the icon's body is hidden.
    void UpdateTalkInfo();
    // The icon does not follow the model by itself.
    void UpdatePosition();
    void SetDisp(bool disp);

    bool IsQuest() const { return !m_vQuestList.empty(); }
    const List<int>& QuestID() const { return m_vQuestList; }
    int TalkID() const { return m_iTalkID; }
    Handle<Game_Chara_MenuUI_Base> Talker() const { return m_sTalker; }

    void OnTalk();
    void OnRandomMessage();

protected:
    void OnEnable() override { UpdatePosition(); }
    void OnDisable() override;
    void OnDestroy() override { StopRandomMessage(); }

private:
    Routine PlayRandomVoice();

    static inline Handle<Sound_OneShot> s_sPlayVoice;

    Handle<SceneObject> m_goRoot;
    // Shown while the character speaks.
    Handle<SceneObject> m_goRandomTalk;
    Handle<Sprite> m_sQuestMark;
    Handle<UITweenReset> m_sTween;
    int m_iTalkID = 0;
    int m_iCharaID = 0;
    Handle<Game_Chara_MenuUI_Base> m_sTalker;
    List<int> m_vQuestList = List<int>::Empty();
    Handle<Sound_OneShot> m_sRandomVoice;
};
