/*
 * Finds the props that block the view from the field camera to an avatar. Hiders draws lines from
 * the camera to several heights on each avatar and tests them with Crosses against the props'
 * bounding boxes, not their meshes.
 */
#include "game/field/map/field_prop_fader.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"

COMPONENT(FieldPropFader, SightFader)

namespace {

// Whether the line from `from` to `to` passes through the box.
bool Crosses(Vec3 from, Vec3 to, const Bounds& box) {
    // Keeps the stretch of the line, 0 to 1, that lies within the box on all axes so far. Between
    // x 4 and 6 on a way from 0 to 10 that is 0.4 to 0.6; if the height is only reached from 0.8
    // on, enter exceeds leave and the line misses.
    const Vec3 along = to - from;
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) return false;
            continue;
        }
        const float a = (box.min[axis] - from[axis]) / along[axis];
        const float b = (box.max[axis] - from[axis]) / along[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

std::vector<Handle<Renderer>> FieldPropFader::Hiders() const {
    std::vector<Handle<Renderer>> hiders;
    const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
    if (!rig || rig->m_cameraMain.empty() || !rig->m_cameraMain[0]) return hiders;
    const Vec3 eye = rig->m_cameraMain[0]->Object()->Position();
    const List<Handle<MeshRenderer>> props = Object()->GetAllInChildren<MeshRenderer>();
    for (const Handle<Game_Chara_MA_Player>& avatar : SceneObject::FindAll<Game_Chara_MA_Player>()) {
        const Vec3 feet = avatar->Object()->Position();
        for (const Handle<MeshRenderer>& prop : props) {
            // A prop may hide several avatars but is listed once.
            if (std::ranges::find(hiders, prop) != hiders.end()) continue;
            const Bounds box = prop->WorldBounds();
            if (box.isEmpty) continue;
            if (std::ranges::any_of(kSightHeights,
                                    [&](float height) { return Crosses(eye, feet + Vec3(0, height, 0), box); }))
                hiders.push_back(prop);
        }
    }
    return hiders;
}
