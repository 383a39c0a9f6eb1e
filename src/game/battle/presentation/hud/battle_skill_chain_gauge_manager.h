// The skill chain's window: a bar that runs empty in three seconds of battle time after each party skill of a chain
// starts, and a cut-in with the chain's length and bonus. A reservation during a chain is taken only while the bar
// runs.
#pragma once

#include "engine/base/ref.h"
#include "game/ui/ui_base.h"

class MultiPlay_BattleData;
class ProgressBar;
class UITweenReset;

class SkillChainGauge : public UIBase {
public:
    void Init();
    void Delete();
    void OnFinished();
};

class SkillChainCutIn : public UIBase {
public:
    void Init(int count);
    void Chain(int count);
    void Delete();
    void OnChain();
    void OnFinished();

private:
    Handle<UITweenReset> m_deleteTween;
    Handle<UITweenReset> m_chainTween;
    Handle<UITweenReset> m_4chainTween;
};

// A chain counter that removes itself after its animation.
class SkillChainCount : public UIBase {
public:
    void Init(int count);
    void OnFinished();
};

class BattleSkillChainGaugeManager : public UIBase {
public:
    static constexpr const char* kGauge = "Game/UI/BattleArea/BA_Skill_Chain_Gauge";
    static constexpr const char* kCutIn = "Game/UI/BattleArea/UI_BA_Chain";
    static constexpr float kWindow = 3.0f;

    void Init();
    void Chain();
    // Whether a reservation of skill `df` is taken now; the first of another skill cancels the own waiting one.
    bool SetTime(int df);
    void Last();
    float Remaining() const;
    Handle<SceneObject> GaugeObject() const { return m_gaugeObj; }
    Handle<SceneObject> ChainObject() const { return m_chainObj; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Build();

    Ref<MultiPlay_BattleData> m_battleData;
    Handle<SceneObject> m_gaugeObj;
    Handle<SceneObject> m_chainObj;
    Handle<ProgressBar> m_slider;
    int m_skilldf = 0;
};
