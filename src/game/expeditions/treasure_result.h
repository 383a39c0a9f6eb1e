// TreasureResult: what an expedition brought back, in a scene of its own over the home. The grade, the party as models
// on a stage that perform, the rewards opening one after the other with the ether, a bar for each member that fills
// and counts its levels, then a level-up screen for each member that rose; the player may skip, leave, or send the same
// party again. TreasureResultObserver loads the scene around one presentation.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/battle/hunt.h"
#include "game/ui/widgets/ui_list_view_base.h"

class BattleResultItemIcon;
class ClipPlayer;
class ClipState;
class GachaModel;
class Grid;
class Label;
class Picture;
class ProgressBar;
struct BattleResultCharaInfo;

// One member's bar.
class TreasureResultExpItem : public Component {
public:
    void Init(const Ref<BattleResultCharaInfo>& data, int charaDF);
    // Shows the experience at `time` of the way from before to after, counting the levels passed.
    void Lerp(float time);
    void SetSkip();
    int Count() const { return m_iCount; }
    float Gauge() const;
    std::string LevelText() const;
    bool IsLevelUpShown() const;

    Handle<Label> m_sName;
    Handle<Label> m_sLv;
    Handle<Label> m_sMaxLv;
    Handle<Picture> m_txFaceIcon;
    Handle<ProgressBar> m_sExpGauge;
    Handle<SceneObject> m_goLvUp;

private:
    Ref<BattleResultCharaInfo> m_sData;
    int m_iCount = 0;  // levels passed so far
};

class TreasureResultExpList : public UIListViewBase<TreasureResultExpItem> {
public:
    void Init(const Ref<HuntForm>& party, const List<Ref<BattleResultCharaInfo>>& exp);
    void Lerp(float time);
    void SetSkip();
};

class TreasureResult : public Component {
public:
    static constexpr const char* kScene = "Treasure_Result";

    // Sets up one presentation and plays it; ends when the player leaves. A retry that returns at once plays its
    // result in the same scene.
    Routine Play(Ref<HuntInfo> info, Ref<HuntResult> result);
    void Skip();
    void OnExit();
    void OnRetry();
    // Messaged by the result animation.
    void StartUpdateItem();
    void StartUpdateEXP();

    bool IsSkipped() const { return m_bSkip; }
    bool IsFinished() const;
    const List<Handle<GachaModel>>& Models() const { return m_vModel; }
    const List<Handle<BattleResultItemIcon>>& Rewards() const { return m_vRewards; }

    Handle<SceneObject> m_sEndButton;
    Handle<SceneObject> m_goRetryButton;
    Handle<SceneObject> m_goButtonRoot;
    List<Handle<SceneObject>> m_agoTitle;
    Handle<ClipPlayer> m_sAnim;
    Handle<ClipPlayer> m_s3DAnim;
    Handle<SceneObject> m_goRewardPrefab;
    Handle<Grid> m_sRewardGrid;
    Handle<Label> m_sGetEther;
    Handle<TreasureResultExpList> m_sExp;
    List<Handle<SceneObject>> m_atrCharaRoot;
    List<Handle<SceneObject>> m_atr2CharaRoot;
    List<Handle<SceneObject>> m_atr4CharaRoot;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void InitChara();
    void InitItem();
    void InitEXP();
    Routine UpdateItem();
    Routine UpdateEXP();
    Routine LevelUp();
    void Retry(bool decide, eHuntReturnType kind, int wealthKind);

    Ref<ClipState> m_sPlayAnim;
    bool m_bRareDrop = false;
    List<Handle<BattleResultItemIcon>> m_vRewards = List<Handle<BattleResultItemIcon>>::Empty();
    List<Handle<GachaModel>> m_vModel = List<Handle<GachaModel>>::Empty();
    Ref<HuntResult> m_sInfo;
    Ref<HuntInfo> m_sHuntInfo;
    Ref<HuntForm> m_sMember;
    bool m_bSkip = false;
    bool m_bExit = false;
    bool m_bFinished = false;
};

// Takes the result animation's events, on the animated object, to the scene's presentation.
class TreasureResultAnimEvent : public Component {
public:
    void StartUpdateItem();
    void StartUpdateEXP();

    Handle<TreasureResult> m_sManager;

protected:
    void OnWake() override;
};

// Lives for one presentation: brings the result's scene in over the home behind the curtain, plays it, and takes it
// away again.
class TreasureResultObserver : public Component {
public:
    // A new object that carries an observer, which starts at once.
    static Handle<TreasureResultObserver> Create(Ref<HuntInfo> info, Ref<HuntResult> result, Callback<> onFinish);

    void Init(Ref<HuntInfo> info, Ref<HuntResult> result, Callback<> onFinish);
    Routine Execute(Ref<HuntInfo> info, Ref<HuntResult> result, Callback<> onFinish);
};
