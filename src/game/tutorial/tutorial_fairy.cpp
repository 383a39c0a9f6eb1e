/*
 * Shows the tutorial's fairy and lets steps make it appear, fly, circle, pick at things and show
 * emotes. SetData starts a step; m_bExec stays true until the step's method, routine or last tween
 * callback clears it. The root object carries the position, while its child is the picture that
 * plays the motions. A target is an object, a 2D point or a 3D point, as m_ePont says, and
 * GetTargetLocalPos turns each into the space the root moves in. Once a step is over, m_eStalkMode
 * decides whether OnUpdate keeps the fairy at its target.
 */
#include "game/tutorial/tutorial_fairy.h"

#include "engine/animation/clip.h"
#include "engine/animation/tween.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/scripts/scenario/adv_ui.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/ui/animation_controller.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialFairyObj, Component,
          FIELDS(m_scrAnimCtrl, m_acAnimAry, m_goStateObj, m_goEmotePrefab, m_goEmoteRoot, m_goAnimObjAry))
COMPONENT(TutorialFairyObjRoot, Component)
COMPONENT(TutorialFairyTarget, Component)
COMPONENT(TutorialFairy, Component, FIELDS(m_goFiaryPrefab, m_goMaskRoot),
          METHODS(OnFinishedMove, OnFinishedPick1, OnFinishedPick2))

using Tutorial::eFairyMotion;
using Tutorial::eFairyState;

namespace {

// The duration that Skip gives to a flight.
constexpr float kSkipSeconds = 0.1f;
// A pick flies out in this time and back in the next.
constexpr float kPickOutSeconds = 0.2f;
constexpr float kPickBackSeconds = 0.4f;
constexpr int kEffectLayer = 27;
constexpr float kEffectScale = 100;

}  // namespace

// --- The picture

void TutorialFairyObj::OnWake() {
    // Without both of these m_scrEmote stays empty, and SetEmote then does nothing.
    if (!m_goEmotePrefab || !m_goEmoteRoot) return;
    m_scrEmote = Util::InstantiateInChildren<ADV::Emoticon>(m_goEmotePrefab, m_goEmoteRoot);
}

void TutorialFairyObj::StopAnim() {
    if (m_scrAnimCtrl) m_scrAnimCtrl->StopInAnimation();
    SetStateObj(eFairyState::Normal);
    for (const Handle<SceneObject>& object : m_goAnimObjAry)
        if (object) object->SetActive(false);
}

void TutorialFairyObj::PlayAnim(eFairyMotion eKind, float fSpeed) {
    // Starting from the resting state clears whatever the last motion showed, also when the new
    // motion has no clip.
    StopAnim();
    // This motion is only a change of the shown object; no clip is played for it.
    if (eKind == eFairyMotion::StopWing) return SetStateObj(eFairyState::StopWing);
    if (eKind == eFairyMotion::Kurukuru) SetStateObj(eFairyState::Kurukuru);
    if (!m_scrAnimCtrl) return;
    m_scrAnimCtrl->playSpeed = fSpeed;
    // The clips are listed from motion value 1, so a motion's clip sits one place below its value.
    const Ref<Clip> clip = m_acAnimAry.At(static_cast<int>(eKind) - 1);
    if (!clip) return;
    m_scrAnimCtrl->inAnimationClip = clip;
    m_scrAnimCtrl->PlayInAnimation();
}

void TutorialFairyObj::SetStateObj(eFairyState eState) {
    // Entry i stands for state i, so exactly the matching object is shown. The first empty entry
    // ends the list, and those after it are left as they are.
    for (int i = 0; i < m_goStateObj.Count(); ++i) {
        if (!m_goStateObj[i]) break;
        m_goStateObj[i]->SetActive(i == static_cast<int>(eState));
    }
}

void TutorialFairyObj::SetEmote(int eEmote) {
    if (m_scrEmote) m_scrEmote->Play(static_cast<ADV::EEmoticon>(eEmote));
}

bool TutorialFairyObj::IsEmote() const {
    return m_scrEmote && m_scrEmote->IsDisp() && m_scrEmote->IsAnimEnd();
}

bool TutorialFairyObj::IsAnim() const {
    return m_scrAnimCtrl && !m_scrAnimCtrl->IsAnimationEnd();
}

void TutorialFairyObjRoot::MakeFairy(Handle<SceneObject> goPrefab) {
    m_scrFairy = Util::InstantiateInChildren<TutorialFairyObj>(goPrefab, Object(), true, false, true);
}

