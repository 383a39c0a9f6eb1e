// Emits and moves particles, with or without a display. A ParticleRenderer on the same object draws them; one with
// a soft dot is added if the object has none.
//
//   ParticleSystem: {burst: 20, rate: 0, lifetime: [0.4, 0.8], speed: [2, 4], size: [0.2, 0.3], color: "#ffe080"}
//   ParticleRenderer: {material: {blend: Additive, texture: Effect/Texture/star}}
#pragma once

#include <span>
#include <vector>

#include "engine/base/random.h"
#include "engine/render/renderer.h"

// Where particles start, within `extent`, and which way they fly. Sphere and Ring: outwards. Cone and Box: up the
// y axis, give or take `spread`.
NAMED_ENUM(EmitterShape, Sphere, Cone, Box, Ring)
// Which scale sizes the effect: the object's own, or that of its ancestors too.
NAMED_ENUM(ParticleScaling, Local, Hierarchy)

class ParticleSystem : public Component {
public:
    enum class Children { Skip, Include };

    struct Particle {
        Vec3 position, velocity;  // in the world with `worldSpace`, else in the emitter's space
        float age, lifetime, size, angle, spin;
        Color color;
    };

    // Starts from the beginning, or goes on after a pause. Nothing happens while it is emitting.
    void Play(Children children = Children::Include);
    void Pause(Children children = Children::Include);
    // Ends the emission; the particles live on.
    void Stop(Children children = Children::Include);
    void Clear(Children children = Children::Include);
    // Advances by hand, and leaves the system paused.
    void Simulate(float seconds, Children children = Children::Include, bool restart = false);

    // Emitting or holding particles.
    bool IsAlive(Children children = Children::Include) const;
    bool IsPlaying() const { return IsAlive(Children::Skip) && !m_paused; }
    bool IsPaused() const { return m_paused; }
    bool IsStopped() const { return !IsAlive(Children::Skip); }
    bool IsEmitting() const { return m_emitting; }
    std::span<const Particle> Particles() const { return m_particles; }
    Mat4 EmitterToWorld() const;

    bool playOnEnable = true;
    bool loop = false;
    float delay = 0;
    float duration = 1;
    float rate = 10;  // particles a second
    int burst = 0;    // particles at the start of each round
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool worldSpace = false;  // particles stay behind when the object moves
    ParticleScaling scaling = ParticleScaling::Local;

    EmitterShape shape = EmitterShape::Sphere;
    Vec3 extent{0};     // half the size of the shape
    float spread = 20;  // degrees

    // Each particle draws its own from [least, most].
    Vec2 lifetime{1};
    Vec2 speed{1};
    Vec2 size{0.2f};
    Vec2 angle{0};
    Vec2 spin{0};  // degrees a second
    Color color;
    List<Color> colors;  // if given, one of these instead

    // Over a particle's life.
    Vec3 acceleration{0};
    float drag = 0;  // the share of its speed that it loses in a second, as a rate
    float endSize = 1;
    Color endTint;
    float fadeIn = 0;  // shares of its life
    float fadeOut = 0.5f;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAnimate() override;

    List<Handle<ParticleSystem>> Family(Children children) const;
    void Restart();
    void Advance(float seconds);
    void RunEmitter(float seconds);
    void Emit(int count);
    float Pick(Vec2 range);
    Vec3 PickDirection(float widestDegrees);

    std::vector<Particle> m_particles;
    // Its own, so that effects never disturb the game's random numbers.
    RandomSource m_random{0};
    bool m_emitting = false;
    bool m_paused = false;
    bool m_burstDue = false;
    float m_time = 0;  // within the round; negative during the delay
    float m_owed = 0;  // the fraction of a particle not yet emitted
};

class ParticleRenderer : public Renderer {
public:
    float stretch = 0;  // above zero: seconds of flight that a particle is drawn out along
    bool flat = false;  // lies in the emitter's xz plane instead of facing the camera

private:
    void Draw(DrawList& list, const Material& look) const override;
    const Material& PlainMaterial() const override;
};
