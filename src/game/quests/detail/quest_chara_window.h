// QuestCharaWindow: a character's own quests, which the training page opens: the character's picture beside one row
// for each of its episodes, marked cleared, under way or not yet open. It hides when closed and is opened again as it
// is.
#pragma once

#include "game/assets/master/master_chara.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Picture;
class UITweenReset;

class QuestCharaListItem : public Component {
public:
    void Init(int charaId, const MasterChara::Qst& entry);

    // What the player's quest list says of an episode: every quest of the character with that number.
    struct Marks {
        bool cleared = false;
        bool ordered = false;
        bool locked = false;
    };
    static Marks MarksOf(int charaId, int questNo);

private:
    Handle<Label> m_sTitle;
    Handle<Label> m_sLV;
    Handle<SceneObject> m_goClearMark;
    Handle<SceneObject> m_goORderMark;
    Handle<SceneObject> m_goLockMark;
};

class QuestCharaWindow : public UIListViewBase<QuestCharaListItem> {
public:
    void Init(int charaId);
    void OnClose();
    void OnCloseEnd();

private:
    Handle<UITweenReset> m_sAnim;
    Handle<Picture> m_txCharaPic;
    Handle<SceneObject> m_goNoneMark;
};
