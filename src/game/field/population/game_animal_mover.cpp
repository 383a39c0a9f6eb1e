/*
 * Adds a sliding walk to the fade: InitializeAnimal puts the model under an offset root, the two
 * Init methods choose length, delay and direction of the slide, and AnimalUpdate_Fade moves the
 * root as the fade advances. The creature's own object stays in place during the slide, so its
 * position remains the spot it belongs to. Item carriers build on this by ending their stay when
 * the player comes close, which also places and reveals the pickup.
 */
#include "game/field/population/game_animal_mover.h"

#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_type.h"
#include "game/field/player/navmesh_util.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"

COMPONENT(Game_Animal_BaseMover, Game_Animal_BaseFader, FIELDS(m_fadeMoveSpeedScale, m_fadeWaitSec_Max, m_moveIO_Flag))
COMPONENT(Game_Animal_ItemDrop, Game_Animal_BaseMover, FIELDS(m_dist_Hit))
COMPONENT(Game_Carriage_ItemDrop, Game_Animal_BaseMover)

namespace {

constexpr float kAgentSpeed = 5;
constexpr float kAgentAngularSpeed = 480;
constexpr float kAgentAcceleration = 16;

}  // namespace

void Game_Animal_BaseMover::InitializeAnimal() {
    Game_Animal_BaseFader::InitializeAnimal();
    // The object stands at scale 1 while its children are regrouped; the model scale goes on last
    // and so applies to the whole tree.
    Object()->SetLocalScale(Vec3(1));
    Handle<SceneObject> modelChild;
    for (const Handle<SceneObject>& child : Object()->Children()) {
        // Without an animator on any child, the last child counts as the model.
        modelChild = child;
        if (const Handle<Animator> animator = child->Get<Animator>()) {
            m_targetAnimator = animator;
            break;
        }
    }
    // Taken before the offset root is created, so that the root is not in the list of children
    // moved under it.
    const List<Handle<SceneObject>> moved = GetOffsetChildList();
    m_fadeOffsetRoot = SceneObject::Create(kOffsetRoot, Object());
    m_fadeOffsetRoot->SetLayer(Object()->Layer());
    for (const Handle<SceneObject>& child : moved)
        if (child) child->SetParent(m_fadeOffsetRoot, Keep::World);
    if (modelChild) SetShadowParent(modelChild);
    for (const Handle<Collider>& collider : Object()->GetAll<Collider>())
        if (!collider->isTrigger) {
            m_physicsCollision = collider;
            break;
        }
    m_physicsRigidbody = Object()->Get<RigidBody>();
    Object()->SetLocalScale(Vec3(m_mdoelScale));
}

List<Handle<SceneObject>> Game_Animal_BaseMover::GetOffsetChildList() {
    return Object()->Children();
}

void Game_Animal_BaseMover::MoveOK_Init() {
    m_appearSec_Now = 0;
    if (!m_moveIO_Flag) {
        m_fadeOffsetDir.z = 0;
        return;
    }
    m_appearSec_Max = 3 + Random::Value();
    m_fadeWaitSec_Now = Random::Value() * m_fadeWaitSec_Max;
    m_fadeOffsetDir.z = -m_fadeMoveSpeedScale;
    // Puts the model at its starting point before the delay runs: at percent 0 the offset is the
    // full -3 by default, at 0.5 it is -1.5, at 1 it is zero.
    AnimalUpdate_Fade(true, 0);
}

void Game_Animal_BaseMover::MoveNG_Init() {
    m_appearSec_Now = m_appearSec_Max;
    // The slide out is added to this position, so a model that is not at its spot leaves from
    // where it is instead of jumping.
    if (m_fadeOffsetRoot) m_fadeOutPos = m_fadeOffsetRoot->LocalPosition();
    if (!m_moveIO_Flag) {
        m_fadeOffsetDir.z = 0;
        return;
    }
    m_appearSec_Max = 1 + Random::Value();
    m_appearSec_Now = m_appearSec_Max;
    m_fadeWaitSec_Now = Random::Value() * m_fadeWaitSec_Max;
    m_fadeOffsetDir.z = m_fadeMoveSpeedScale;
    AnimalUpdate_Fade(false, 1);
}

// The frame that ends the delay fires the trigger and still returns false, so the fade begins one
// frame later. With no delay at all the trigger is not sent.
bool Game_Animal_BaseMover::WaitFade() {
    if (m_fadeWaitSec_Now <= 0) return true;
    m_fadeWaitSec_Now -= GetDeltaTime();
    if (m_fadeWaitSec_Now <= 0 && m_targetAnimator) m_targetAnimator->SetTrigger(kAppear);
    return false;
}

