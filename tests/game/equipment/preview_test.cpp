#include <cmath>

#include "engine/device/input.h"
#include "game/equipment/equipment_model.h"
#include "game/field/player/game_chara_equip_base.h"
#include "play/ui_driver.h"
#include "support/content_ui_fixture.h"

namespace {

class Preview : public ContentUiTest {
protected:
    Preview() {
        m_model = Spawn(R"(
layer: 21
EquipmentModel: {m_trScaleRoot: Scale, m_trRoot: Scale/Root, m_goLoadingMark: Loading, m_vRotateCollider: Turn,
                 m_vExpandedColliderSize: [900, 500, 1]}
children:
  - {name: Scale, children: [{name: Root}]}
  - {use: kit/Area, name: Turn, size: [400, 400], BoxCollider: {}, EventTrigger: {onPress: "..:OnCollisionDown"}}
  - {name: Loading, active: false}
)",
                        m_systemUi)
                      ->Get<EquipmentModel>();
    }

    static Ref<MakeCharaData> Look(int weapon) {
        const auto look = MakeRef<MakeCharaData>();
        look->weaponKind = EWeaponKind::eSWORD;
        look->weaponId = weapon;
        return look;
    }
    bool Loaded() {
        return StepUntil([this] { return !m_model->IsLoading(); });
    }

    Handle<EquipmentModel> m_model;
};

TEST_F(Preview, AModelIsBuiltAgainOnlyForAnotherLookOrWhenForced) {
    const Ref<MakeCharaData> first = Look(1);
    m_model->Init(first, false);
    const Handle<Game_Chara_Equip_Base> chara = m_model->Chara();
    EXPECT_TRUE(m_model->IsLoading());
    ASSERT_TRUE(Loaded());
    Step();
    EXPECT_FALSE(m_model->Object()->FindDescendant("Loading")->IsActive());

    // Equal in every part that matters: the name is not one.
    const Ref<MakeCharaData> same = Look(1);
    same->name = "別名";
    m_model->Init(same, false);
    EXPECT_TRUE(m_model->GetMakeCharaData()->Compare(*first));
    EXPECT_EQ(m_model->GetMakeCharaData()->name, first->name);
    EXPECT_FALSE(m_model->IsLoading());

    m_model->Init(Look(2), false);
    EXPECT_EQ(m_model->Chara(), chara);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(m_model->GetMakeCharaData()->weaponId, 2);
    m_model->Init(Look(2), true);
    EXPECT_NE(m_model->Chara(), chara);
}

// The figure holds its weapon up beside it, where the hanging arm pointed the weapon straight at whoever looks at the
// figure and only the weapon's head showed, floating by the leg.
TEST_F(Preview, TheFigureHoldsItsWeaponUpright) {
    m_model->Init(Look(1), false);
    ASSERT_TRUE(Loaded());
    Step(10);
    const Handle<SceneObject> weapon = m_model->Chara()->GetPartsObject(Game_Chara_Base::eModelKind::eWEAPON);
    ASSERT_TRUE(weapon);
    const Vec3 up = glm::normalize(weapon->Rotation() * Vec3(0, 1, 0));
    const Vec3 figureUp = glm::normalize(m_model->Chara()->Object()->Rotation() * Vec3(0, 1, 0));
    EXPECT_GT(glm::dot(up, figureUp), 0.7f) << up.x << ", " << up.y << ", " << up.z;
}

TEST_F(Preview, APinchOrTheWheelZoomsWithinItsLimits) {
    m_model->Init(Look(1), false);
    Input::FeedTouchDown(0, {400, 300});
    Input::FeedTouchDown(1, {500, 300});
    Step();
    Input::FeedTouchMove(1, {800, 300});
    Step();
    EXPECT_FLOAT_EQ(m_model->Zoom(), 1.3f);
    Input::FeedTouchMove(1, {1100, 300});
    Step();
    EXPECT_FLOAT_EQ(m_model->Zoom(), EquipmentModel::cfMAX_SCALE);
    Input::FeedTouchMove(1, {410, 300});
    Step();
    EXPECT_FLOAT_EQ(m_model->Zoom(), EquipmentModel::cfMIN_SCALE);
    Input::FeedTouchUp(1, {410, 300});
    Input::FeedTouchUp(0, {400, 300});
    Step(2);
    // With several fingers allowed, the wheel spreads two made-up ones.
    Input::FeedWheel(1, {400, 300});
    Step();
    Input::FeedWheel(2, {400, 300});
    Step();
    EXPECT_GT(m_model->Zoom(), 1);
    EXPECT_FLOAT_EQ(m_model->Object()->FindDescendant("Scale")->LocalScale().x, m_model->Zoom());
}

TEST_F(Preview, ADragTurnsTheModelAndHidingResetsIt) {
    m_model->Init(Look(1), false);
    // The interface is two world units high: 160 of 640 is half a unit.
    UiDriver::Drag("Turn", {-160, 0});
    EXPECT_NEAR(m_model->Angle(), 50, 0.1f);
    const Handle<SceneObject> root = m_model->Object()->FindChild("Scale/Root");
    EXPECT_NEAR(root->LocalEuler().y, 50, 0.1f);

    // A second finger counts only while the model is shown, for its pinch; elsewhere the game takes one at a time.
    EXPECT_TRUE(Input::IsMultiTouchEnabled());
    m_model->Object()->SetActive(false);
    EXPECT_FALSE(m_model->Chara());
    EXPECT_FALSE(Input::IsMultiTouchEnabled());
    m_model->Object()->SetActive(true);
    EXPECT_TRUE(Input::IsMultiTouchEnabled());
    EXPECT_EQ(m_model->Angle(), 0);
    EXPECT_EQ(m_model->Zoom(), 1);
    // Shown again, the model faces the front, upright.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(std::fmod(root->LocalEuler()[axis] + 180, 360), 180, 0.01f) << axis;
}

}  // namespace
