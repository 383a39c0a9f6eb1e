/*
 * Makes effects through the effect manager while their bundles are present, late or without a
 * template, and checks the holder object that MakeEffect hands back at once. The effect itself
 * appears below the holder when the bundle has loaded. When the holder ends, by its timer or by
 * hand, the bundle is let go as well.
 */
#include "engine/render/particle_system.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/audiofx/system_effect_manager.h"

namespace {

class EffectTest : public CachedBundleTest {
protected:
    const Handle<System_EffectManager> m_effects = System_EffectManager::GetInst();
    const std::string m_hit = "Effect/Particle/FX_Hit_001";
};

TEST_F(EffectTest, EveryKindHasASampleThatShowsSomething) {
    for (int kind = 0; kind < static_cast<int>(eEffectKind::EnumMax); ++kind) {
        const std::string path = System_EffectManager::GetParticleAssetPath(static_cast<eEffectKind>(kind));
        InstallSample(path, ".yaml");
        const auto holder = m_effects->MakeEffect(static_cast<eEffectKind>(kind), Vec3(0));
        Step(5);
        EXPECT_TRUE(holder->GetAllInChildren<ParticleSystem>().Exists([](auto system) {
            return !system->Particles().empty();
        })) << path;
        Destroy(holder);
    }
    // None and EnumMax lie outside the kinds walked above and get no holder at all.
    EXPECT_FALSE(m_effects->MakeEffect(eEffectKind::None, Vec3(0)) ||
                 m_effects->MakeEffect(eEffectKind::EnumMax, Vec3(0)));
}

TEST_F(EffectTest, TheHolderStandsAtOnceAndItsTimerTakesItAndTheBundleAway) {
    Delay(m_hit);
    const auto parent = Spawn("{at: [10, 0, 0], scale: 2}");
    const auto holder = m_effects->MakeEffect(parent, eEffectKind::Hit_001, {1, 0, 0}, 13);
    const auto abandoned = m_effects->MakeEffect(nullptr, m_hit, {1, 0, 0});
    EXPECT_EQ(holder->Name(), m_hit);
    // The offset is local to the parent, whose scale doubles it: 10 + 2 * 1 = 12. Without a parent
    // it is the world position.
    EXPECT_EQ(holder->Position(), Vec3(12, 0, 0));
    EXPECT_EQ(abandoned->Position(), Vec3(1, 0, 0));
    EXPECT_NEAR(holder->Forward().z, -1, 1e-5f);
    EXPECT_EQ(holder->ChildCount(), 0);

    // Its load is still in flight here. The load must neither leave an effect behind later nor
    // keep the bundle in use, which the last two checks cover.
    Destroy(abandoned);
    InstallSample(m_hit, ".yaml");
    Step(3);
    EXPECT_EQ(holder->FindDescendant("Ring")->Layer(), 13);
    Step(31);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(SceneObject::FindFirst<ParticleSystem>());
    EXPECT_FALSE(AssetBundleManager::IsLoad(m_hit));
}

TEST_F(EffectTest, ABundleWithoutATemplateLeavesTheHolderEmpty) {
    Install("Effect/Skill/FX_Skill0001", {{"other.svg", ""}});
    const auto holder = m_effects->MakeSkillEffect(nullptr, "0001", Vec3(0));
    Step(3);
    EXPECT_EQ(holder->ChildCount(), 0);
    // The holder has to be gone within the call, because the bundle is checked without a step in
    // between.
    DestroyImmediate(holder);
    EXPECT_FALSE(AssetBundleManager::IsLoad("Effect/Skill/FX_Skill0001"));
}

}  // namespace
