// What the battle HUD's pieces share: the battle that the local player takes part in, its own participant record,
// and small lookups of objects and labels by name inside a piece's template.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

class MultiPlay_BattleData;
class MultiPlay_BattleCharaData;
class MultiPlay_CharaData;
class Label;

namespace BattleHud {

// The battle of the local player's synced record; null outside a battle.
Ref<MultiPlay_BattleData> CurrentBattle();
// The local player's record in that battle.
Ref<MultiPlay_BattleCharaData> OwnParticipant(const Ref<MultiPlay_BattleData>& battle);
int OwnID();
// A player's marker colour, by the room index the room gave it; the first colour without one.
Color MarkColor(const Ref<MultiPlay_CharaData>& player);
// Another player's name where the HUD's text may carry markup of its own: as typed, without colour codes, and cut to
// the letters the HUD has room for.
inline constexpr int kPlayerNameLetters = 12;
std::string PlayerName(std::string_view name);

// Entry `index` of a template's colours; white when the list is shorter.
Color ColorAt(const List<Color>& colors, int index);

// The first descendant of that name, the object itself included.
Handle<SceneObject> Find(Handle<SceneObject> root, std::string_view name);
// The object at a path of children, else the first descendant named like its last step.
Handle<SceneObject> FindPath(Handle<SceneObject> root, std::string_view path);
void SetActive(Handle<SceneObject> root, std::string_view name, bool active);
// Writes the label found by name or path; false when there is none.
bool SetText(Handle<SceneObject> root, std::string_view name, const std::string& text);
Handle<Label> LabelOf(Handle<SceneObject> root, std::string_view name);
// The HUD point over a world point, through the battle camera.
Vec3 HudPosition(Vec3 worldPos);
// The same for many points: the battle camera and the interface's as they stand now, taken once.
struct HudProjection {
    std::optional<Camera::View> battle, ui;
    Vec3 operator()(Vec3 worldPos) const;
    // The box round a model's points, placed by `toWorld`, in the space that `toLocal` takes the HUD to.
    Rect Bounds(std::span<const Vec3> points, const Mat4& toWorld, const Mat4& toLocal) const;
};
HudProjection HudProjectionNow();

}  // namespace BattleHud
