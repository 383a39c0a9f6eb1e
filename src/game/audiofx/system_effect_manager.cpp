/*
 * Creates effects in two stages: callers get an empty holder at once, and the prefab is put inside
 * it when its bundle has loaded. The overloads that work from a kind, path or name end in
 * MakeEffect_Sub, which places the holder and starts LoadAsset. The holder carries position,
 * facing and scale, and the bundle is registered to it. Callers may destroy the holder early, and
 * LoadAsset then stops without creating anything.
 */
#include "game/audiofx/system_effect_manager.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_bundle_observer.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/core/util/util.h"

COMPONENT(System_EffectManager, Component)

namespace {

// Effects are authored facing the viewer.
void PlaceEffect(Handle<SceneObject> effect, Vec3 position) {
    effect->SetLocalPosition(position);
    effect->SetLocalEuler({0, 180, 0});
    effect->SetLocalScale(Vec3(System_EffectManager::sc_fEffectScale * System_EffectManager::sc_fParticle_Scale));
}

}  // namespace

void System_EffectManager::OnWake() {
    g_scrInst = this;
    m_trMakeObjectRoot = SceneObject::Create("ParticleRoot", Object());
    // Positions are local to the parent, so a root at the world origin keeps the manager's own
    // place from shifting effects made without a parent.
    m_trMakeObjectRoot->SetPosition(Vec3(0));
}

std::string System_EffectManager::GetParticleAssetPath(eEffectKind eKind) {
    // Both ends of the enum are only markers. Refusing them keeps the table index below in range,
    // and the empty path makes MakeEffect return nothing.
    if (eKind <= eEffectKind::None || eKind >= eEffectKind::EnumMax) return {};
    return fmt::format("{}{}", sc_filePath_Particle, EffectDefine::sraEFFECT_FILE[static_cast<int>(eKind)]);
}

Handle<SceneObject> System_EffectManager::MakeEffect(eEffectKind eKind, Vec3 vecPos, int iLayerID) {
    return MakeEffect(m_trMakeObjectRoot, eKind, vecPos, iLayerID);
}

Handle<SceneObject> System_EffectManager::MakeEffect(Handle<SceneObject> trParent, eEffectKind eKind, Vec3 vecPos,
                                                     int iLayerID) {
    const std::string path = GetParticleAssetPath(eKind);
    return path.empty() ? nullptr : MakeEffect_Sub(trParent, path, vecPos, iLayerID);
}

Handle<SceneObject> System_EffectManager::MakeEffect(Handle<SceneObject> trParent, const std::string& path, Vec3 vecPos,
                                                     int iLayerID) {
    return MakeEffect_Sub(trParent, path, vecPos, iLayerID);
}

Handle<SceneObject> System_EffectManager::MakeSkillEffect(Handle<SceneObject> trParent, const std::string& name,
                                                          Vec3 vecPos, int iLayerID) {
    Log::Info("SkillFX : FX_Skill{}", name);
    return MakeEffect_Sub(trParent, fmt::format("{}FX_Skill{}", sc_filePath_Skill, name), vecPos, iLayerID);
}

Handle<SceneObject> System_EffectManager::MakeSkillEffect(Handle<SceneObject> trParent, Handle<SceneObject> model,
                                                          Vec3 vecPos, int iLayerID) {
    // The model is already in memory, so there is no holder and no routine: the result is the
    // effect itself, complete on return.
    const Handle<SceneObject> effect = Util::InstantiateInChildren(model, trParent);
    PlaceEffect(effect, vecPos);
    effect->SetLayerRecursively(iLayerID);
    return effect;
}

Handle<SceneObject> System_EffectManager::MakeEffect_Sub(Handle<SceneObject> trParent, const std::string& path,
                                                         Vec3 vecPos, int iLayerID) {
    const Handle<SceneObject> holder = MakeEffect_Origin(path, iLayerID);
    // The parent comes first, because PlaceEffect writes local values that count relative to it.
    holder->SetParent(trParent);
    // Before it is filled, since some behaviours note where they stand as they wake.
    PlaceEffect(holder, vecPos);
    StartRoutine(LoadAsset(holder, path, iLayerID));
    return holder;
}

// The holder is named for its path: scenario scripts find their effects by it.
Handle<SceneObject> System_EffectManager::MakeEffect_Origin(const std::string& path, int iLayerID) {
    const Handle<SceneObject> holder = SceneObject::Create(path);
    // Covers only the holder, which has no children yet. InstantiatePrefab sets the layer on the
    // loaded tree.
    holder->SetLayer(iLayerID);
    return holder;
}

Routine System_EffectManager::LoadAsset(Handle<SceneObject> root, std::string path, int iLayerID) {
    if (!AssetBundleManager::IsLoad(path)) AssetBundleManager::Load(path);
    // The holder is tested again after each wait, since it may be destroyed while the bundle
    // loads. The continue still passes through the co_await in the loop header, so it waits a
    // frame.
    for (; root && !root->IsBeingDestroyed(); co_await NextFrame{}) {
        if (!AssetBundleManager::IsLoad(path)) continue;
        InstantiatePrefab(root, path, iLayerID);
        break;
    }
}

void System_EffectManager::InstantiatePrefab(Handle<SceneObject> root, const std::string& path, int iLayerID) {
    const BundleObject first = AssetBundleManager::Get(path).At(0);
    // Registered before the clone is made, so the bundle belongs to the holder even if that fails.
    // The holder then stays in the scene, empty.
    AssetBundleObserver::Regist(root, path);
    const Handle<SceneObject> effect = Instantiate(first.AsTemplate(), root);
    if (!effect) {
        Log::Warning("エフェクトが生成できなかった {}", path);
        return;
    }
    effect->SetLocalPosition(Vec3(0));
    effect->SetLayerRecursively(iLayerID);
    // The timer is pointed at the holder, the object that callers were given, instead of the clone
    // inside it. Only a timer on the prefab's top object is found.
    if (const Handle<FX_Timer> timer = effect->Get<FX_Timer>()) timer->goRoot = root;
}