Handle<PositionTween> TutorialFairyObjRoot::GetTween() {
    // Made on first use and kept for all later flights. It ignores the time scale, so the fairy
    // still flies while game time is slowed, and it stays disabled until Fly starts it.
    if (!m_scrTween) {
        m_scrTween = Object()->Add<PositionTween>();
        m_scrTween->ignoreTimeScale = true;
        m_scrTween->SetEnabled(false);
    }
    return m_scrTween;
}

void TutorialFairyObjRoot::MoveToFairyPos() {
    if (!m_scrFairy) return;
    const Handle<SceneObject> fairy = m_scrFairy->Object();
    // Hands the picture's own offset over to the root, so that the next flight starts where the
    // fairy is seen. With the root at (100, 0) and the picture at (10, 5), the root goes to (110,
    // 5) and the picture to zero; nothing jumps as long as the root has no rotation or scale of
    // its own.
    Object()->SetLocalPosition(Object()->LocalPosition() + fairy->LocalPosition());
    fairy->SetLocalPosition({});
}

// --- Marks

void TutorialFairyTarget::OnWake() {
    // Keeps a mark from being listed twice.
    if (!s_scrTargetList.Contains(this)) s_scrTargetList.Add(this);
}

void TutorialFairyTarget::OnDestroy() {
    s_scrTargetList.Remove(this);
}

Handle<TutorialFairyTarget> TutorialFairyTarget::GetTarget(std::string_view strName) {
    // If several marks share a name, the one that woke first is found.
    for (const Handle<TutorialFairyTarget>& target : s_scrTargetList)
        if (target && target->Object()->Name() == strName) return target;
    return nullptr;
}

// --- The controller

void TutorialFairy::OnStart() {
    // A step may have come first and made it all.
    if (m_scrFairyRoot) return;
    // An invisible helper beside the fairy's root under the same parent, so a local position read
    // from it can be given to the root as it stands.
    m_goDummy = SceneObject::Create("Dummy", Object());
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    if (m_goMaskRoot) {
        // Hung under the menu where there is one, and so outside this object's own children.
        const Handle<SceneObject> mask = Util::InstantiateInChildren(m_goMaskRoot, menu ? menu->Object() : Object());
        m_scrSpotLight = mask->Get<TutorialSpotLight>();
        mask->SetActive(false);
    }
    MakeFairy();
}

void TutorialFairy::OnDestroySub() {
    // The mask may belong to the menu's object and would then outlive the controller, so it is
    // destroyed by hand.
    if (m_scrSpotLight) Destroy(m_scrSpotLight->Object());
}

void TutorialFairy::MakeFairy() {
    const Handle<SceneObject> root = SceneObject::Create("FairyRoot", Object());
    root->SetLayerRecursively(Object()->Layer());
    m_scrFairyRoot = root->Add<TutorialFairyObjRoot>();
    if (m_goFiaryPrefab) m_scrFairyRoot->MakeFairy(m_goFiaryPrefab);
    // Hidden until a step shows it.
    root->SetActive(false);
}

void TutorialFairy::SetData(Ref<Tutorial::Data> scrData) {
    if (!scrData) return;
    // Steps may come before the controller's first frame.
    if (!m_scrFairyRoot) OnStart();
    // Set before the step is started, because many steps finish within this very call and clear it
    // again.
    m_bExec = true;
    m_bSkipSearch = false;
    // Ends a routine that an earlier step left running, such as a target search, which could
    // otherwise still start its flight during this step.
    StopAllRoutines();
    const eExecKind kind = scrData->eKind;
    // Handled ahead of the resets below, so switching the light neither stops the fairy's motion
    // nor its hovering or circling.
    if (kind == eExecKind::FairySpotLight) {
        ShowSpotLight(scrData->GetParamBool(0, true));
        m_bExec = false;
        return;
    }
    // Every other step starts from rest: following ends here, and the step turns it on again if it
    // needs it.
    m_eStalkMode = eStalkMode::None;
    if (const Handle<TutorialFairyObj> fairy = m_scrFairyRoot->GetFairy()) fairy->StopAnim();
    switch (kind) {
        case eExecKind::FairyAppear: Appear(*scrData); break;
        case eExecKind::FairyMove:
        case eExecKind::FairyMove2:
        case eExecKind::FairyMove3:
        case eExecKind::FairyMoveObj: StartRoutine(Move(scrData)); break;
        case eExecKind::FariyWait: Wait(*scrData); break;
        case eExecKind::FairyPick: StartRoutine(Pick(scrData)); break;
        case eExecKind::FairyRotate:
        case eExecKind::FairyRotate2:
        case eExecKind::FairyRotate3: StartRoutine(Rotate(scrData)); break;
        case eExecKind::FairyBanish: Banish(); break;
        case eExecKind::FairyEmote: Emote(*scrData); break;
        case eExecKind::FairyEffect: Effect(*scrData); break;
        // A kind that is not the fairy's counts as finished at once.
        default: m_bExec = false; break;
    }
}

