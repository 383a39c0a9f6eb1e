/*
 * Carries one bomb through an animation state in three steps held in m_step: 0 waits for the make
 * time, 1 has the bomb in the hand, 2 has let it go. Entering the state starts again from 0 and,
 * like teardown, destroys the bomb the handle still names. Kind, scale and target are read from
 * the animator's parameters at the step that uses them, so they must be set by then.
 */
#include "game/field/player/throw_motion.h"

#include "engine/animation/animator.h"
#include "engine/scene/resources.h"
#include "game/field/population/game_gimmick_bomb.h"

STATE_BEHAVIOUR(ThrowMotion)

void ThrowMotion::DropBomb() {
    if (m_throwObject) Destroy(m_throwObject);
    m_throwObject = nullptr;
}

const std::string& ThrowMotion::PrefabOf(int bombKind) const {
    const std::string* chosen = &makePrefab;
    switch (static_cast<eBombKind>(bombKind)) {
        case eBombKind::Freeze: chosen = &freezePrefab; break;
        case eBombKind::Grow: chosen = &growPrefab; break;
        case eBombKind::Wind: chosen = &windPrefab; break;
        default: break;
    }
    return chosen->empty() ? makePrefab : *chosen;
}

void ThrowMotion::OnStateEnter(Animator&, const AnimatorStateInfo&) {
    m_step = 0;
    DropBomb();
}

void ThrowMotion::OnTeardown(Animator&) {
    DropBomb();
}

void ThrowMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    const float t = state.Time();
    const float scale = animator.GetFloat("BombScale");
    if (m_step == 0) {
        if (t < createTime) return;
        const Handle<SceneObject> hand = animator.Object()->FindDescendant("D_R_hand");
        // Without the hand the step stays 0 and the next update looks again.
        if (!hand) return;
        m_throwObject = Resources::Instantiate(PrefabOf(animator.GetInteger("BombKind")), hand);
        if (m_throwObject) {
            m_throwObject->SetLocalPosition(kInHand);
            m_throwObject->SetLocalRotation(Quat(1, 0, 0, 0));
            m_throwObject->SetLocalScale(Vec3(scale));
        }
        // Moves on even if no bomb could be made. The return puts the release an update later at
        // the earliest, even when createTime equals throwTime.
        m_step = 1;
        return;
    }
    if (m_step != 1 || t < throwTime) return;
    m_step = 2;
    if (!m_throwObject) return;
    const Handle<Game_Gimmick_BombBase> bomb = m_throwObject->Get<Game_Gimmick_BombBase>();
    if (!bomb) return;
    const Vec3 target{animator.GetFloat("TargetX"), animator.GetFloat("TargetY"), animator.GetFloat("TargetZ")};
    // Asks the bomb itself, since "BombKind" may name a kind that fell back to makePrefab.
    switch (bomb->GetBombKind()) {
        case eBombKind::Freeze:
        case eBombKind::Wind:
            if (const Handle<Game_Gimmick_ThrownBombBase> thrown = bomb.As<Game_Gimmick_ThrownBombBase>())
                thrown->SetFire(target, scale);
            break;
        case eBombKind::Normal:
        case eBombKind::Grow:
            if (const Handle<Game_Gimmick_ThrowBomb> put = bomb.As<Game_Gimmick_ThrowBomb>())
                put->SetFire(m_throwObject->Position() + animator.Object()->LocalRotation() * kPutAhead);
            break;
        default: break;
    }
}
