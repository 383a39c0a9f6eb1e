/*
 * Spawns objects from short scene texts, lets a counted number of frames pass and compares what
 * the behaviours have done to transforms, renderers, materials and particles. The counts rest on
 * 30 frames to a second of real time, and many checks sit just before and just after a deadline.
 * The time of day is a static field that EnterField sets, along with spawning the manager without
 * which a lamp stays off. A handle to a destroyed object tests false, which is how the tests see
 * an object end.
 */
#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/widgets/panel.h"
#include "game/audiofx/camera_aspect.h"
#include "game/audiofx/effects/fx_game_time.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/field/game_sunlight.h"
#include "support/engine_fixture.h"

namespace {

class BehaviourTest : public EngineTest {
protected:
    static const Material& MaterialOf(Handle<SceneObject> object) { return *object->Get<Renderer>()->SharedMaterial(); }

    // The manager is spawned by the first call in a test and found again by later ones, so a test
    // can move through several times of day.
    void EnterField(eTimeKind time) {
        if (!Game_Sunlight_FilterManager::GetInst()) Spawn("Game_Sunlight_FilterManager: {}");
        Game_Sunlight_TimeManager::m_timeKindNow = time;
    }
};

TEST_F(BehaviourTest, MovingBehavioursAfterOneScaledSecond) {
    struct Case {
        const char* component;
        Vec3 position;
        Vec3 forward = Math::kRight;
        Vec3 scale{1};
    };
    // Each starts at (10, 0, -1), below a parent at (10, 0, 0) that faces along x.
    const Case cases[] = {
        {"FX_AddPosition: {}", {10, 0, 59}},
        {"FX_AddRotation: {rotationSpeedPerSecond: [0, 90, 0]}", {10, 0, -1}, {0, 0, -1}},
        {"FX_FixPosition: {worldAddPosition: [2, 1, 0]}", {12, 1, 0}},
        {"FX_FixRotation: {}", {10, 0, -1}, {0, 0, 1}},
        {"FX_SinPosition: {sinWave_AddPerSecond: 30}", {10, 0, -0.5f}},
        {"FX_RoundMove: {sinWave_AddPerSecond: 180}", {9, 0, 0}},
        {"FX_SinScale: {sinWave_RoundSec_Max: 4}", {10, 0, -1}, Math::kRight, {2, 2, 1}},
        // Half a round in, the wave stands at its middle: half way between the least and the most growth.
        {"FX_SinScale: {sinWave_RoundSec_Max: 2}", {10, 0, -1}, Math::kRight, {1.5f, 1.5f, 1}},
        {"FX_Billboard: {}", {10, 0, -1}, {-1, 0, 0}},
    };
    // Turned by 270 degrees the camera looks along negative x, and the billboard is expected to
    // end up with that same forward.
    Spawn("{rotate: [0, 270, 0], Camera: {}, System_CameraResizer_3D: {}}");
    // At double scale, 15 frames make one scaled second. A behaviour that ran on real time would
    // get half as far, for example a turn of 45 degrees instead of 90.
    Time::SetScale(2);
    for (const Case& test : cases) {
        const auto object =
            Spawn(fmt::format("{{at: [10, 0, 0], rotate: [0, 90, 0], children: [{{name: A, at: [1, 0, 0], {}}}]}}",
                              test.component))
                ->Child(0);
        // After that second, 90 degrees have taken the forward from x to negative z, 30 degrees of
        // the sine wave (sin 30 = 0.5) have brought z from -1 to -0.5, and a quarter of the four
        // second round has brought the scale to 2.
        Step(15);
        EXPECT_LT(glm::distance(object->Position(), test.position), 1e-3f) << test.component;
        EXPECT_LT(glm::distance(object->Forward(), test.forward), 1e-3f) << test.component;
        EXPECT_LT(glm::distance(object->LocalScale(), test.scale), 1e-3f) << test.component;
    }
}

TEST_F(BehaviourTest, BlinkAndFadeFollowTheirCycles) {
    const auto object = Spawn(
        "{MeshRenderer: {}, FX_Blink: {waitSec_Invisible: 0.11}, FX_FadeIO: {waitSec_Full: 0.51}, children: [{name: "
        "A}]}");
    // Three frames are 0.1 seconds, still inside the 0.11 of invisibility; the fourth passes it.
    // The blink switches the object's own renderer and its child together.
    Step(3);
    EXPECT_FALSE(object->Get<Renderer>()->IsEnabled() || object->Child(0)->IsActive());
    Step();
    EXPECT_TRUE(object->Get<Renderer>()->IsEnabled() && object->Child(0)->IsActive());
    Step(13);
    EXPECT_FALSE(object->Child(0)->IsActive());
    // Of the 17 frames so far, the last two lie beyond 0.51 seconds. Each takes the alpha a
    // twentieth of the remaining way to 1: from 0 to 0.05, then to 0.0975.
    EXPECT_NEAR(MaterialOf(object).color.a, 1 - 0.95f * 0.95f, 1e-5f);
}

// Its cycle comes round again and again: hidden for the first half of each second, shown for the second.
TEST_F(BehaviourTest, ABlinkKeepsToItsCycle) {
    const auto object = Spawn("{MeshRenderer: {}, FX_Blink: {waitSec_All: 1, waitSec_Invisible: 0.5}}");
    const Handle<Renderer> renderer = object->Get<Renderer>();
    // Starting at 8 and going on by 15 puts the checks at frames 8 and 23 of a 30 frame cycle, at
    // least seven frames away from a switch, so one frame more or less does not matter.
    Step(8);
    for (int cycle = 0; cycle < 3; ++cycle) {
        EXPECT_FALSE(renderer->IsEnabled()) << "a quarter into cycle " << cycle;
        Step(15);
        EXPECT_TRUE(renderer->IsEnabled()) << "three quarters into cycle " << cycle;
        Step(15);
    }
}

TEST_F(BehaviourTest, ScrollingNeedsARendererOnTheObjectOrADirectChild) {
    const auto near =
        Spawn("{FX_AddUV: {}, children: [{name: A, MeshRenderer: {material: {textureOffset: [0.5, 0.25]}}}]}");
    const auto far = Spawn("{FX_RandomUV: {}, children: [{name: A, children: [{name: B, MeshRenderer: {}}]}]}");
    Step(30);
    // The scroll adds to the offset that the material came with: 0.5 grows by 1 in a second, and
    // 0.25 stays.
    EXPECT_LT(glm::distance(MaterialOf(near->Child(0)).textureOffset, Vec2(1.5f, 0.25f)), 1e-4f);
    EXPECT_FALSE(far);
}

TEST_F(BehaviourTest, EndingBehavioursWaitForTheLastParticle) {
    const auto looping = Spawn("{FX_LoopEffect: {}, children: [{name: A, ParticleSystem: {loop: true, rate: 60}}]}");
    const auto killed = Spawn("children: [{name: A, ParticleSystem: {loop: true, rate: 60}}]");
    const auto late = Spawn("{System_ParticleKill: {}, FX_SetEffectScale: {}}");
    Step(60);
    ASSERT_TRUE(looping && killed && late);

    looping->Get<FX_LoopEffect>()->Stop();
    killed->Add<FX_ParticleKill>();
    // A single burst without further emission, so the object ends with the particles of that
    // burst. The scaling checked below shows that FX_SetEffectScale also reaches a system that
    // joins long after its object started.
    const auto particles = Spawn("ParticleSystem: {rate: 0, burst: 1, duration: 0}", late)->Get<ParticleSystem>();
    Step(25);
    ASSERT_TRUE(looping && killed && late);
    EXPECT_EQ(particles->scaling, ParticleScaling::Hierarchy);
    Step(10);
    EXPECT_FALSE(looping || killed || late);
}

TEST_F(BehaviourTest, AnEffectCoroutineEndsItsObjectInTimeOrWhenHidden) {
    const auto timed = SceneObject::Create("Timed"), hidden = SceneObject::Create("Hidden");
    timed->Add<EffectCoroutine>()->StartCoroutine(0.5f);
    hidden->Add<EffectCoroutine>()->StartCoroutine(10);
    hidden->SetActive(false);
    // Half a second is 15 frames: 13 fall short of it and 17 are past it. The hidden object goes
    // long before its ten seconds are over.
    Step(13);
    EXPECT_TRUE(timed && !hidden);
    Step(4);
    EXPECT_FALSE(timed);
}

TEST_F(BehaviourTest, TheGeneratorScattersInWorldSpaceAndSkipsEmptySlots) {
    const auto generator = Spawn("{at: [500, 0, 0], FX_RandomGenerator: {positionMin: [10, 0, 10]}}");
    // This appends to a list that already has empty slots. A draw that hits one yields no copy,
    // hence the range below and not an exact number.
    generator->Get<FX_RandomGenerator>()->templates.Add(LoadTemplate("FX_RandomSinWave: {sinWave_Scale: [0, 1, 0]}"));
    Step(3);
    EXPECT_GT(generator->ChildCount(), 10);
    EXPECT_LT(generator->ChildCount(), 54);
    // The copies are children of an object at x 500 yet stand between 10 and 20, so the drawn
    // range counts in the world and not from the generator.
    for (const auto& copy : generator->Children()) EXPECT_NEAR(copy->Position().x, 15, 5.01f);

    // With no empty slot, every draw makes a copy: as many as the generator's count.
    for (const int count : {0, 1, 7}) {
        const auto full = Spawn(fmt::format("FX_RandomGenerator: {{count: {}}}", count));
        full->Get<FX_RandomGenerator>()->templates = {LoadTemplate("FX_RandomSinWave: {}")};
        Step();
        EXPECT_EQ(full->ChildCount(), count);
    }
}

TEST_F(BehaviourTest, ALampLightsAtNightAndRestsJustShortOfDark) {
    const auto lamp =
        Spawn("{MeshRenderer: {}, FX_GameTime_Color: {}, FX_GameTime_MultiTexture: {ratioValArray: [1, 1]}}");
    Game_Sunlight_TimeManager::m_timeKindNow = eTimeKind::T0002;
    Step(5);
    EXPECT_FALSE(lamp->Get<Renderer>()->IsEnabled());
    EnterField(eTimeKind::T0002);
    Step();
    EXPECT_TRUE(lamp->Get<Renderer>()->IsEnabled());
    EXPECT_EQ(MaterialOf(lamp).GetFloat(Material::kRatio), 0);

    // The fade starts from full light, and 300 frames later the alpha rests at 0.00999 without
    // reaching 0, with the renderer still on.
    lamp->Get<FX_GameTime_Color>()->SetAlpha(1);
    EnterField(eTimeKind::T0608);
    Step(300);
    EXPECT_NEAR(MaterialOf(lamp).color.a, 0.00999f, 1e-5f);
    EXPECT_TRUE(lamp->Get<Renderer>()->IsEnabled());
}

// A lamp is lit from six in the evening to six in the morning and dark in between.
TEST_F(BehaviourTest, ALampIsLitFromSixInTheEveningToSixInTheMorning) {
    const auto lamp = Spawn("{MeshRenderer: {}, FX_GameTime_Color: {}}");
    for (int slot = 0; slot < static_cast<int>(eTimeKind::EnumMax); ++slot) {
        const bool night = slot < 3 || slot >= 9;
        // Each slot starts from the opposite end, so a lamp that did nothing would fail. The
        // tolerance of 0.011 lets in the 0.00999 at which a fading lamp comes to rest.
        lamp->Get<FX_GameTime_Color>()->SetAlpha(night ? 0 : 1);
        EnterField(static_cast<eTimeKind>(slot));
        Step(300);
        EXPECT_NEAR(MaterialOf(lamp).color.a, night ? 1 : 0, 0.011f) << EnumName(static_cast<eTimeKind>(slot));
    }
}

TEST_F(BehaviourTest, TheParticleRateRampsBetweenDayAndNight) {
    EnterField(eTimeKind::T1214);
    const auto object = Spawn("children: [{name: A, ParticleSystem: {rate: 7, loop: true}}]");
    const auto particles = object->GetInChildren<ParticleSystem>();
    const auto rates = object->Add<FX_GameTime_ParticleRate>();
    // Fractions are cut off, so 2.9 becomes 2, and the next call raises slot 0 alone to 62.
    // Initialize then applies the rate of the current time at once, without a ramp, and the 7 from
    // before stays readable as the original.
    rates->SetEmissionRateAll(2.9f);
    rates->SetEmissionRate(0, 62);
    rates->Initialize(true);
    EXPECT_EQ(rates->GetEmissionRate_Original(), 7);
    EXPECT_EQ(particles->rate, 2);

    for (const auto& [time, rate] : {std::pair{eTimeKind::T0002, 62}, {eTimeKind::T0204, 2}}) {
        EnterField(time);
        // The ramp covers the 60 between 2 and 62 in about a second either way: after 16 frames it
        // is near the middle, 32, and 20 frames later it has landed exactly.
        Step(16);
        EXPECT_NEAR(particles->rate, 32, 3);
        Step(20);
        EXPECT_EQ(particles->rate, rate);
    }
}

TEST_F(BehaviourTest, TheViewportGetsBarsOnOtherScreens) {
    Screen::SetDisplaySize(1024, 768);
    // A 16:9 picture on a screen of 1024 by 768 is 576 high, which leaves 96 above and below: 96 /
    // 768 = 0.125.
    EXPECT_NEAR(Spawn("{Camera: {}, CameraAspect: {}}")->Get<Camera>()->viewport.y, 0.125f, 1e-5f);
    Screen::SetDisplaySize(2000, 1000);
    const auto object = Spawn("{Camera: {}, CameraAspect: {}}");
    Step();
    // On 2000 by 1000 the picture is 1777.8 wide, 0.8889 of the screen, with half of the rest at
    // each side. The behaviour is gone from the object afterwards.
    EXPECT_NEAR(object->Get<Camera>()->viewport.x, 0.0556f, 1e-4f);
    EXPECT_NEAR(object->Get<Camera>()->viewport.width, 0.8889f, 1e-4f);
    EXPECT_FALSE(object->Get<CameraAspect>());
}

TEST_F(BehaviourTest, ModelsFollowThePanelTheyLieUnder) {
    const auto root = Spawn(R"(Panel: {depth: 5}
children: [{name: A, RenderFrontThanUIPanel: {queueOffset: 1, isChild: true}, children: [{name: B, MeshRenderer: {}}]}])");
    Step(2);
    // B carries no behaviour of its own: isChild on A passes the queue on to it, counted from the
    // panel above plus the offset of 1.
    EXPECT_EQ(MaterialOf(root->FindDescendant("B")).Queue(), root->Get<Panel>()->RenderQueue() + 1);
}

}  // namespace