void TutorialFairy::Skip(Ref<Tutorial::Data> scrData, bool bSkip) {
    if (!bSkip || !scrData || !m_scrFairyRoot) return;
    const eExecKind kind = scrData->eKind;
    // Shortens a flight that is already under way; Fly sets the duration anew, so a flight that
    // starts later keeps its own.
    if (kind == eExecKind::FairyMove || kind == eExecKind::FairyMove2 || kind == eExecKind::FairyMove3 ||
        kind == eExecKind::FairyMoveObj)
        m_scrFairyRoot->GetTween()->duration = kSkipSeconds;
    // These are the kinds that look for a target by name. The flag makes SearchTarget give up
    // after its next look; SetData clears it for the following step.
    if (kind == eExecKind::FairyMove || kind == eExecKind::FairyPick || kind == eExecKind::FairyRotate)
        m_bSkipSearch = true;
}

void TutorialFairy::ChangeLayer(int layer) {
    if (m_scrFairyRoot) m_scrFairyRoot->Object()->SetLayerRecursively(layer);
}

Vec3 TutorialFairy::GetFairyTargetPos() const {
    switch (m_ePont) {
        case ePoint::Point3D: return m_v3TargetPoint_3D;
        // A position in the scene, unlike GetTargetLocalPos. A 2D point has none, so it gives
        // zero, as does a missing object.
        case ePoint::Object: return m_goTarget ? m_goTarget->Position() : Vec3{};
        default: return {};
    }
}

// --- Where it points

bool TutorialFairy::IsNGUIObject(Handle<SceneObject> object) {
    // No object counts as a UI object, so callers that care must check for null first.
    if (!object) return true;
    const int layer = object->Layer();
    return layer == UILayer::kMask || GameUtil::IsLayer_NGUI(layer);
}

Vec3 TutorialFairy::GetNGUIPos(Vec3 world) const {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field) return {};
    // The point is projected by the camera of the current area; areas other than battle and map
    // give zero.
    if (field->GetNowAreaKind() == eAreaKind::BattleArea) {
        const Handle<Game_BA_CameraManager> battle = Game_BA_CameraManager::GetInst();
        return battle ? battle->GetNGUIScreenPos(world) : Vec3{};
    }
    if (field->GetNowAreaKind() != eAreaKind::MapArea) return {};
    const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst();
    return camera ? camera->GetNGUIScreenPos(world) : Vec3{};
}

Vec3 TutorialFairy::GetTargetLocalPos(ePoint ePointKind) {
    switch (ePointKind) {
        case ePoint::Object:
            if (!m_goTarget) return {};
            // A UI object's position can be taken directly; one in the scene must first be
            // projected to where it is seen on the UI.
            if (IsNGUIObject(m_goTarget)) {
                m_goDummy->SetPosition(m_goTarget->Position());
            } else {
                if (!Game_Manager::GetInst()) return {};
                m_goDummy->SetPosition(GetNGUIPos(m_goTarget->Position()));
            }
            break;
        // Already given in local coordinates, so nothing is converted.
        case ePoint::Point2D: m_goDummy->SetLocalPosition(m_v3TargetPoint_2D); break;
        case ePoint::Point3D:
            if (!Game_Manager::GetInst()) return {};
            m_goDummy->SetPosition(GetNGUIPos(m_v3TargetPoint_3D));
            break;
    }
    // The helper takes a world position and gives it back as a local one. The stand-off is added
    // on top: a target at (100, 50, 0) with a difference of (-20, 0, 0) gives (80, 50, 0).
    m_goDummy->SetLocalPosition(m_goDummy->LocalPosition() + m_v3TargetDiff);
    return m_goDummy->LocalPosition();
}