bool Game_Animal_BaseMover::MoveOK_Fade() {
    return WaitFade() && Game_Animal_BaseFader::MoveOK_Fade();
}

bool Game_Animal_BaseMover::MoveNG_Fade() {
    return WaitFade() && Game_Animal_BaseFader::MoveNG_Fade();
}

void Game_Animal_BaseMover::AnimalUpdate_Fade(bool forward, float percentNow) {
    // Doubling the percentage finishes the colour fade in the first half of an arrival and holds
    // it back until the second half of a departure: 0.25 gives 0.5, and anything from 0.5 up gives
    // 1.
    Game_Animal_BaseFader::AnimalUpdate_Fade(forward, Math::Clamp01(percentNow * 2));
    if (m_fadeOffsetRoot) {
        Vec3 offset = m_fadeOffsetDir * GetFadePercent(forward, percentNow);
        if (!forward) offset += m_fadeOutPos;
        m_fadeOffsetRoot->SetLocalPosition(offset);
    }
    if (Object()->IsActiveInHierarchy()) SetSpeedZ(1);
}

void Game_Animal_BaseMover::SetSpeedZ(float value) {
    if (m_targetAnimator && Object()->IsActiveInHierarchy()) m_targetAnimator->SetFloat(kSpeedZ, value);
}

void Game_Animal_BaseMover::SetAnimalDrawSub(bool enableDrawNow) {
    Game_Animal_BaseFader::SetAnimalDrawSub(enableDrawNow);
    // Gravity follows visibility, so it does not pull on a hidden creature.
    if (m_physicsRigidbody) m_physicsRigidbody->useGravity = enableDrawNow;
}

// If no settings name contains the humanoid type's name, the agent keeps the type it had.
void Game_Animal_BaseMover::SetAgent() {
    m_agent = Object()->GetOrAdd<NavMeshAgent>();
    const std::string_view humanoid = NavmeshUtil::GetAgentTypeName(NavmeshUtil::EAgentType::Humanoid);
    for (int index = 0; index < NavMesh::SettingsCount(); ++index) {
        const NavMeshBuildSettings settings = NavMesh::SettingsByIndex(index);
        if (settings.name.find(humanoid) != std::string::npos) {
            m_agent->agentTypeID = settings.agentTypeID;
            break;
        }
    }
    m_agent->speed = kAgentSpeed;
    m_agent->angularSpeed = kAgentAngularSpeed;
    m_agent->acceleration = kAgentAcceleration;
}

void Game_Animal_BaseMover::SetEnableAgent(bool enable) {
    if (m_agent) m_agent->SetEnabled(enable);
}

// --- Item carriers ---------------------------------------------------------------------------------------------

void Game_Animal_ItemDrop::InitializeAnimal() {
    Game_Animal_BaseMover::InitializeAnimal();
    m_fadeWaitSec_Max = 0;
}

// This check has side effects: a touch is remembered and the pickup is moved here, while it is
// still hidden. MoveNG_Init then reveals it, before the model has slid away.
bool Game_Animal_ItemDrop::IsMoveOKtoNG() {
    const Vec3 offset = GetDistance_Player();
    if (glm::length(offset) < m_dist_Hit) {
        m_isTouched = true;
        if (m_itemBase) m_itemBase->Object()->SetPosition(Object()->Position());
        return true;
    }
    return !IsMoveTimeOK();
}

void Game_Animal_ItemDrop::MoveNG_Init() {
    Game_Animal_BaseMover::MoveNG_Init();
    if (IsTouched()) m_itemBase->SetActive(true);
}

void Game_Animal_ItemDrop::MoveNG_Wait() {
    // Only a carrier that was touched and has a pickup is destroyed once gone; the others stay.
    if (IsTouched()) Destroy(Object());
}

void Game_Animal_ItemDrop::SetAgent() {
    Game_Animal_BaseMover::SetAgent();
    m_agent->obstacleAvoidanceType = ObstacleAvoidance::None;
}

// The carrier takes over the time and weather windows of its pickup's spot. Without a spot it
// keeps the windows it had.
void Game_Animal_ItemDrop::SetItemBase(Handle<Game_Item_PickUp_Base> item) {
    m_itemBase = item;
    if (!item) return;
    if (const Ref<PickupSpot> spot = Game_Spawner_Manager::GetPickupSpot_No(item->GetItemSpotNo())) {
        m_moveTimeArray = spot->GetTimeArray();
        m_moveWeatherArray = spot->GetWeatherArray();
    }
}
