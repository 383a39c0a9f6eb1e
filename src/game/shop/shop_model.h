// ShopModel: the stand on which the shop and the gacha show what is on offer: a whole character, a mannequin wearing
// a set of equipment or one piece of it, or one equipment model alone. What it shows grows in and, after a short
// wait, turns slowly; a drag across the stand turns it by hand, and it turns on by itself a while after the finger
// lifts. A mannequin draws what is not on offer as a dark silhouette.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/touch_listener.h"
#include "game/messages/home/gacha.h"
#include "game/net/schema/make_chara_data.h"

class AnimationController;
class Camera;
class GachaModel;
struct MasterItem;
enum class ECategory;

class ShopModel : public Component, public TouchListener {
public:
    static constexpr float kTurnWaitSeconds = 3;
    static constexpr float kEquipStartAngle = 160;
    // Long weapons would stand out of the stand at full size.
    static constexpr float kLongWeaponScale = 0.82f;
    // A drag across the stand turns what it shows by a degree for each unit of the interface.
    static constexpr float kDragDegreesPerUnit = 1;

    static Ref<MakeCharaData> GetDefaultMannequin(int gender);
    // The model number of the item `df` when it is of `categ`; 0 for none or a misplaced item.
    static int GetModelID(ECategory categ, int df);
    // The bundle of one equipment model; empty for what has none.
    static std::string SingleModelPath(int category, int gen, int modelID);

    Ref<MakeCharaData> ConvertFromCoordinate(const ShopGachaShow::Coordinate& coordinate);

    void Init(const ShopGachaShow::Coordinate& coordinate);
    void Init(const ShopGachaShow::Chara& master);
    void Init(const Ref<MasterItem>& master);
    void Init(int category, int gen, int modelID);
    void Init(const ShopGachaShow::Item& item);
    // One shield, helm, armour or accessory worn by a mannequin of a gender that may wear it.
    void InitModel(const Ref<MasterItem>& master, int quality);

    void SetEnable(bool sw);
    void Bringin();
    void Dismiss();
    void OnDismiss();
    void ResetModel();
    void InitRotation(float angle);
    void InitCharaModel(EWeaponKind weaponKind, const List<int>& ignoreSilhouetteList);

    Handle<GachaModel> Mannequin() const { return m_sMannequin; }
    Handle<SceneObject> EquipModel() const { return m_goEquipModel; }
    float Angle() const { return m_fAngle; }
    float MaxScale() const { return m_fMaxScale; }

    void OnStart() override;
    void OnUpdate() override;
    void OnPress(bool pressed) override;
    void OnDrag(Vec2 delta) override;

private:
    Routine LoadCharaModel(Ref<MakeCharaData> mk);
    Routine LoadCharaModel(Ref<MakeCharaData> mk, EWeaponKind weaponKind, List<int> ignoreSilhouetteList);
    Routine LoadSingleModel(std::string path);
    Routine ScaleUp(Handle<SceneObject> obj);
    void StandOnTheFloor(const Handle<SceneObject>& model) const;
    void Prepare();
    Handle<GachaModel> MakeMannequin();

    Vec3 m_vModelScale{0.65f};
    float m_fAutoRotation = 0.2f;
    float m_fRotWaitTime = 5;
    Handle<AnimationController> m_sAnim;
    Handle<Camera> m_sCamera;
    List<Handle<SceneObject>> m_trRoot;
    Handle<SceneObject> m_trModellRoot;
    Handle<GachaModel> m_sMannequin;
    Handle<SceneObject> m_trEquipRoot;
    Handle<SceneObject> m_goEquipModel;
    bool m_bKeyDown = false;
    float m_fPos = 0;
    float m_fAngle = 0;
    float m_fWait = 0;
    float m_fScaleSpeed = 0.5f;
    float m_fMaxScale = 1;
};
