#include "game/core/system/system_input_manager.h"

#include <algorithm>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(System_InputManager, Component)

namespace {

// Marks a place where a touch belongs to the game even over the UI, as long as it lies in front of it.
constexpr std::string_view kTouchOkName = "Input_TouchOK";
constexpr float sc_fDepthCheck_Max = 99999;
constexpr float kTouchEffectDepth = -501;

bool IsTutorialBlocking() {
    return TutorialManager::IsExist() && TutorialManager::Instance()->IsBlockingTouches();
}

// What lies under these pixels, on the UI's layers or on the others.
List<Handle<SceneObject>> ObjectsUnder(Handle<Camera> camera, Vec2 position, bool onUi) {
    if (!camera) return {};
    return BoxCollider::RaycastAll(camera->ScreenToRay(position))
        .Map([](const RayHit& hit) { return hit.collider->Object(); })
        .FindAll([onUi](Handle<SceneObject> object) { return GameUtil::IsLayer_NGUI(object->Layer()) == onUi; });
}

}  // namespace

void System_InputManager::OnWake() {
    g_scrInst = this;
    Initialize();
}

void System_InputManager::Initialize() {
    m_fAspectRatio_Now = static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width());
    if (m_fAspectRatio_Now <= sc_fAspectRatio_Default) {
        const float unused = (sc_fAspectRatio_Default - m_fAspectRatio_Now) / sc_fAspectRatio_Default;
        m_fHeight_MarginPercent = 0;
        m_fHeight_EnablePercent = 1;
        m_fWidth_MarginPercent = unused / 2;
        m_fWidth_EnablePercent = 1 - unused;
    } else {
        m_fHeight_EnablePercent = sc_fAspectRatio_Default / m_fAspectRatio_Now;
        m_fHeight_MarginPercent = (1 - m_fHeight_EnablePercent) / 2;
        m_fWidth_MarginPercent = 0;
        m_fWidth_EnablePercent = 1;
    }
    m_stFingerLogData = {};
}

void System_InputManager::SetMultiTouch(bool bEnable) {
    Input::SetMultiTouchEnabled(bEnable);
}

void System_InputManager::OnUpdate() {
    CaptureFingers();
    CountTouches();
}

void System_InputManager::CaptureFingers() {
    for (stFingerLogData& finger : m_stFingerLogData) finger.bTouchFlag = false;
    for (const Touch& touch : Input::Touches()) {
        if (touch.fingerId < 0 || touch.fingerId >= sc_iTouchCountMax) continue;
        stFingerLogData& finger = m_stFingerLogData[touch.fingerId];
        finger.bTouchFlag = true;
        finger.vecPosNow = touch.position;
    }
}

void System_InputManager::CountTouches() {
    m_iTouchCountLog = std::exchange(m_iTouchCountNow, 0);
    for (stFingerLogData& finger : m_stFingerLogData) {
        if (!finger.bTouchFlag) {
            finger.iPressCount = 0;
            continue;
        }
        if (finger.iPressCount++ == 0) {
            finger.bIgnoreFlag = !IsTouchLogOK(finger.vecPosNow);
            finger.bWaitTutorial = finger.bIgnoreFlag && IsTutorialBlocking();
            finger.vecPosFirst = finger.vecPosNow;
        } else if (finger.bWaitTutorial) {
            RecheckAfterTutorial(finger);
        }
        if (finger.bIgnoreFlag)
            finger.vecPosNow = finger.vecPosFirst;
        else
            ++m_iTouchCountNow;
    }
}

bool System_InputManager::IsTouchLogOK(Vec2 vecPos) const {
    const auto uiHits = ObjectsUnder(System_CameraResizer_NGUI::GetCamera(), vecPos, true);
    const auto systemHits = ObjectsUnder(System_CameraResizer_System::GetCamera(), vecPos, false);

    float uiDepth = sc_fDepthCheck_Max;
    for (const Handle<SceneObject> hit : uiHits) uiDepth = std::min(uiDepth, hit->Position().z);
    if (systemHits.Exists(
            [&](Handle<SceneObject> hit) { return hit->Name() == kTouchOkName && hit->Position().z < uiDepth; }))
        return true;

    // The manager's own children cover the places where a touch may count.
    return uiHits.empty() && systemHits.Exists([this](Handle<SceneObject> hit) { return hit->Parent() == Object(); });
}

// A finger that went down in the few frames between two tutorial steps, when the blocker stands, would otherwise be
// lost for as long as it stays down: a drag begun right after a lesson's OK would not walk. It is measured from where
// it went down, since the blocker can stand for as long as the lesson's flag takes to save: a drag made meanwhile and
// then held still walks as it was meant to.
void System_InputManager::RecheckAfterTutorial(stFingerLogData& finger) const {
    if (IsTutorialBlocking()) return;
    finger.bWaitTutorial = false;
    finger.bIgnoreFlag = !IsTouchLogOK(finger.vecPosNow);
}

void System_InputManager::SetIgnoreAllTouch() {
    for (stFingerLogData& finger : m_stFingerLogData) {
        finger.bIgnoreFlag = true;
        finger.bWaitTutorial = false;
    }
}

int System_InputManager::GetFingerID(int iTouchID) const {
    if (iTouchID >= m_iTouchCountNow) return -1;
    int valid = 0;
    for (int slot = 0; slot < sc_iTouchCountMax; ++slot)
        if (m_stFingerLogData[slot].IsValid() && valid++ == iTouchID) return slot;
    return -1;
}

const System_InputManager::stFingerLogData* System_InputManager::Finger(eTouchID eID) const {
    const int slot = GetFingerID(static_cast<int>(eID));
    return slot < 0 ? nullptr : &m_stFingerLogData[slot];
}

bool System_InputManager::IsTouchTrigger(eTouchID eID) const {
    const stFingerLogData* finger = Finger(eID);
    return finger && finger->iPressCount == 1;
}

Vec2 System_InputManager::GetTouchPos_First(eTouchID eID) const {
    const stFingerLogData* finger = Finger(eID);
    return finger ? GetScreenPercent_SubMargin(finger->vecPosFirst) : Vec2(0);
}

Vec2 System_InputManager::GetTouchPos_Now(eTouchID eID) const {
    const stFingerLogData* finger = Finger(eID);
    return finger ? GetScreenPercent_SubMargin(finger->vecPosNow) : Vec2(0);
}

Vec3 System_InputManager::GetTouchPos_3D(eTouchID eID) const {
    const stFingerLogData* finger = Finger(eID);
    const Handle<Camera> camera = Camera::Main();
    return finger && camera ? camera->ScreenToRay(finger->vecPosNow).origin : Vec3(0);
}

// The field controls work in fractions of the whole screen: the margins are reported, but move no position.
Vec2 System_InputManager::GetScreenPercent_SubMargin(Vec2 vecPos) {
    return vecPos / Screen::Size();
}

void System_InputManager::MakeTouchEffect(eEffectKind eKind, Vec2 vecPos2D) const {
    const Vec3 point = System_CameraResizer_System::GetCamera()->ViewportToWorld({vecPos2D, 0});
    System_EffectManager::GetInst()->MakeEffect(eKind, {point.x, point.y, kTouchEffectDepth},
                                                System_EffectManager::sc_iParticle_Layer_System);
}