void TutorialFairy::OnUpdate() {
    if (!m_scrFairyRoot) return;
    const Handle<SceneObject> root = m_scrFairyRoot->Object();
    // Worked out again every frame, since the target or the camera may have moved.
    if (m_eStalkMode == eStalkMode::Wait) root->SetLocalPosition(GetTargetLocalPos(m_ePont));
    if (m_eStalkMode == eStalkMode::Rotate) {
        // One full turn takes sr_fAroundTime seconds. A quarter of that time adds a quarter turn,
        // which from angle 0 puts the fairy straight above the target by the radius. The remainder
        // keeps the angle within one turn, so it does not lose precision as it grows.
        m_fRotateAngle = std::fmod(m_fRotateAngle + Time::Delta() * sr_f2Pi / sr_fAroundTime, sr_f2Pi);
        root->SetLocalPosition(GetTargetLocalPos(m_ePont) +
                               m_fRotateRadius * Vec3{std::cos(m_fRotateAngle), std::sin(m_fRotateAngle), 0});
    }
    if (m_scrSpotLight && m_scrSpotLight->Object()->IsActiveInHierarchy())
        m_scrSpotLight->SetSpotPos(root->LocalPosition());
}

Routine TutorialFairy::SearchTarget(std::string strName) {
    // Cleared first, so that after a failed search m_goTarget is null and not the previous step's
    // target.
    m_goTarget = nullptr;
    float waited = 0;
    while (true) {
        // A mark of that name goes before any other object called the same.
        if (const Handle<TutorialFairyTarget> mark = TutorialFairyTarget::GetTarget(strName)) {
            m_goTarget = mark->Object();
            co_return;
        }
        if (const Handle<SceneObject> found = SceneObject::Find(strName)) {
            m_goTarget = found;
            co_return;
        }
        // Checked after both lookups, so a skipped step still takes a target that is already
        // there.
        if (m_bSkipSearch) co_return;
        if (waited >= kSearchSeconds) {
            Log::Problem(fmt::format("Tutorial fairy: no target \"{}\"", strName));
            co_return;
        }
        // Three frames, but never less than 0.1 seconds: at 60 frames a second the floor of 1/30
        // applies and gives 0.1, at 20 frames it is 3 * 0.05 = 0.15. Real time is used, so a
        // slowed game does not stretch the search.
        const float pause = 3 * std::max(Time::UnscaledDelta(), 1.f / 30);
        waited += pause;
        co_await WaitRealSeconds{pause};
    }
}

// --- Steps

void TutorialFairy::PlayMotion(const Tutorial::Data& data, int motionParam, int speedParam) {
    const Handle<TutorialFairyObj> fairy = m_scrFairyRoot->GetFairy();
    if (!fairy) return;
    // The two indexes say where this kind of step keeps its motion and speed, since the places
    // differ from step to step.
    const auto motion = static_cast<eFairyMotion>(data.GetParamInt(motionParam, 0));
    if (motion == eFairyMotion::EnumMax) return fairy->StopAnim();
    fairy->PlayAnim(motion, data.GetParamFloat(speedParam, 1));
}

void TutorialFairy::PrepareFlight(void (TutorialFairy::*onFinished)()) {
    const Handle<PositionTween> tween = m_scrFairyRoot->GetTween();
    // The tween is stopped before its callbacks are exchanged, so an earlier flight can neither go
    // on nor report its end to this step.
    tween->SetEnabled(false);
    tween->onFinished.Clear();
    tween->onFinished.Add({this, onFinished});
}

void TutorialFairy::Fly(Vec3 to, float seconds) {
    const Handle<PositionTween> tween = m_scrFairyRoot->GetTween();
    // Starts wherever the root is now, so PrepareFlight and any change of position must come
    // first.
    tween->from = m_scrFairyRoot->Object()->LocalPosition();
    tween->to = to;
    tween->duration = seconds;
    tween->Restart(true);
    tween->SetEnabled(true);
}

void TutorialFairy::Appear(const Tutorial::Data& data) {
    if (!m_scrFairyRoot) MakeFairy();
    const Handle<SceneObject> root = m_scrFairyRoot->Object();
    // A coordinate that is not given keeps its present value: from (30, 40), a step with only x =
    // 100 leads to (100, 40, 0).
    const Vec3 at{data.GetParamFloat(0, root->LocalPosition().x), data.GetParamFloat(1, root->LocalPosition().y), 0};
    root->SetLocalPosition(at);
    root->SetActive(true);
    m_ePont = ePoint::Point2D;
    m_v3TargetPoint_2D = at;
    // The stand-off of an earlier flight belongs to its target: a wait here stays at this point.
    m_v3TargetDiff = {};
    m_bExec = false;
}

