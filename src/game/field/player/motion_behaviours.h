// The behaviours on the characters' animation states that show the props and effects of a motion: the gathering tool,
// the cheer's sparkle, the oar, the fishing rod, the alchemy rod and caldron, and the map; the idle state clears them.
// Beside them, the receivers of the events that clips raise by name.
#pragma once

#include "engine/animation/state_machine_behaviour.h"
#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/audiofx/sound_ids.h"

class Game_Chara_Base;
class SceneObject;

class PickUpMotion : public StateMachineBehaviour {
public:
    float startTime = 0;
    float endTime = 0;
    DERIVED_FIELDS(StateMachineBehaviour, startTime, endTime)

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

private:
    bool m_bTool = false;
};

class JoyMotion : public StateMachineBehaviour {
public:
    float m_fEffectTime = 0.6666667f;
    DERIVED_FIELDS(StateMachineBehaviour, m_fEffectTime)

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

private:
    bool m_bEffect = false;
    Handle<SceneObject> m_goEffect;
};

class IdleMotion : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

class RowMotion : public StateMachineBehaviour {
public:
    float m_fMakeTime = 0.2f;
    Handle<SceneObject> m_goOarPrefab;
    DERIVED_FIELDS(StateMachineBehaviour, m_fMakeTime, m_goOarPrefab)

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

private:
    Handle<SceneObject> m_goMakeObj;
    bool m_bMade = false;
};

class FishingWaitMotion : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

private:
    Handle<SceneObject> m_goRod;
};

// The alchemy pose's rod and caldron, or the reading pose's map.
class AlchemyMotion : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

protected:
    virtual void Attach(Game_Chara_Base& chara);

    Handle<Game_Chara_Base> m_charaBase;
};

class MapOpenMotion : public AlchemyMotion {
protected:
    void Attach(Game_Chara_Base& chara) override;
};

class CommonAnimationEvent : public Component {
public:
    void Init(Callback<eSoundID> target) { m_sNotify = std::move(target); }
    // A clip's event.
    void PlaySE(int id);

private:
    Callback<eSoundID> m_sNotify;
};

class AnimEventCtrl : public Component {
public:
    void SetCallback(Callback<> callback) { m_callback = std::move(callback); }
    // A clip's event.
    void EventCallback();

private:
    Callback<> m_callback;
};
