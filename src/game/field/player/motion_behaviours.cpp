/*
 * Drives props and effects from the animation states. The timed behaviours clear a flag on entry,
 * compare the state's time with their thresholds on each update, and act once per crossing; the
 * others act on entry. Props that a behaviour creates itself stay in its handle and are dropped on
 * exit, while tools, alchemy parts and the map go through the Game_Chara_Base found above the
 * animator.
 */
#include "game/field/player/motion_behaviours.h"

#include "engine/animation/animator.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/audiofx/effect_define.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_base.h"

STATE_BEHAVIOUR(PickUpMotion)
STATE_BEHAVIOUR(JoyMotion)
STATE_BEHAVIOUR(IdleMotion)
STATE_BEHAVIOUR(RowMotion)
STATE_BEHAVIOUR(FishingWaitMotion)
STATE_BEHAVIOUR(AlchemyMotion)
STATE_BEHAVIOUR(MapOpenMotion)
COMPONENT(CommonAnimationEvent, Component, METHODS(PlaySE))
COMPONENT(AnimEventCtrl, Component, METHODS(EventCallback))

namespace {

constexpr int kEffectLayer = 13;
constexpr int kFairyLook = 2;
constexpr const char* kFishingRod = "Game/PickUpTool/pick_up_tool03_001";

// Inactive objects are searched too, so a character that is switched off is still found. The
// result can be null.
Handle<Game_Chara_Base> CharaOf(const Animator& animator) {
    return animator.Object()->GetInParents<Game_Chara_Base>(Inactive::Include);
}

// The first node at or below `root`, inactive ones included, whose name contains `name`.
Handle<SceneObject> NodeContaining(Handle<SceneObject> root, std::string_view name) {
    // The match is a case-sensitive substring. The search goes depth first, so a parent wins over
    // its children and one child's whole subtree comes before the next child.
    if (root->Name().find(name) != std::string::npos) return root;
    for (const Handle<SceneObject>& child : root->Children())
        if (const Handle<SceneObject> found = NodeContaining(child, name)) return found;
    return nullptr;
}

// Accepts an empty handle and leaves it empty, so an exit before anything was made does nothing.
void Drop(Handle<SceneObject>& object) {
    if (object) Destroy(object);
    object = nullptr;
}

}  // namespace

// ---- Gathering

void PickUpMotion::OnStateEnter(Animator&, const AnimatorStateInfo&) {
    // Starting from false makes the first update inside the window count as a crossing, which
    // brings the tool out.
    m_bTool = false;
}

void PickUpMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    const float t = state.Time();
    const bool inside = startTime <= t && t <= endTime;
    // Acts only when the window is entered or left. With a window from 0.2 to 0.8, an update at
    // 0.1 does nothing, one at 0.25 shows the tool and one at 0.9 removes it.
    if (inside == m_bTool) return;
    // Stored before the character is looked up, so a missing character is not tried again until
    // the next crossing.
    m_bTool = inside;
    const Handle<Game_Chara_Base> chara = CharaOf(animator);
    if (!chara) return;
    const int look = animator.GetInteger("PickUpLook");
    if (!m_bTool) {
        chara->SetPickUpTool(ePickUpToolKind::None, look);
        return;
    }
    chara->SetPickUpTool(static_cast<ePickUpToolKind>(animator.GetInteger("PickUpKind")), look);
    if (look != kFairyLook) return;
    // No handle to the sparkle is kept. Its timer gets the window's length instead, for example
    // 0.6 for a window from 0.2 to 0.8.
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        if (const Handle<SceneObject> sparkle =
                effects->MakeEffect(chara->Object(), eEffectKind::Pick001, Vec3(0), kEffectLayer))
            sparkle->GetOrAdd<FX_Timer>()->SetTimer(endTime - startTime);
}

// ---- Cheering

void JoyMotion::OnStateEnter(Animator&, const AnimatorStateInfo&) {
    m_bEffect = false;
}

void JoyMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    if (m_bEffect || state.Time() < m_fEffectTime) return;
    // Set before the search, so a model without the hand node is searched once per entry and not
    // on every update. Such a model gets no sound either.
    m_bEffect = true;
    const Handle<SceneObject> hand = NodeContaining(animator.Object(), "B_R_Hand");
    if (!hand) return;
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        m_goEffect = effects->MakeEffect(hand, eEffectKind::GetRareItem, Vec3(0), kEffectLayer);
    // Played even when there is no effect manager.
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::menu_032);
}

void JoyMotion::OnStateExit(Animator&, const AnimatorStateInfo&) {
    Drop(m_goEffect);
}

// ---- Standing

void IdleMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    if (const Handle<Game_Chara_Base> chara = CharaOf(animator)) chara->DestroyMotionParts();
}

// ---- Rowing

void RowMotion::OnStateEnter(Animator&, const AnimatorStateInfo&) {
    m_bMade = false;
}

void RowMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    // The comparison is strict: at exactly m_fMakeTime nothing is made yet, whereas the cheer
    // already acts at its own time.
    if (m_bMade || state.Time() <= m_fMakeTime) return;
    m_bMade = true;
    const Handle<SceneObject> hand = NodeContaining(animator.Object(), "D_R_hand");
    if (!hand || !m_goOarPrefab) return;
    m_goMakeObj = Instantiate(m_goOarPrefab, hand);
    // The local transform is reset so that the oar sits exactly on the hand node, whatever
    // placement the prefab carries. The hand's layer is then given to the whole oar.
    m_goMakeObj->SetLocalPosition(Vec3(0));
    m_goMakeObj->SetLocalRotation(Math::kNoRotation);
    m_goMakeObj->SetLocalScale(Vec3(1));
    m_goMakeObj->SetLayerRecursively(hand->Layer());
}

void RowMotion::OnStateExit(Animator&, const AnimatorStateInfo&) {
    Drop(m_goMakeObj);
}

// ---- Fishing

void FishingWaitMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    // If the state is entered again without an exit in between, the former rod would otherwise be
    // left behind when the handle is overwritten.
    Drop(m_goRod);
    if (const Handle<SceneObject> node = Util::FindOfName(animator.Object(), "D_weapon"))
        m_goRod = Util::InstantiateInChildren(Resources::LoadTemplate(kFishingRod), node);
}

void FishingWaitMotion::OnStateExit(Animator&, const AnimatorStateInfo&) {
    Drop(m_goRod);
}

// ---- Alchemy and the map

void AlchemyMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    // Kept for the exit, so that the parts are removed from the same character that received them.
    m_charaBase = CharaOf(animator);
    if (!m_charaBase) return;
    // Clearing must come before Attach, or it would remove the new parts as well.
    m_charaBase->DestroyMotionParts();
    Attach(*m_charaBase);
}

// The one step in which the two poses differ: MapOpenMotion overrides it and shares the entry and
// exit.
void AlchemyMotion::Attach(Game_Chara_Base& chara) {
    chara.OnAlchemyParts();
}

void AlchemyMotion::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    // Covers an entry that found no character, or a character that has gone since.
    if (!m_charaBase) m_charaBase = CharaOf(animator);
    if (m_charaBase) m_charaBase->DestroyMotionParts();
    m_charaBase = nullptr;
}

void MapOpenMotion::Attach(Game_Chara_Base& chara) {
    chara.OnMapParts();
}

// ---- Clip events

void CommonAnimationEvent::PlaySE(int id) {
    const auto sound = static_cast<eSoundID>(id);
    // A listener set through Init takes the sound over entirely; the sound manager is used only
    // when there is none.
    if (m_sNotify) {
        m_sNotify(sound);
        return;
    }
    if (const Handle<Sound_Manager> manager = Sound_Manager::GetInst()) manager->PlaySound(sound);
}

void AnimEventCtrl::EventCallback() {
    if (m_callback) m_callback();
}