Routine TutorialFairy::Move(Ref<Tutorial::Data> data) {
    m_scrFairyRoot->MoveToFairyPos();
    m_scrFairyRoot->Object()->SetActive(true);
    PrepareFlight(&TutorialFairy::OnFinishedMove);
    m_goTarget = nullptr;
    m_v3TargetDiff = {};
    const Tutorial::Data& step = *data;
    // These are places in the parameter list, not values. The defaults fit FairyMove; the other
    // kinds take more parameters for their target and move the rest back. A stand-off of -1 means
    // that the kind has none.
    int motion = 1, duration = 2, speed = 4, standOff = -1;
    Vec3 to{};
    switch (step.eKind) {
        case eExecKind::FairyMove:
            m_ePont = ePoint::Object;
            // May take many frames; m_bExec stays true all the while, so the step is not over yet.
            co_await SearchTarget(step.GetParam(0));
            to = GetTargetLocalPos(ePoint::Object);
            standOff = 3;
            break;
        case eExecKind::FairyMove2:
            m_ePont = ePoint::Point2D;
            m_v3TargetPoint_2D = {step.GetParamFloat(0, 0), step.GetParamFloat(1, 0), 0};
            to = GetTargetLocalPos(ePoint::Point2D);
            motion = 2, duration = 3, speed = 4;
            break;
        case eExecKind::FairyMove3:
            m_ePont = ePoint::Point3D;
            m_v3TargetPoint_3D = {step.GetParamFloat(0, 0), step.GetParamFloat(1, 0), step.GetParamFloat(2, 0)};
            to = GetTargetLocalPos(ePoint::Point3D);
            motion = 3, duration = 4, speed = 5;
            break;
        default:
            m_ePont = ePoint::Object;
            m_goTarget = GameUtil::GetADVTarget(step.GetParamInt(0, 0), step.GetParamInt(1, 0));
            to = GetTargetLocalPos(ePoint::Object);
            motion = 2, duration = 3, standOff = 4, speed = 5;
            break;
    }
    if (standOff >= 0) {
        const Vec3 line = to - m_scrFairyRoot->Object()->LocalPosition();
        const float length = glm::length(line);
        // Stops short of the target on the line of flight. From (0, 0) to (100, 0) with a
        // stand-off of 20 the offset is (-20, 0) and the flight ends at (80, 0). With no distance
        // to cover there is no direction, and the check avoids a division by zero.
        const Vec3 offset = length > 0 ? -line / length * step.GetParamFloat(standOff, 0) : Vec3{};
        to += offset;
        // Kept, so that hovering after the flight holds the same distance; otherwise the fairy
        // would jump onto the target on arrival.
        m_v3TargetDiff = offset;
    }
    PlayMotion(step, motion, speed);
    Fly(to, step.GetParamFloat(duration, 1));
}

void TutorialFairy::OnFinishedMove() {
    // Things in the scene shift on the screen as the camera moves, so the fairy has to follow
    // them. At a UI object or a 2D point it simply stays where the flight ended.
    const bool inScene =
        m_ePont == ePoint::Point3D || (m_ePont == ePoint::Object && m_goTarget && !IsNGUIObject(m_goTarget));
    if (inScene) m_eStalkMode = eStalkMode::Wait;
    m_scrFairyRoot->GetTween()->onFinished.Clear();
    if (const Handle<TutorialFairyObj> fairy = m_scrFairyRoot->GetFairy()) fairy->StopAnim();
    m_bExec = false;
}

Routine TutorialFairy::Pick(Ref<Tutorial::Data> data) {
    co_await SearchTarget(data->GetParam(0));
    // Without a target there is no flight whose end could finish the step, so it is finished here.
    if (!m_goTarget) {
        m_bExec = false;
        co_return;
    }
    m_scrFairyRoot->MoveToFairyPos();
    m_scrFairyRoot->Object()->SetActive(true);
    PrepareFlight(&TutorialFairy::OnFinishedPick1);
    m_v3TargetDiff = {};
    // Taken after MoveToFairyPos, so the way back ends where the fairy was seen at the start.
    m_v3PickFrom = m_scrFairyRoot->Object()->LocalPosition();
    // The kind of target is passed directly and m_ePont is left alone, so a later wait still goes
    // by the target of the step before.
    Fly(GetTargetLocalPos(ePoint::Object), kPickOutSeconds);
}

