// The limit break of a character: the window that previews its level cap and stats at the next grades and asks for
// the character's own badges, and the presentation after the break, in which the new star comes into view.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/hud/game_ui_status.h"
#include "game/ui/ui_window_base.h"

class AnimationController;
class Button;
class ClipPlayer;
class Grid;
class Label;
class Picture;
class TrainingLimitbreakMark;
class TrainingParam;
struct CharaDetail;

// The count of a character's badges, which runs towards a new value.
class TrainingExeedNumInfo : public Game_UI_Status_Base {
public:
    void Init(int value, int charaID);
    void SetTarget(int value) { m_iTargetValue = value; }
    int Shown() const { return m_iDispValue; }

    Handle<Picture> m_txIcon;
    Handle<Label> m_sLabel;

protected:
    void OnUpdate() override;

private:
    int m_iTargetValue = 0;
    int m_iDispValue = 0;
};

// The cost in badges: what is held and what is left, or what is missing.
class LimitbreakConfirmWindow : public UIWindowBase {
public:
    struct Info {
        Handle<SceneObject> goRoot;
        Handle<Picture> txFaceIcon;
        Handle<Label> sHaveNum;
        Handle<Label> sResultNum;
        FIELDS(goRoot, txFaceIcon, sHaveNum, sResultNum)

        void Init(int charaDF, int now, int result) const;
    };

    void Init(int charaDF, int now, int need);
    bool IsShort() const { return m_bShort; }

    Info m_sEnough;
    Info m_sNotEnough;
    Handle<SceneObject> m_goOKButton;
    Handle<Label> m_sCancelText;
    Handle<Label> m_sContent;

private:
    bool m_bShort = false;
};

class LimitbreakWindow : public UIWindowBase {
public:
    // One column: the level cap at a grade, its marks and its stats.
    struct Param {
        Handle<Label> sNowLV;
        Handle<TrainingLimitbreakMark> sLimitbreak;
        Handle<TrainingParam> sParam;
        FIELDS(sNowLV, sLimitbreak, sParam)
    };
    // The badges of the next break, from the cost curve.
    static int Need(int grade);

    void Init(Ref<CharaDetail> target);
    void OnConfirm();
    void OnDecide();
    void OnClose() override;

    List<Param> m_asParam;
    Handle<LimitbreakConfirmWindow> m_sConfirm;

private:
    Ref<CharaDetail> m_sTarget;
};

// One row of stars; those that newly appear play their animation.
class LimitbreakDirectionStar : public Component {
public:
    void Init(int max);
    void InitDefault(int now);
    void InitAdd(int num);
    Routine ExecAddAnim(int num);
    int Shown() const;

    Handle<Grid> m_sGrid;
    Handle<SceneObject> m_goStarPrefab;

private:
    List<Handle<ClipPlayer>> m_vStarList;
};

// The presentation's clip and the callbacks of its events.
class LimitbreakDirectionAnim : public Component {
public:
    void Init();
    void PlayInAnim();
    void PlayOutAnim(Handle<SceneObject> target, std::string method);
    void AddEvent(Callback<> moveForward, Callback<> addStar, Callback<> finish);
    void OnMoveFowardEvent() { m_sMoveFowardEvent(); }
    void OnAddStarEvent() { m_sAddStarEvent(); }
    void OnFinishEvent() { m_sFinishEvent(); }

    Handle<AnimationController> m_sAnim;

private:
    Callback<> m_sMoveFowardEvent;
    Callback<> m_sAddStarEvent;
    Callback<> m_sFinishEvent;
};

class LimitbreakDirectionManager : public Component {
public:
    void Init();
    void Play(int charaDF, int nowLVMax, int nextLVMax, int nowStar, int nextStar);
    void OnClose();
    void OnCloseEnd();
    void OnMoveFoward();
    void OnAddStar();
    void OnAnimFinish();

    Handle<Label> m_sName;
    Handle<Picture> m_txCharaPic;
    Handle<Label> m_sNowLvMax;
    Handle<Label> m_sNextLvMax;
    Handle<Button> m_sOKButton;
    Handle<LimitbreakDirectionAnim> m_sAnim;
    Handle<LimitbreakDirectionStar> m_sStar;
    Handle<LimitbreakDirectionStar> m_sStar_over7;
    Handle<LimitbreakDirectionStar> m_sBigStar;
    bool m_bAddBigStar = false;
    int m_iBigStarNum = 0;

private:
    int m_iStarNum = 0;
    int m_iCharaID = 0;
};
