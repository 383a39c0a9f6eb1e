// EquipmentModel: the turning character preview of the menus. A horizontal drag turns the model, a pinch or the wheel
// zooms it, and a mark shows while its parts load. A description that the model already shows is not built again.
#pragma once

#include "engine/scene/component.h"
#include "game/field/player/game_chara_equip_base.h"

class BoxCollider;
class Camera;
class UITweenReset;
struct CharaDetail;
struct InventoryInfo;

class EquipmentModel : public Component {
public:
    static constexpr float cfMIN_SCALE = 1.0f;
    static constexpr float cfMAX_SCALE = 1.5f;

    void Init(const Ref<MakeCharaData>& equip, bool force);
    void Init(const Ref<CharaDetail>& chara, const List<Ref<InventoryInfo>>& inv, bool force);
    // The shown model with one part of the main set replaced.
    void Init(int part, const Ref<InventoryInfo>& inventory);
    void UpdateModel(const Ref<MakeCharaData>& equip);
    Ref<MakeCharaData> GetMakeCharaData() const;

    void PlayExAnim(Game_Chara_Equip_Base::EExMotionKind id, bool oneshot);
    void DisableWeapon();
    void PlayChangeEffect();
    void PlayAction();
    void ExpandCollider(bool mode);
    void OnCollisionDown();

    Handle<Game_Chara_Equip_Base> Chara() const { return m_sChara; }
    float Angle() const { return m_fAngle; }
    float Zoom() const { return m_fScale; }
    bool IsLoading() const { return m_bLoading; }

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    bool CheckPinchInOut();
    void Rotate();
    void Build(const Ref<MakeCharaData>& equip);

    Handle<Camera> m_sCamera;
    Handle<SceneObject> m_trScaleRoot;
    Handle<SceneObject> m_trRoot;
    Handle<UITweenReset> m_sChangeAnimation;
    Handle<SceneObject> m_goLoadingMark;
    Handle<Game_Chara_Equip_Base> m_sChara;
    bool m_bLoading = false;
    bool m_bKeyDown = false;
    float m_fPos = 0;
    float m_fAngle = 0;
    float m_fScale = 1;
    float m_fPrevDistance = 0;
    Handle<BoxCollider> m_vRotateCollider;
    Vec3 m_vExpandedColliderSize{0};
    Vec3 m_vDefalutColliderSize{0};
};