void TutorialFairy::OnFinishedPick1() {
    StartRoutine(PickAfter());
}

Routine TutorialFairy::PickAfter() {
    // This is started from the tween's own onFinished. A frame later that call is over, and
    // PrepareFlight can clear the callbacks and reuse the tween for the way back.
    co_await NextFrame{};
    PrepareFlight(&TutorialFairy::OnFinishedPick2);
    Fly(m_v3PickFrom, kPickBackSeconds);
}

void TutorialFairy::OnFinishedPick2() {
    const Handle<PositionTween> tween = m_scrFairyRoot->GetTween();
    tween->onFinished.Clear();
    tween->SetEnabled(false);
    // The step ends only now, after both flights.
    m_bExec = false;
}

Routine TutorialFairy::Rotate(Ref<Tutorial::Data> data) {
    m_scrFairyRoot->MoveToFairyPos();
    m_scrFairyRoot->Object()->SetActive(true);
    m_v3TargetDiff = {};
    const Tutorial::Data& step = *data;
    if (step.eKind == eExecKind::FairyRotate3) {
        m_ePont = ePoint::Point3D;
        m_v3TargetPoint_3D = {step.GetParamFloat(0, 0), step.GetParamFloat(1, 0), step.GetParamFloat(2, 0)};
        m_fRotateRadius = step.GetParamFloat(3, 0);
    } else if (step.eKind == eExecKind::FairyRotate2) {
        m_ePont = ePoint::Point2D;
        m_v3TargetPoint_2D = {step.GetParamFloat(0, 0), step.GetParamFloat(1, 0), 0};
        m_fRotateRadius = step.GetParamFloat(2, 0);
    } else {
        co_await SearchTarget(step.GetParam(0));
        // Set only after the search; until then the fairy stays where it is, because SetData has
        // turned following off.
        m_ePont = ePoint::Object;
        m_fRotateRadius = step.GetParamFloat(1, 0);
    }
    // The step is over as soon as the circling begins. OnUpdate carries it on until another step
    // or Banish ends it, and the angle continues from the last circle.
    m_eStalkMode = eStalkMode::Rotate;
    m_bExec = false;
}

void TutorialFairy::Wait(const Tutorial::Data& data) {
    m_scrFairyRoot->MoveToFairyPos();
    m_scrFairyRoot->Object()->SetActive(true);
    PlayMotion(data, 0, 1);
    // A wait names no target of its own: it stays with the one in m_ePont, including the stand-off
    // in m_v3TargetDiff, that earlier steps left behind.
    m_eStalkMode = eStalkMode::Wait;
    m_bExec = false;
}

void TutorialFairy::Banish() {
    // Also called from outside a step, for example after a scenario error, so it must stop a
    // search or pick that is still running before hiding the fairy.
    StopAllRoutines();
    if (m_scrFairyRoot) {
        m_scrFairyRoot->MoveToFairyPos();
        m_scrFairyRoot->Object()->SetActive(false);
        ShowSpotLight(false);
    }
    m_eStalkMode = eStalkMode::None;
    // Cleared even when there is no root yet, so nothing goes on waiting for the stopped step.
    m_bExec = false;
}

void TutorialFairy::ShowSpotLight(bool show) {
    if (m_scrSpotLight) m_scrSpotLight->Object()->SetActive(show);
}

void TutorialFairy::Emote(const Tutorial::Data& data) {
    if (const Handle<TutorialFairyObj> fairy = m_scrFairyRoot->GetFairy()) {
        m_scrFairyRoot->Object()->SetActive(true);
        fairy->SetEmote(data.GetParamInt(0, 0));
    }
    // The step does not wait for the emote to play out.
    m_bExec = false;
}

void TutorialFairy::Effect(const Tutorial::Data& data) {
    const Handle<TutorialFairyObj> fairy = m_scrFairyRoot->GetFairy();
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (fairy && effects) {
        // Placed at the picture, not the root, since the two can be apart while a motion plays.
        // Its size then follows the world scale of the game's UI, if that exists.
        const Handle<SceneObject> effect = effects->MakeEffect(static_cast<eEffectKind>(data.GetParamInt(0, 0)),
                                                               fairy->Object()->Position(), kEffectLayer);
        if (effect && Game_UI_Common::IsExist())
            effect->SetLocalScale(kEffectScale * Game_UI_Common::Instance()->Object()->WorldScale());
    }
    m_bExec = false;
}
