/*
 * Casts rays from the field's main camera to several heights on the avatar and collects the
 * renderers they cross among the floor's own rooms. The list is built anew at each call and is
 * empty while the avatar or the camera is missing.
 */
#include "game/field/dungeon/dungeon_wall_fader.h"

#include <algorithm>

#include "engine/dungeon/dungeon_generator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"

COMPONENT(DungeonWallFader, SightFader)

namespace {

// The root itself counts as below, and a null object gives false.
bool IsBelow(Handle<SceneObject> object, const Handle<SceneObject>& root) {
    for (; object; object = object->Parent())
        if (object == root) return true;
    return false;
}

}  // namespace

std::vector<Handle<Renderer>> DungeonWallFader::Hiders() const {
    std::vector<Handle<Renderer>> hiders;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
    if (!player || !rig || rig->m_cameraMain.empty() || !rig->m_cameraMain[0]) return hiders;
    // The rooms stand below the generator, or below the root it was given.
    const Handle<DungeonGenerator> generator = Get<DungeonGenerator>();
    const Handle<SceneObject> floor = generator && generator->root ? generator->root : Object();
    const Vec3 eye = rig->m_cameraMain[0]->Object()->Position();
    const Vec3 feet = player->Object()->Position();
    for (const float height : kSightHeights) {
        const Vec3 target = feet + Vec3(0, height, 0);
        const float distance = glm::length(target - eye);
        // With the eye on the target there is no direction, and the division below would be by
        // zero.
        if (distance <= 0) continue;
        const Ray sight{eye, (target - eye) / distance};
        for (const RaycastHit& hit : Physics::RaycastAll(sight, distance, kAllLayers, QueryTriggers::Ignore)) {
            // The rays run through everything up to the avatar, so hits outside the floor's tree
            // are dropped here.
            if (!hit.collider || !IsBelow(hit.collider->Object(), floor)) continue;
            const Handle<Renderer> renderer = hit.collider->Object()->Get<Renderer>();
            // Rays at different heights can cross the same wall; it is listed once.
            if (renderer && std::ranges::find(hiders, renderer) == hiders.end()) hiders.push_back(renderer);
        }
    }
    return hiders;
}
