// QuestMainTitle: the chapter title that a main chapter's start or clear presents, with the next chapter's number
// after a clear that is not the story's last. It hides itself when its clip ends, after calling back.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

class ClipPlayer;
class Label;

class QuestMainTitle : public Component {
public:
    static Handle<QuestMainTitle> Create(Handle<SceneObject> root);

    void InitUnlock(int df, Callback<> onFinish);
    void InitClear(int df, Callback<> onFinish);

protected:
    void OnUpdate() override;

private:
    bool Show(int df, Callback<> onFinish);

    Handle<Label> m_sChapter;
    Handle<Label> m_sTitle;
    Handle<ClipPlayer> m_sAnim;
    Handle<Label> m_sNextChapter;
    Callback<> m_sOnFinishEvent;
    // The head row of the chapter shown now.
    Ref<struct MasterQuestInfo> m_sHead;
};
