/*
 * Grows a vine step by step in a routine and makes its two ends climbable. OnExplode starts Grow,
 * which places segments along the local up axis, or downwards for a negative length, and hands
 * over to Finish when the length is passed. Finish stores the upper and lower end, from which
 * Game_Gimmick_GrowClimb tells whether the player goes up or down, so the length must be set
 * before OnExplode.
 */
#include "game/field/population/grow_manager.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_gimmick_use_bomb.h"

COMPONENT(GrowManager, Component, FIELDS(m_fGrowLength, m_fClimbDir, m_goTopObj, m_goPointObj))
COMPONENT(GrowLoop, Component, FIELDS(m_scrAnim))
COMPONENT(Game_Gimmick_GrowClimb, Game_Gimmick_Base)

namespace {

void SetColliders(const Handle<SceneObject>& root, bool enabled) {
    if (!root) return;
    for (const Handle<Collider>& collider : root->GetAllInChildren<Collider>(Inactive::Include))
        collider->SetEnabled(enabled);
}

}  // namespace

const char* GrowManager::GetLoopPath(int needBombLevel) {
    switch (static_cast<eBombLevel>(needBombLevel)) {
        case eBombLevel::Lv2: return "Game/Gimmick/Generate/Gimmick_GrowthBomb_02_Loop";
        case eBombLevel::Lv3: return "Game/Gimmick/Generate/Gimmick_GrowthBomb_03_Loop";
        default: return "Game/Gimmick/Generate/Gimmick_GrowthBomb_01_Loop";
    }
}

void GrowManager::SetData(float fLength, float fClimbDir) {
    m_fGrowLength = fLength;
    m_fClimbDir = fClimbDir;
}

void GrowManager::OnExplode() {
    m_growing = StartRoutine(Grow());
}

Routine GrowManager::Grow() {
    // The top piece is hidden and the seed's colliders are off while the vine grows; Finish brings
    // both back.
    if (m_goTopObj) m_goTopObj->SetActive(false);
    SetColliders(m_goPointObj, false);
    const Handle<Game_Gimmick_GrowObject> seed = m_goPointObj ? m_goPointObj->Get<Game_Gimmick_GrowObject>() : nullptr;
    // Without a seed the path is empty: no segments appear, but the waits and Finish still run.
    const std::string path = seed ? GetLoopPath(static_cast<int>(seed->m_eNeedBombLevel)) : "";
    const bool up = m_fGrowLength > 0;
    const Vec3 rotation = up ? Vec3(0) : Vec3(0, 0, 180);
    const Handle<SceneObject> segment = path.empty() ? nullptr : Resources::LoadTemplate(path);
    for (int index = 1;; ++index) {
        const float height = static_cast<float>(index) * (up ? sc_fSegment : -sc_fSegment);
        // A length of 1 puts segments at 0.5 and 1; index 3 gives 1.5, which is past it, so the
        // top piece goes there. A length of 0 counts as downwards and finishes at once at -0.5.
        if (up ? height > m_fGrowLength : height < m_fGrowLength) {
            Finish(index, up);
            break;
        }
        if (segment) {
            const Handle<SceneObject> made = Instantiate(segment, Object());
            made->SetLayerRecursively(Object()->Layer());
            made->SetLocalPosition(Math::kUp * height);
            made->SetEuler(rotation);
        }
        co_await WaitSeconds{sc_fGrowWait};
    }
    m_growing = nullptr;
}

void GrowManager::Finish(int index, bool up) {
    const float top = static_cast<float>(index) * (up ? sc_fSegment : -sc_fSegment);
    if (m_goTopObj) {
        m_goTopObj->SetLocalPosition(Math::kUp * top);
        m_goTopObj->SetActive(true);
    }
    if (m_goPointObj) {
        m_goPointObj->Add<Game_Gimmick_GrowClimb>()->SetInfo(this);
        SetColliders(m_goPointObj, true);
    }
    if (m_goTopObj) m_goTopObj->Add<Game_Gimmick_GrowClimb>()->SetInfo(this);
    // Read after the top piece has moved, since these are world positions of the finished vine.
    const Vec3 topAt = m_goTopObj ? m_goTopObj->Position() : Object()->Position() + Math::kUp * top;
    const Vec3 seedAt = m_goPointObj ? m_goPointObj->Position() : Object()->Position();
    // A vine that grows down has its seed at the upper end, so the two swap and GetDir needs no
    // case for it.
    m_v3UpwardPos = up ? topAt : seedAt;
    m_v3DownwardPos = up ? seedAt : topAt;
}

void Game_Gimmick_GrowClimb::OnHitPlayer(Handle<Game_Chara_MA_Player> player) {
    Game_Gimmick_Base::OnHitPlayer(player);
    m_scrPlayer = player;
}

GrowManager::eDir Game_Gimmick_GrowClimb::GetDir() const {
    if (!m_scrPlayer || !m_scrMng) return GrowManager::eDir::Climb;
    // A player exactly at the middle climbs. With ends at heights 0 and 1.5 the middle is 0.75:
    // from 0.7 it goes up, from 0.8 down.
    return m_scrPlayer->Object()->Position().y <= m_scrMng->GetCenterPos().y ? GrowManager::eDir::Climb
                                                                             : GrowManager::eDir::Fall;
}
