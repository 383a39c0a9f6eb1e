// The whole interface as one list. It lays the widgets out in each frame, and gives drawing and hit-testing the same
// order, fading and clipping.
#pragma once

#include <optional>
#include <span>

#include "engine/base/math.h"

class BoxCollider;
class SceneObject;
class Widget;

namespace UiTree {

// Below this alpha nothing is drawn.
constexpr float kFadedOut = 0.002f;

// A widget or a collider, with what it inherits. Good until the scene next changes.
struct Item {
    SceneObject* object;
    Widget* widget;  // one of these two
    BoxCollider* collider;
    Color tint;
    std::optional<Rect> clip;  // in the world's xy plane
    Vec3 pressCenter;          // a pressed button is drawn smaller, around this world point
    float pressScale;
    int panelDepth;
};

// Everything active that is not faded out, from the back to the front.
std::span<const Item> Items();

bool Overlap(const Rect& a, const Rect& b);

}  // namespace UiTree
