// LevelUpManager: the screen that shows a character who has gained levels: the levels before and after, the stats at
// both, and a page for each skill that the new level teaches, one after the other.
#pragma once

#include "engine/scene/component.h"

class AnimationController;
class CenterOnChild;
class Label;
class Picture;
class UIPageGrid;
class WrapContent;
struct CharaDetail;

class LevelUpManager : public Component {
public:
    static Handle<LevelUpManager> Create(Handle<SceneObject> root);

    // `charaDetail` is the character as it was before: its level is the old one.
    void Init(Ref<CharaDetail> charaDetail, int afterLevel);
    void OnSkip();
    void OnOK();
    void SetCoroutine();
    void Clear();
    void SetCenter(Handle<SceneObject> page);

    const List<Handle<SceneObject>>& Pages() const { return m_sSkillList; }
    // The pages are being presented one after the other.
    bool IsPaging() const { return static_cast<bool>(m_hExecute); }

protected:
    void OnWake() override;

private:
    Routine Execute();
    Routine LevelUpSound();

    Handle<AnimationController> m_sAnim;
    Handle<Label> m_sCharaName;
    Handle<Picture> m_sCharaIcon;
    Handle<Label> m_sAfterLevel;
    Handle<Label> m_sBeforeLevel;
    Handle<SceneObject> m_sStatus;
    Handle<SceneObject> m_sNewSkillRoot;
    Handle<SceneObject> m_sNewSkill;
    Handle<SceneObject> m_goOKButton;
    Handle<SceneObject> m_goSkipButton;
    Handle<CenterOnChild> m_sCenter;
    Handle<UIPageGrid> m_sPage;
    List<Handle<SceneObject>> m_sSkillList;

    RoutineHandle m_hExecute;
    RoutineHandle m_hSound;
    // After a skip every page stands finished, and the page routine only pauses on each.
    bool m_bSkipped = false;
};
