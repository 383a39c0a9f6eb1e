/*
 * Gives the battle HUD's pieces their shared lookups: the local player's battle and own record,
 * player colours and names, and objects or labels inside a template. The lookups pass null along,
 * so a chain such as battle, then participant, can run outside a battle and simply end in null.
 * World points reach the HUD through a snapshot of two cameras, the battle's and the interface's,
 * and the projection answers with a neutral value when either is absent.
 */
#include "game/battle/presentation/hud/battle_hud.h"

#include "engine/base/unicode.h"
#include "engine/render/overlay.h"
#include "engine/rooms/room_client.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_layout.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/util/game_define.h"
#include "game/core/util/ui_define.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

namespace BattleHud {

Ref<MultiPlay_BattleData> CurrentBattle() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    return own ? PhotonView_MultiPlay::GetBattleDataFromChara(own) : nullptr;
}

Ref<MultiPlay_BattleCharaData> OwnParticipant(const Ref<MultiPlay_BattleData>& battle) {
    return battle ? battle->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID()) : nullptr;
}

int OwnID() {
    return PhotonView_MultiPlay::PlayerID();
}

// The index comes from a room property keyed by the player's ID. A missing property, a value that
// is no integer, or an index outside the palette (-1, or the palette's size) gives entry 0.
Color MarkColor(const Ref<MultiPlay_CharaData>& player) {
    if (!player) return UIDefine::asPLAYERMARK_COLOR[0];
    int index = 0;
    if (const Value* value = RoomClient::RoomProperties().Find(GameDefine::GetRoomIndexHashKey(player->ID())))
        index = value->ToInt().value_or(0);
    if (index < 0 || index >= static_cast<int>(UIDefine::asPLAYERMARK_COLOR.size())) index = 0;
    return UIDefine::asPLAYERMARK_COLOR[index];
}

// Markup is stripped before the cut, so colour codes do not use up the twelve letters and no code
// is cut in half.
std::string PlayerName(std::string_view name) {
    return Unicode::Substring(StripMarkup(name), 0, kPlayerNameLetters);
}

Color ColorAt(const List<Color>& colors, int index) {
    return index >= 0 && index < colors.Count() ? colors[index] : Color::White();
}

Handle<SceneObject> Find(Handle<SceneObject> root, std::string_view name) {
    if (!root) return nullptr;
    if (root->Name() == name) return root;
    return root->FindDescendant(name);
}

Handle<SceneObject> FindPath(Handle<SceneObject> root, std::string_view path) {
    if (!root) return nullptr;
    if (const Handle<SceneObject> exact = root->FindChild(path)) return exact;
    // For "A/B/Icon" the fallback searches the whole tree for "Icon", so a template that nests the
    // object elsewhere still works. The name should then be unique under the root.
    const std::size_t slash = path.rfind('/');
    return Find(root, slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void SetActive(Handle<SceneObject> root, std::string_view name, bool active) {
    if (const Handle<SceneObject> found = FindPath(root, name)) found->SetActive(active);
}

Handle<Label> LabelOf(Handle<SceneObject> root, std::string_view name) {
    const Handle<SceneObject> found = FindPath(root, name);
    return found ? found->Get<Label>() : nullptr;
}

bool SetText(Handle<SceneObject> root, std::string_view name, const std::string& text) {
    const Handle<Label> label = LabelOf(root, name);
    if (!label) return false;
    label->text = text;
    return true;
}

Vec3 HudPosition(Vec3 worldPos) {
    return HudProjectionNow()(worldPos);
}

// Many points of one frame should share one result, since each call looks up both cameras again.
HudProjection HudProjectionNow() {
    Handle<Camera> battle;
    if (const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst())
        battle = camera->GetEnableCamera();
    if (!battle) {
        battle = System_CameraResizer_3D::GetCamera_BA();
        // The fallback battle camera counts only while its object is active in the hierarchy;
        // otherwise the general 3D camera is used.
        if (!battle || !battle->Object()->IsActiveInHierarchy()) battle = System_CameraResizer_3D::GetCamera();
    }
    const Handle<Camera> ui = System_CameraResizer_NGUI::GetCamera();
    if (!battle || !ui) return {};
    return {battle->Now(), ui->Now()};
}

Vec3 HudProjection::operator()(Vec3 worldPos) const {
    if (!battle || !ui) return Vec3(0);
    return Overlay{*battle, *ui}(worldPos);
}

Rect HudProjection::Bounds(std::span<const Vec3> points, const Mat4& toWorld, const Mat4& toLocal) const {
    if (!battle || !ui) {
        // Without cameras the box has no size and lies where `toLocal` puts the HUD's origin; the
        // 1 in w lets the matrix's translation apply.
        const Vec2 origin(toLocal * Vec4(0, 0, 0, 1));
        return Rect::FromCorners(origin, origin);
    }
    return Overlay{*battle, *ui}.Bounds(points, toWorld, toLocal);
}

}  // namespace BattleHud
