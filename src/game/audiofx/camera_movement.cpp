/*
 * Faces the camera against the up vector of the first dungeon found, then moves it along its own
 * axes by input.
 */
#include "game/audiofx/camera_movement.h"

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/dungeon/dungeon_generator.h"
#include "engine/scene/component_type.h"

COMPONENT(CameraMovement, Component, FIELDS(MovementSpeed))

namespace {

constexpr float kShiftBoost = 2;
constexpr float kWheelBoost = 100;

}  // namespace

void CameraMovement::OnStart() {
    if (const Handle<DungeonGenerator> dungeon = SceneObject::FindAll<DungeonGenerator>().At(0))
        Object()->SetRotation(Math::LookRotation(-dungeon->UpVector()));
}

void CameraMovement::OnUpdate() {
    // Normalizing keeps diagonal movement as fast as straight movement.
    Vec3 move = Math::Normalized(Vec3(Input::RawAxis("Horizontal"), Input::RawAxis("Vertical"), 0));
    if (Input::IsKeyHeld(Key::LeftShift)) move *= kShiftBoost;
    // Set after the normalizing and the shift boost, so neither affects the wheel.
    move.z = Input::RawAxis("Mouse ScrollWheel") * kWheelBoost;
    Object()->SetPosition(Object()->Position() + Object()->Rotation() * move * MovementSpeed * Time::Delta());
}
