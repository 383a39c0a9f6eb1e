// QuestTelop: a banner that slides in, holds a moment and slides out, announcing a quest that has become available, a
// newly earned title, the day's tasks all done or a new scenario chapter. It plays no sound and does not destroy
// itself: whoever made it waits for its callback.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

class Label;
class Sprite;
class UITweenReset;

class QuestTelop : public Component {
public:
    // The banner holds this long between its way in and its way out.
    static constexpr float kHoldSec = 1.5f;

    static Handle<QuestTelop> Create(Handle<SceneObject> root);

    void InitQuestOccurrence(int df, Callback<> onFinish);
    void InitDegree(int df, int step, Callback<> onFinish);
    void InitDairyComplete(int df, Callback<> onFinish);
    void InitNewScenario(int df, Callback<> onFinish);

    void OnOpenEnd();
    void OnCloseEnd();

    // The headline of a new quest of a group; empty for a group that has none.
    static std::string OccurrenceTitle(int group);

private:
    struct Parts {
        bool title, degreeObj, chapter, questIcon, syougouIcon;
    };
    void Begin(Parts parts, Callback<> onFinish);
    void Play();
    Routine WaitTime();

    Handle<Label> m_sTitle;
    Handle<Label> m_sChapter;
    Handle<Label> m_sText;
    Handle<Sprite> m_sQuestIcon;
    Handle<SceneObject> m_sSyougouIcon;
    Handle<SceneObject> m_sDegreeObj;
    Handle<UITweenReset> m_sAnim;
    Callback<> m_sOnFinishEvent;
};
