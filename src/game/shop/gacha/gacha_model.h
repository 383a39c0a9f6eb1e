// GachaModel: a character standing on a screen rather than in the field: the shop's mannequin, the draw's new
// character and the expedition result's party. It idles on a clip of its own, and in silhouette mode draws every part
// but the featured ones dark, so that only what is on offer is seen in full.
#pragma once

#include "game/field/player/game_chara_direction.h"

struct Clip;

class GachaModel : public Game_Chara_Direction {
public:
    static constexpr const char* kTemplate = "Game/Chara/Chara_UI_Gacha";
    static constexpr const char* kWait = "wait";
    static constexpr const char* kSilhouetteShader = "Vellix/Fresnel/Default/Silhouette";
    static constexpr const char* kTextureShader = "Vellix/Fresnel/Default/Texture";

    // A model under `root`, at its origin and unturned, in `root`'s render layer.
    static Handle<GachaModel> Create(Handle<SceneObject> root);

    void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) override;
    void InitAnim() override;
    // Back to the idle clip.
    void PlayWait();

    // `ignore` has an entry for each part kind; a part whose entry is not 0 is featured and drawn in full.
    void SetSilhouette(const List<int>& ignore);
    void SetSilhouette(Handle<SceneObject> part);
    // The body's skin stays dark and its clothes are drawn plainly.
    void SetSkinSilhouette(Handle<SceneObject> part);

    Ref<Clip> m_aAnimClip;
};
