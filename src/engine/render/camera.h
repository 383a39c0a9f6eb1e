// Draws the layers it sees, looking along its object's z axis. Cameras draw in the order of their depth.
//
//   Camera: {orthographic: true, orthographicSize: 1, nearClip: -10, farClip: 10, clear: Depth, depth: 10, layers:
//   [21]}
#pragma once

#include "engine/base/fields.h"
#include "engine/render/ray.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

class Camera : public Component {
public:
    // What is wiped before it draws. Color wipes the depth too.
    enum class Clear { Color, Depth, Nothing };

    // The enabled cameras on active objects, lowest depth first.
    static List<Handle<Camera>> All();
    // The first of them that is tagged "MainCamera".
    static Handle<Camera> Main();
    // The last of those that draw on the screen that sees the layer.
    static Handle<Camera> ForLayer(int layer);

    bool Sees(int layer) const { return layers.IsNull() || layers.Contains(layer); }
    int CullingMask() const;
    void SetCullingMask(int mask);
    // The layers that take touches through this camera: of those it sees, the ones in eventLayers.
    int EventMask() const;
    void SetEventMask(int mask);

    // The size in pixels of what it draws into: its texture, or else the screen.
    Vec2 TargetSize() const;
    // The viewport in the target's pixels, and its width over its height.
    Rect PixelRect() const;
    float Aspect() const;
    Mat4 WorldToClip() const;

    // Screen points are pixels of the target and viewport points run from 0 to 1, both from the bottom left. Their z is
    // the distance in front of the camera.
    Vec3 WorldToViewport(Vec3 point) const { return Now().WorldToViewport(point); }
    Vec3 ViewportToWorld(Vec3 point) const { return Now().ViewportToWorld(point); }
    Vec3 WorldToScreen(Vec3 point) const { return Now().WorldToScreen(point); }
    Vec3 ScreenToWorld(Vec3 point) const { return Now().ScreenToWorld(point); }
    Vec3 ViewportToScreen(Vec3 point) const { return Now().ViewportToScreen(point); }
    Vec3 ScreenToViewport(Vec3 point) const { return Now().ScreenToViewport(point); }

    // Where the camera stands and how it sees, as it is now, for mapping many points: each of the calls above looks its
    // place in the scene and its target's size up again. The same points give the same results through either.
    struct View {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        bool orthographic = false;
        float orthographicSize = 5;
        float tangent = 0;  // of half the vertical field of view
        float aspect = 1;
        Rect pixels;

        Vec3 WorldToViewport(Vec3 point) const;
        Vec3 ViewportToWorld(Vec3 point) const;
        Vec3 WorldToScreen(Vec3 point) const { return ViewportToScreen(WorldToViewport(point)); }
        Vec3 ScreenToWorld(Vec3 point) const { return ViewportToWorld(ScreenToViewport(point)); }
        Vec3 ViewportToScreen(Vec3 point) const;
        Vec3 ScreenToViewport(Vec3 point) const;
        // Half the size of the view at that distance.
        Vec2 HalfExtent(float distance) const;
    };
    View Now() const;
    // Starts on the near plane.
    Ray ScreenToRay(Vec2 point) const;

    bool orthographic = false;
    float orthographicSize = 5;  // half the height of the view
    float fieldOfView = 60;      // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    Rect viewport{0, 0, 1, 1};
    Clear clear = Clear::Color;
    Color background = Color::Black();
    List<int> layers;       // null: all
    List<int> eventLayers;  // null: all
    // Draws into this texture instead of the screen, before the cameras of the screen.
    Ref<RenderTexture> targetTexture;
    // Drawn at the display's own resolution while the screen's is lowered, as the interface's text must be.
    bool fullResolution = false;
    // For a camera that draws into a texture: while it stays where it is, what moves in its view is drawn at most
    // this often, as a small map's marks need no more; 0 for every frame. A move of the camera is drawn at once.
    float mostDrawsPerSecond = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
};

ENUM_NAMES(Camera::Clear, Color, Depth, Nothing)
