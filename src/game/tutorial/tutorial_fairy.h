// TutorialFairy: the guide that tutorials and scenarios fly around the screen, one step at a time. It shows up at a
// point, flies to a UI element, a scene object or a world point, follows or circles it, darts at a target and back,
// plays motions, emoticons and effects, and carries a spotlight that follows it. Positions are local to its object.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_data.h"

class AnimationController;
struct Clip;
namespace ADV {
class Emoticon;
}  // namespace ADV
class PositionTween;
class TutorialSpotLight;

namespace Tutorial {
NAMED_ENUM(eFairyMotion, None, FuwaFuwa, FlyAround, Glad, Rage, SWave, PWave, StopWing, Stagger, Kurukuru, EnumMax)
NAMED_ENUM(eFairyState, Normal, StopWing, Kurukuru, EnumMax)
}  // namespace Tutorial

// The fairy's picture, with its motions, states and emoticon.
class TutorialFairyObj : public Component {
public:
    void PlayAnim(Tutorial::eFairyMotion eKind, float fSpeed);
    void StopAnim();
    void SetStateObj(Tutorial::eFairyState eState);
    void SetEmote(int eEmote);
    bool IsEmote() const;
    bool IsAnim() const;

protected:
    void OnWake() override;

private:
    Handle<AnimationController> m_scrAnimCtrl;
    List<Ref<Clip>> m_acAnimAry;
    List<Handle<SceneObject>> m_goStateObj;
    Handle<SceneObject> m_goEmotePrefab;
    Handle<SceneObject> m_goEmoteRoot;
    List<Handle<SceneObject>> m_goAnimObjAry;
    Handle<ADV::Emoticon> m_scrEmote;
};

// The object that carries the fairy about; motions move the fairy inside it.
class TutorialFairyObjRoot : public Component {
public:
    void MakeFairy(Handle<SceneObject> goPrefab);
    Handle<TutorialFairyObj> GetFairy() const { return m_scrFairy; }
    Handle<PositionTween> GetTween();
    // Takes the motion's offset into the root, so that the next movement starts where the fairy is seen.
    void MoveToFairyPos();

private:
    Handle<TutorialFairyObj> m_scrFairy;
    Handle<PositionTween> m_scrTween;
};

// A mark on an object that steps may send the fairy to by its object's name.
class TutorialFairyTarget : public Component {
public:
    static Handle<TutorialFairyTarget> GetTarget(std::string_view strName);

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static inline List<Handle<TutorialFairyTarget>> s_scrTargetList;
};

class TutorialFairy : public SingletonBase<TutorialFairy> {
public:
    enum class ePoint { Object, Point2D, Point3D };
    enum class eStalkMode { None, Wait, Rotate };

    static constexpr float sr_f2Pi = 6.2831855f;
    static constexpr float sr_fAroundTime = 1;
    // A search for a target by name gives up after this, so that no step waits for good.
    static constexpr float kSearchSeconds = 10;

    // Starts one step.
    void SetData(Ref<Tutorial::Data> scrData);
    bool IsEnd() const { return !m_bExec; }
    // Hides the fairy and its spotlight, and ends the step.
    void Banish();
    // While skipping, a flight takes 0.1 s, and a search for a target that is not there ends at once: a skipped
    // scene hides what it points at, as its own skip button, and would otherwise stand black while the search waits.
    void Skip(Ref<Tutorial::Data> scrData, bool bSkip);
    // Moves the fairy's objects to a render layer, and back to the fairy's own on the interface.
    void ChangeLayer(int layer);
    void ResetLayer() { ChangeLayer(Object()->Layer()); }
    // The world position of what it points at; zero for a point of the UI.
    Vec3 GetFairyTargetPos() const;
    Handle<TutorialFairyObjRoot> Root() const { return m_scrFairyRoot; }
    eStalkMode StalkMode() const { return m_eStalkMode; }

    void OnFinishedMove();
    void OnFinishedPick1();
    void OnFinishedPick2();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroySub() override;

private:
    void MakeFairy();
    void PlayMotion(const Tutorial::Data& data, int motionParam, int speedParam);
    void PrepareFlight(void (TutorialFairy::*onFinished)());
    void Fly(Vec3 to, float seconds);
    Vec3 GetTargetLocalPos(ePoint ePointKind);
    Vec3 GetNGUIPos(Vec3 world) const;
    static bool IsNGUIObject(Handle<SceneObject> object);
    Routine SearchTarget(std::string strName);
    Routine Move(Ref<Tutorial::Data> data);
    Routine Pick(Ref<Tutorial::Data> data);
    Routine PickAfter();
    Routine Rotate(Ref<Tutorial::Data> data);
    void Appear(const Tutorial::Data& data);
    void Wait(const Tutorial::Data& data);
    void Emote(const Tutorial::Data& data);
    void Effect(const Tutorial::Data& data);
    void ShowSpotLight(bool show);

    Handle<SceneObject> m_goDummy;
    bool m_bExec = false;
    Handle<SceneObject> m_goTarget;
    Handle<TutorialFairyObjRoot> m_scrFairyRoot;
    float m_fRotateRadius = 1;
    float m_fRotateAngle = 0;
    Vec3 m_v3TargetPoint_2D{};
    Vec3 m_v3TargetPoint_3D{};
    ePoint m_ePont = ePoint::Point2D;
    Vec3 m_v3TargetDiff{};
    eStalkMode m_eStalkMode = eStalkMode::None;
    Vec3 m_v3PickFrom{};
    bool m_bSkipSearch = false;
    Handle<TutorialSpotLight> m_scrSpotLight;
    Handle<SceneObject> m_goFiaryPrefab;
    Handle<SceneObject> m_goMaskRoot;
};
