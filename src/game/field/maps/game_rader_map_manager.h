// The radar: a camera above the local player draws the map area into the HUD's little round map, where markers of
// things of interest show; in all-map mode it frames the whole map. A jamming mask can cover it.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

class Camera;
class MeshRenderer;
class Texture;

class Game_RaderMap_Marker : public Component {
public:
    enum class eMarkerKind { None, Player, Chara, Enemy, Animal, Item, Line };

    static std::string GetTexPath(eMarkerKind kind, int roomIndex);
    void SetData(eMarkerKind kind, int roomIndex);
    void SetTexture(Ref<Texture> texture);

    Handle<MeshRenderer> m_mainRenderer;
};

class Game_RaderMap_Manager : public Component {
public:
    static constexpr float sc_fCameraHeight = 20;
    static constexpr float sc_fRaderSize = 8;
    static constexpr float sc_fFarClip = 100;
    static constexpr float sc_fJammingHeight = 1.5f;
    static constexpr int sc_iRaderTexture = 140;
    static constexpr int sc_iAllMapTexture = 1024;

    static Handle<Game_RaderMap_Manager> GetInst() { return m_inst; }
    static Handle<SceneObject> MakeRaderMarker(Handle<SceneObject> target, Game_RaderMap_Marker::eMarkerKind kind,
                                               int roomIndex);
    static void ChangeRaderMarker(Handle<SceneObject> marker, Game_RaderMap_Marker::eMarkerKind kind, int roomIndex);
    static void SetAllMap(bool on);
    static bool IsAllMap() { return m_inst && m_inst->m_allMap; }
    static void SetJamming(bool enable);

    void SetAllMap_Loc(bool on);
    void Initialize();
    // The bounds, as centre and size, of the largest walkable surface of the map area.
    void GetSize();
    Vec3 WholeCenter() const { return m_wholeCenter; }
    Vec3 WholeSize() const { return m_wholeSize; }
    bool IsJamming() const { return m_jammingMask && m_jammingMask->IsActive(); }
    Handle<Camera> RaderCamera() const { return m_mainCamera; }

    int m_waitFrame_Init = 2;
    Handle<SceneObject> m_mapTex;
    Handle<Camera> m_NGUICamra;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void PlaceWholeMap(Vec3 at);
    // Binds the radar camera's picture to the HUD's texture, at that size.
    void SetMapTextureSize(int size);

    static inline Handle<Game_RaderMap_Manager> m_inst;

    Handle<Camera> m_mainCamera;
    Handle<SceneObject> m_raderMask;
    Handle<SceneObject> m_jammingMask;
    bool m_allMap = false;
    Vec3 m_wholeCenter{0};
    Vec3 m_wholeSize{0};
};

// Gives a scene object a fixed marker on the radar.
class Game_RaderMap_Maker : public Component {
public:
    Game_RaderMap_Marker::eMarkerKind m_eKind = Game_RaderMap_Marker::eMarkerKind::None;
    float m_fAngle = 0;
    Vec3 m_v3Scale{1};

protected:
    void OnStart() override;
};
