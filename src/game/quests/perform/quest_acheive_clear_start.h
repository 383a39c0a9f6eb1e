// QuestAcheiveClearStart: the clear stamp of a cleared quest, the start banner of a started one and the offer of a
// challenge quest, each over the quest's read-only detail pane. One object serves a whole run of the presentations.
#pragma once

#include "engine/base/callback.h"
#include "engine/scene/component.h"

class Label;
class QuestDetailWindow;
class UITweenReset;
struct QuestDetail;

class QuestAcheiveClearStart : public Component {
public:
    static Handle<QuestAcheiveClearStart> Create(Handle<SceneObject> root);

    void InitClear(Ref<QuestDetail> quest, Callback<> onFinish);
    void InitStart(Ref<QuestDetail> quest, Callback<> onFinish);
    void InitChallengeStart(Ref<QuestDetail> quest, Callback<> onFinish);

    void OnClickedOK();
    void OnClickedStart();
    void OnClickedYesChallengeStart();
    void OnClickedNoChallengeStart();

    bool IsActive() const { return Object()->IsActive(); }
    void SetActive(bool active) { Object()->SetActive(active); }

private:
    enum class ESection { Clear, Start, Challenge };

    void Show(ESection section, Ref<QuestDetail> quest, Callback<> onFinish);
    void OnAnimFinished();
    void InEndDismiss();
    void OnEndDismiss();
    // Plays the way out of the section on screen, unless a button did already.
    void Close(bool decline);
    void OrderChallenge(bool autoDispPop);
    Routine StampSound();

    Handle<SceneObject> m_goClear;
    Handle<SceneObject> m_goStart;
    Handle<SceneObject> m_goChallenge;
    Handle<Label> m_sChallengeTitle;
    Handle<UITweenReset> m_sAnim;
    Handle<SceneObject> m_goDetailPrefab;
    Handle<SceneObject> m_trDetailRoot;
    Handle<SceneObject> m_trItemDetailRoot;

    Handle<QuestDetailWindow> m_sDetail;
    int m_questDF = 0;
    bool m_bClicked = false;
    bool m_bClosing = false;
    Callback<> m_sOnFinishEvent;
};
