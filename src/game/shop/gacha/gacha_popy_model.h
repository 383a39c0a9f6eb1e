// GachaPopyModel: the guide creature of the gacha's presentation. Its clips change its face and make it cry out through
// their events; the face is one quarter of a sheet of four, moved on the renderer's face material in place, so whatever
// else draws with that material changes face too.
#pragma once

#include "engine/scene/component.h"

class ClipPlayer;
class Material;
class MeshRenderer;

class GachaPopyModel : public Component {
public:
    // Faces by id: 0 (and any other) the calm one, 1 surprised, 2 delighted, 3 starry-eyed.
    void SetEmotion(int id);
    void SetSE(int id);

    // The offset of the face sheet for an id.
    static Vec2 EmotionOffset(int id);

    Handle<ClipPlayer> m_sAnim;
    Handle<MeshRenderer> m_sRenderer;

protected:
    void OnWake() override;

private:
    Ref<Material> m_sFaceMaterial;
};
