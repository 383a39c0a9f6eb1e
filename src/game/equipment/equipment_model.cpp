/*
 * Shows a character model that the player can turn and zoom. The Init overloads work out a
 * MakeCharaData description, and Build hands it to m_sChara and raises m_bLoading, which OnUpdate
 * lowers once the parts are in. Input is read in OnUpdate too: a pinch or the wheel goes first,
 * and a drag turns the model only in frames without a zoom and only after OnCollisionDown has
 * noted where it began. OnEnable resets the view and OnDisable destroys the character, so a full
 * Init is needed before a model shows again.
 */
#include "game/equipment/equipment_model.h"

#include "engine/base/random.h"
#include "engine/device/input.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/system/system_input_manager.h"
#include "game/net/schema/chara.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(EquipmentModel, Component,
          FIELDS(m_sCamera, m_trScaleRoot, m_trRoot, m_sChangeAnimation, m_goLoadingMark, m_vRotateCollider,
                 m_vExpandedColliderSize),
          METHODS(OnCollisionDown))

namespace {

// Finger travel that changes the scale by 1. The range is 1.0 to 1.5, so spreading two fingers by
// 500 pixels runs through all of it.
constexpr float kPinchPixels = 1000;
constexpr float kWheelStep = 0.1f;
// Degrees per world unit of drag, not per pixel: 0.9 units make a quarter turn.
constexpr float kDegreesPerUnit = 100;

}  // namespace

void EquipmentModel::OnStart() {
    if (!m_sCamera) m_sCamera = Camera::ForLayer(Object()->Layer());
    // ExpandCollider(false) puts this size back. Until it is recorded the stored size is zero, so
    // this has to run before the first switch back.
    if (m_vRotateCollider) m_vDefalutColliderSize = m_vRotateCollider->size;
}

void EquipmentModel::OnEnable() {
    // The pinch needs two touches at once. The setting belongs to the input manager and not to
    // this object, which is why OnDisable turns it off again.
    System_InputManager::SetMultiTouch(true);
    m_fAngle = 0;
    m_fScale = 1;
    if (m_trScaleRoot) m_trScaleRoot->SetLocalScale(Vec3(1));
    if (m_trRoot) m_trRoot->SetLocalEuler(Vec3(0));
}

void EquipmentModel::OnDisable() {
    if (m_sChara) Destroy(m_sChara->Object());
    m_sChara = nullptr;
    System_InputManager::SetMultiTouch(false);
}

void EquipmentModel::Init(const Ref<MakeCharaData>& equip, bool force) {
    // `force` throws the character away, so even an equal description is built anew.
    if (force && m_sChara) {
        Destroy(m_sChara->Object());
        m_sChara = nullptr;
    }
    if (!m_sChara) {
        m_sChara = Game_Chara_Equip_Base::Create(m_trRoot, true, false, false);
    } else if (const Ref<MakeCharaData> shown = m_sChara->GetMakeCharaData(); shown && equip->Compare(*shown)) {
        // An equal description ends here and leaves both the parts and the running animation
        // alone.
        return;
    }
    Build(equip);
    // The animation set depends on the weapon kind, so it is chosen again after each build on this
    // path.
    m_sChara->SetAnime(equip->weaponKind);
}

void EquipmentModel::Init(const Ref<CharaDetail>& chara, const List<Ref<InventoryInfo>>& inv, bool force) {
    Init(GameUtil::ConvertFromCharaDetail(chara, inv), force);
}

void EquipmentModel::Init(int part, const Ref<InventoryInfo>& inventory) {
    // Replaces a part of a model that exists already; unlike the other overloads it never creates
    // one.
    if (!m_sChara) return;
    const Ref<MakeCharaData> shown = m_sChara->GetMakeCharaData();
    // Works on a clone, so the description held by the shown character is not altered before Build
    // passes on the new one.
    const Ref<MakeCharaData> clone = shown ? shown->Clone() : MakeRef<MakeCharaData>();
    const Ref<MasterItem> row = inventory ? FindRow(MasterData::Item, inventory->DF) : nullptr;
    // With no item, or no master row for it, the model id is 0; for a weapon the kind then becomes
    // eNONE and the quality eD.
    const int model = row ? row->MDL : 0;
    switch (static_cast<EEquipPart>(part)) {
        case EEquipPart::eWEAPON:
            clone->weaponId = model;
            clone->weaponKind = row ? row->WPN_KIND : EWeaponKind::eNONE;
            clone->weaponQuality = row ? GameUtil::GetQualityRank(inventory->QTY) : EQuality::eD;
            break;
        case EEquipPart::eSHILED: clone->shieldId = model; break;
        case EEquipPart::eHELM: clone->helmId = model; break;
        case EEquipPart::eARMOR: clone->bodyId = model; break;
        case EEquipPart::eACC1:
        case EEquipPart::eACC2:
        case EEquipPart::eACC3:
            // The item's own kind picks the field, not the slot: a face piece goes to accId1 and a
            // back piece to accId2 from any of the three accessory slots. Other accessories change
            // neither.
            if (row && row->GEN == ESubCategory::eFACE) clone->accId1 = model;
            if (row && row->GEN == ESubCategory::eBACK) clone->accId2 = model;
            break;
        default: return;
    }
    Build(clone);
}

