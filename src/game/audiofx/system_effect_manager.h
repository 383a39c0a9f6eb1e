// Makes visual effects. The caller gets a holder at once; a copy of the effect's template appears in it as soon as
// its bundle is loaded.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/audiofx/effect_define.h"

class System_EffectManager : public Component {
public:
    static constexpr float sc_fEffectScale = 1;
    static constexpr float sc_fParticle_Scale = 1;
    static constexpr const char* sc_filePath_Particle = "Effect/Particle/";
    static constexpr const char* sc_filePath_Skill = "Effect/Skill/";
    static constexpr int sc_iParticle_Layer_Normal = 0;
    static constexpr int sc_iParticle_Layer_3DLight = 13;
    static constexpr int sc_iParticle_Layer_3DObject = 0;
    static constexpr int sc_iParticle_Layer_2DObject = 5;
    static constexpr int sc_iParticle_Layer_System = 30;

    static Handle<System_EffectManager> GetInst() { return g_scrInst; }
    // Empty for a kind outside the table.
    static std::string GetParticleAssetPath(eEffectKind eKind);

    // `vecPos` is relative to the parent, if there is one. A kind outside the table gives nothing.
    Handle<SceneObject> MakeEffect(eEffectKind eKind, Vec3 vecPos, int iLayerID = 0);
    Handle<SceneObject> MakeEffect(Handle<SceneObject> trParent, eEffectKind eKind, Vec3 vecPos, int iLayerID = 0);
    Handle<SceneObject> MakeEffect(Handle<SceneObject> trParent, const std::string& path, Vec3 vecPos,
                                   int iLayerID = 0);
    Handle<SceneObject> MakeSkillEffect(Handle<SceneObject> trParent, const std::string& name, Vec3 vecPos,
                                        int iLayerID = 0);
    // From a template that is at hand: gives the copy itself, without a holder.
    Handle<SceneObject> MakeSkillEffect(Handle<SceneObject> trParent, Handle<SceneObject> model, Vec3 vecPos,
                                        int iLayerID = 0);

private:
    void OnWake() override;

    Handle<SceneObject> MakeEffect_Sub(Handle<SceneObject> trParent, const std::string& path, Vec3 vecPos,
                                       int iLayerID);
    static Handle<SceneObject> MakeEffect_Origin(const std::string& path, int iLayerID);
    Routine LoadAsset(Handle<SceneObject> root, std::string path, int iLayerID);
    static void InstantiatePrefab(Handle<SceneObject> root, const std::string& path, int iLayerID);

    static inline Handle<System_EffectManager> g_scrInst;
    Handle<SceneObject> m_trMakeObjectRoot;
};
