// TreasureResult: what an expedition brought back. The grade, the party's models, the rewards one after the other,
// a bar for each member that fills and counts its levels, then a level-up screen for each member that rose; the player
// may skip, leave, or send the same party again.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/messages/battle/hunt.h"
#include "game/ui/widgets/ui_list_view_base.h"

class GachaModel;
class ItemBarList;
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
    // Shows the window, so that a presentation may run on it.
    void Open();
    // Ends when the player leaves; a retry that returns at once shows its result in its place.
    Routine Play(Ref<HuntInfo> info, Ref<HuntResult> result);
    void Skip();
    void OnExit();
    void OnRetry();
    bool IsShown() const;
    bool IsSkipped() const { return m_bSkip; }

    Handle<SceneObject> m_sEndButton;
    Handle<SceneObject> m_goRetryButton;
    Handle<SceneObject> m_goButtonRoot;
    List<Handle<SceneObject>> m_agoTitle;
    Handle<ItemBarList> m_sRewardGrid;
    Handle<Label> m_sGetEther;
    Handle<TreasureResultExpList> m_sExp;
    List<Handle<SceneObject>> m_atrCharaRoot;
    List<Handle<SceneObject>> m_atr2CharaRoot;
    List<Handle<SceneObject>> m_atr4CharaRoot;
    // Where the members stand, one stand each, and the models built on them for this result.
    List<Handle<SceneObject>> m_vStand;
    List<Handle<GachaModel>> m_vModel = List<Handle<GachaModel>>::Empty();

private:
    void Init();
    void InitChara();
    void InitItem();
    Routine UpdateItem();
    Routine UpdateEXP();
    Routine LevelUp();
    void Retry(bool decide, eHuntReturnType kind, int wealthKind);

    Ref<HuntInfo> m_sHuntInfo;
    Ref<HuntResult> m_sInfo;
    List<Handle<SceneObject>> m_vRewards;
    bool m_bRareDrop = false;
    bool m_bSkip = false;
    bool m_bExit = false;
    bool m_bRunning = false;
    Ref<HuntStart> m_sRetried;  // a retry's result that is shown next
};
