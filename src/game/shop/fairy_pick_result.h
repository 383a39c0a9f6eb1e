// The fairy's gathering, its result page: one box for each pick, opened in turn, with the items the fairy brought back
// rising out of it.
#pragma once

#include "engine/scene/routine.h"
#include "game/ui/widgets/ui_list_view_base.h"

class AnimationController;
class BattleResultItemIcon;
class CenterOnChild;
class Label;
struct FairyPickResult;

// One pick's box: its title, the fairy that brings it, and the items as the result screens' item icons.
class FairyPickResultOnce : public UIListViewBase<BattleResultItemIcon> {
public:
    // Items above this rarity make a box rare.
    static constexpr int kRareRarity = 2;
    static constexpr float kIconInterval = 0.1f;

    void Init(Ref<FairyPickResult> result);
    void InitOne(Ref<FairyPickResult> result);
    void CreateItem(Ref<FairyPickResult> result);
    void OpenStart();
    void Skip();
    // The events of the box's motion: the lid opens, and the motion is over.
    void OnBoxOpen();
    void AnimEnd();
    Routine Open();

    bool IsAnimEnd() const { return m_bAnimEnd; }
    bool IsRare() const { return m_bRare; }

    Handle<Label> m_sTitle;
    Handle<SceneObject> m_goFairy;
    Handle<AnimationController> m_sAnim;

private:
    bool m_bAnimEnd = false;
    bool m_bRare = false;
};

class FairyPickResultWindow : public UIListViewBase<FairyPickResultOnce> {
public:
    static constexpr float kBoxPause = 0.5f;

    void Init(List<Ref<FairyPickResult>> result);
    Routine InitList(List<Ref<FairyPickResult>> result);
    Routine Execute();
    // The end of the in motion.
    void OnOpenStart();
    void OnSkip();
    void OnClose();
    void OnCloseEnd();
    // For development: three sample picks, of two, one and three items.
    void Test();

    Handle<AnimationController> m_sAnim;
    Handle<CenterOnChild> m_sCenter;
    Handle<SceneObject> m_goOKButton;
    Handle<SceneObject> m_sSkipButton;
    int m_iSelect = 0;
    bool m_sActive = false;

private:
    // Waits while the list glides to the box it centres.
    bool IsGliding() const;
};
