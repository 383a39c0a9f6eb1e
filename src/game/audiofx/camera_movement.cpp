#include "game/audiofx/camera_movement.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/scene/component_type.h"

COMPONENT(CameraMovement, Component, FIELDS(MovementSpeed))

namespace {

constexpr float kShiftBoost = 2;
constexpr float kWheelBoost = 100;

// The up vector of the scene's generated dungeon, if it has one.
std::optional<Vec3> FindDungeonUp() {
    NOT_BUILT();
    return std::nullopt;
}

}  // namespace

void CameraMovement::OnStart() {
    if (const std::optional<Vec3> up = FindDungeonUp()) Object()->SetRotation(Math::LookRotation(-*up));
}

void CameraMovement::OnUpdate() {
    Vec3 move = Math::Normalized(Vec3(Input::RawAxis("Horizontal"), Input::RawAxis("Vertical"), 0));
    if (Input::IsKeyHeld(Key::LeftShift)) move *= kShiftBoost;
    move.z = Input::RawAxis("Mouse ScrollWheel") * kWheelBoost;
    Object()->SetPosition(Object()->Position() + Object()->Rotation() * move * MovementSpeed * Time::Delta());
}