void EquipmentModel::UpdateModel(const Ref<MakeCharaData>& equip) {
    if (m_sChara) Build(equip);
}

// Uses m_sChara unchecked, so each caller makes sure that it exists first.
void EquipmentModel::Build(const Ref<MakeCharaData>& equip) {
    m_sChara->MakeCharaObject(equip, true, false, eAnimator::EnumMax);
    m_bLoading = true;
}

Ref<MakeCharaData> EquipmentModel::GetMakeCharaData() const {
    return m_sChara ? m_sChara->GetMakeCharaData() : nullptr;
}

void EquipmentModel::PlayExAnim(Game_Chara_Equip_Base::EExMotionKind id, bool oneshot) {
    if (m_sChara) m_sChara->SetExAnime(id, oneshot);
}

void EquipmentModel::DisableWeapon() {
    if (m_sChara) m_sChara->SetActiveOffWeapon();
}

void EquipmentModel::PlayChangeEffect() {
    if (m_sChangeAnimation) m_sChangeAnimation->ResetTweenForward();
}

void EquipmentModel::PlayAction() {
    static constexpr ESystemVoiceID kGreetings[] = {ESystemVoiceID::eGREETING, ESystemVoiceID::eNICE_MEET_YOU,
                                                    ESystemVoiceID::eGOODBY};
    // The 3 repeats the length of kGreetings; the two have to change together.
    if (m_sChara) m_sChara->PlayGreeting(kGreetings[Random::Range(0, 3)]);
}

void EquipmentModel::ExpandCollider(bool mode) {
    if (m_vRotateCollider) m_vRotateCollider->size = mode ? m_vExpandedColliderSize : m_vDefalutColliderSize;
}

void EquipmentModel::OnCollisionDown() {
    if (!m_sCamera) return;
    // Kept in world units, like the positions that Rotate compares with it.
    m_fPos = m_sCamera->ScreenToWorld(Vec3(Input::PointerPosition(), 0)).x;
    m_bKeyDown = true;
}

void EquipmentModel::OnUpdate() {
    if (!CheckPinchInOut()) Rotate();
    // Runs before the mark is updated, so the mark goes out in the same frame in which loading
    // ends.
    if (m_bLoading && m_sChara && m_sChara->IsLoaded()) m_bLoading = false;
    if (m_goLoadingMark) m_goLoadingMark->SetActive(m_bLoading);
}

bool EquipmentModel::CheckPinchInOut() {
    const auto touches = Input::Touches();
    bool handled = false;
    if (touches.size() >= 2) {
        const float distance = glm::distance(touches[0].position, touches[1].position);
        // When a finger has just landed there is no earlier distance to compare with. Taking the
        // current one makes the first change zero and prevents a jump. From 300 to 400 pixels, the
        // next frame then adds 100 / 1000 = 0.1 to the scale.
        if (touches[0].phase == TouchPhase::Began || touches[1].phase == TouchPhase::Began) m_fPrevDistance = distance;
        m_fScale = Math::Clamp(m_fScale + (distance - m_fPrevDistance) / kPinchPixels, cfMIN_SCALE, cfMAX_SCALE);
        m_fPrevDistance = distance;
        handled = true;
    } else {
        m_fPrevDistance = 0;
        if (const float wheel = Input::Wheel(); wheel != 0) {
            m_fScale = Math::Clamp(m_fScale + wheel * kWheelStep, cfMIN_SCALE, cfMAX_SCALE);
            handled = true;
        }
    }
    if (handled && m_sChara) {
        if (m_trScaleRoot) m_trScaleRoot->SetLocalScale({m_fScale, m_fScale, 1});
        m_sChara->UpdateScale(m_fScale);
    }
    // True also when no character exists, so a zoom gesture holds back the rotation in any case.
    return handled;
}

void EquipmentModel::Rotate() {
    const auto touches = Input::Touches();
    if (touches.empty() || touches[0].IsLifted()) {
        m_bKeyDown = false;
        return;
    }
    if (!m_bKeyDown || !m_sCamera) return;
    const float x = m_sCamera->ScreenToWorld(Vec3(Input::PointerPosition(), 0)).x;
    // Dragging to the right lowers the angle: from x = 0.2 to 0.5 it changes by (0.2 - 0.5) * 100
    // = -30 degrees.
    m_fAngle += (m_fPos - x) * kDegreesPerUnit;
    // Moves the reference along, so each frame adds only its own travel.
    m_fPos = x;
    if (m_trRoot) m_trRoot->SetLocalEuler({0, m_fAngle, 0});
}
