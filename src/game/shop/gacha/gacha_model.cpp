#include "game/shop/gacha/gacha_model.h"

#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/util/util.h"

COMPONENT(GachaModel, Game_Chara_Direction, FIELDS(m_aAnimClip))

namespace {

using Kind = Game_Chara_Base::eModelKind;

// What the two showcase shaders draw: a silhouette is the part's own shape in one deep shade, the plain texture
// shader the part as it is.
const Color kSilhouetteColor = Color::FromRgb(0x2a1d14);

void ApplyShader(Material& material, const char* shader) {
    material.shader = shader;
    if (shader != std::string_view(GachaModel::kSilhouetteShader)) {
        material.color = Color::White();
        return;
    }
    // What the part leaves clear stays clear, such as the quad that a face is drawn on, and the face goes with the
    // rest of the look: a silhouette has no eyes.
    material.color = {kSilhouetteColor.r, kSilhouetteColor.g, kSilhouetteColor.b, material.color.a};
    material.SetTexture(Material::kEyeTexture, nullptr);
    material.SetTexture(Material::kMouthTexture, nullptr);
}

List<Handle<Renderer>> RenderersOf(Handle<SceneObject> part) {
    return part ? part->GetAllInChildren<Renderer>(Inactive::Include) : List<Handle<Renderer>>::Empty();
}

}  // namespace

Handle<GachaModel> GachaModel::Create(Handle<SceneObject> root) {
    const Handle<GachaModel> model =
        Util::InstantiateInChildren<GachaModel>(Resources::LoadTemplate(kTemplate), root, true, false, true);
    if (!model) return nullptr;
    model->Object()->SetLocalPosition(Vec3(0));
    model->Object()->SetLocalRotation(Math::kNoRotation);
    model->Object()->SetActive(true);
    return model;
}

void GachaModel::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Legacy(data, bodyObj);
    if (m_aAnimClip) m_targetLegacyAnim->AddClip(m_aAnimClip, kWait);
}

void GachaModel::InitAnim() {
    PlayWait();
}

void GachaModel::PlayWait() {
    if (!m_targetLegacyAnim) return;
    if (const Ref<ClipState> wait = m_targetLegacyAnim->State(kWait)) {
        m_targetLegacyAnim->clip = wait->clip;
        wait->wrap = ClipWrap::Loop;
        m_defaultClipName = kWait;
        m_targetLegacyAnim->Play(kWait);
    }
    BlendMacho();
}

void GachaModel::SetSilhouette(Handle<SceneObject> part) {
    for (const Handle<Renderer>& renderer : RenderersOf(part))
        for (const Ref<Material>& material : renderer->OwnMaterials()) ApplyShader(*material, kSilhouetteShader);
}

void GachaModel::SetSkinSilhouette(Handle<SceneObject> part) {
    for (const Handle<Renderer>& renderer : RenderersOf(part))
        for (const Ref<Material>& material : renderer->OwnMaterials()) {
            if (!material->texture) continue;
            const bool skin = material->texture->name.find("face") != std::string::npos;
            ApplyShader(*material, skin ? kSilhouetteShader : kTextureShader);
        }
}

void GachaModel::SetSilhouette(const List<int>& ignore) {
    // Taken apart first, so that a part's materials are not reached through the part that it hangs on.
    for (const Handle<SceneObject>& part : m_agoPart)
        if (part) part->SetParent(Object());
    for (int k = 0; k < kPartCount; ++k) {
        const Handle<SceneObject> part = m_agoPart[k];
        if (!part) continue;
        if (ignore.At(k) == 0)
            SetSilhouette(part);
        else if (static_cast<Kind>(k) == Kind::eBODY)
            SetSkinSilhouette(part);
    }
    for (int k = 0; k < kPartCount; ++k) {
        const Handle<SceneObject> part = m_agoPart[k];
        if (!part) continue;
        Handle<SceneObject> node;
        switch (static_cast<Kind>(k)) {
            case Kind::eBODY: node = m_charaModelRoot; break;
            case Kind::eWEAPON: node = m_weaponNode; break;
            case Kind::eSHIELD: node = m_shieldNode; break;
            case Kind::eRUCK:
            case Kind::eACC_BACK: node = m_backNode; break;
            default: node = m_faceNode; break;
        }
        part->SetParent(node ? node : m_charaModelRoot);
        part->SetLocalPosition(Vec3(0));
        part->SetLocalScale(Vec3(1));
        part->SetLocalRotation(Math::kNoRotation);
    }
}
