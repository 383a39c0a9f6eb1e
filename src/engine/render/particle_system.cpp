/*
 * Moves particles on the CPU and turns the live ones into billboards for a draw list. Each
 * animation tick goes through Advance, which ages and moves what exists in short steps, then lets
 * RunEmitter work out how many particles are owed and Emit create them. Simulate drives the same
 * path by hand and ignores the pause. The public controls act on every active system that Family
 * returns, while the renderer only reads the particles and the emitter's matrix.
 */
#include "engine/render/particle_system.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(ParticleSystem, Component,
          FIELDS(playOnEnable, loop, delay, duration, rate, burst, maxParticles, simulationSpeed, worldSpace, scaling,
                 shape, extent, spread, lifetime, speed, size, angle, spin, color, colors, acceleration, drag, endSize,
                 endTint, fadeIn, fadeOut))
COMPONENT(ParticleRenderer, Renderer, FIELDS(stretch, flat))

namespace {

// A slow frame is split, so 0.25 seconds run as steps of 0.1, 0.1 and 0.05, and emission stays
// spread over time.
constexpr float kLongestStep = 0.1f;
// Applied after simulationSpeed, this bounds one call to about 600 steps; time beyond it is
// dropped.
constexpr float kLongestAdvance = 60;

}  // namespace

void ParticleSystem::OnWake() {
    // Shared by all systems and started from a fixed seed, so each system gets its own sequence,
    // and waking them in the same order repeats the same effects.
    static RandomSource seeds(1);
    m_random = RandomSource(seeds.Bits());
    Object()->GetOrAdd<ParticleRenderer>();
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Restart();
}

void ParticleSystem::OnDisable() {
    // The pause goes too, or a system disabled while paused would still be paused when enabled
    // without playOnEnable.
    m_emitting = m_paused = false;
    m_particles.clear();
}

void ParticleSystem::OnAnimate() {
    if (!m_paused) Advance(Time::Delta());
}

List<Handle<ParticleSystem>> ParticleSystem::Family(Children children) const {
    List<Handle<ParticleSystem>> family = children == Children::Include
                                              ? GetAllInChildren<ParticleSystem>()
                                              : List<Handle<ParticleSystem>>{const_cast<ParticleSystem*>(this)};
    // This drops the system itself as well when it is inactive, so Play then does nothing and
    // IsAlive is false.
    std::erase_if(family, [](const Handle<ParticleSystem>& system) { return !system->IsActiveAndEnabled(); });
    return family;
}

// Leaves existing particles alone, so those of an earlier run live out their time beside the new
// ones. Time starts below zero and counts up through the delay.
void ParticleSystem::Restart() {
    m_emitting = m_burstDue = true;
    m_paused = false;
    m_time = -delay;
    m_owed = 0;
}

void ParticleSystem::Play(Children children) {
    for (const Handle<ParticleSystem>& system : Family(children)) {
        // The pause must be tested before it is lifted: a paused system goes on where it was, even
        // if its emission had already ended.
        if (!system->m_paused && !system->m_emitting) system->Restart();
        system->m_paused = false;
    }
}

void ParticleSystem::Pause(Children children) {
    for (const Handle<ParticleSystem>& system : Family(children)) system->m_paused = true;
}

void ParticleSystem::Stop(Children children) {
    // Lifting the pause lets the remaining particles move on and die.
    for (const Handle<ParticleSystem>& system : Family(children)) system->m_emitting = system->m_paused = false;
}

void ParticleSystem::Clear(Children children) {
    for (const Handle<ParticleSystem>& system : Family(children)) system->m_particles.clear();
}

void ParticleSystem::Simulate(float seconds, Children children, bool restart) {
    for (const Handle<ParticleSystem>& system : Family(children)) {
        if (restart) {
            system->m_particles.clear();
            system->Restart();
        }
        // The pause is set last because Restart clears it.
        system->Advance(seconds);
        system->m_paused = true;
    }
}

bool ParticleSystem::IsAlive(Children children) const {
    return std::ranges::any_of(Family(children), [](const Handle<ParticleSystem>& system) {
        return system->m_emitting || !system->m_particles.empty();
    });
}

// With Local scaling the ancestors' scale is left out of the size of the effect. Scale applies
// first, then rotation, then translation.
Mat4 ParticleSystem::EmitterToWorld() const {
    if (scaling == ParticleScaling::Hierarchy) return Object()->LocalToWorld();
    return glm::scale(glm::translate(Mat4(1), Object()->Position()) * glm::mat4_cast(Object()->Rotation()),
                      Object()->LocalScale());
}

void ParticleSystem::Advance(float seconds) {
    if (!m_emitting && m_particles.empty()) return;
    // World-space velocities are in world units, so the pull grows with the emitter's y scale: at
    // scale 2, -1 becomes -2. Its direction stays along the world axes. In emitter space the
    // matrix used for drawing does the scaling.
    const Vec3 pull = worldSpace ? acceleration * glm::length(Vec3(EmitterToWorld()[1])) : acceleration;
    for (float left = std::min(seconds * simulationSpeed, kLongestAdvance); left > 0; left -= kLongestStep) {
        const float step = std::min(left, kLongestStep);
        // Exponential decay gives the same loss however the time is split: drag 1 leaves about 37%
        // of the speed after one second.
        const float kept = std::exp(-drag * step);
        for (Particle& particle : m_particles) {
            particle.age += step;
            particle.velocity = particle.velocity * kept + pull * step;
            particle.position += particle.velocity * step;
            particle.angle += particle.spin * step;
        }
        // The dead leave before the emitter runs, which frees their places under maxParticles. New
        // particles are not moved until the next step.
        std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
        if (m_emitting) RunEmitter(step);
    }
}

void ParticleSystem::RunEmitter(float seconds) {
    // Only time after the delay counts. A step from -0.05 to 0.05 emits for 0.05 seconds.
    const float before = std::max(m_time, 0.0f);
    m_time += seconds;
    if (m_time < 0) return;

    // A single round stops counting at its duration, while a loop counts the whole step, as the
    // excess belongs to the next round. At rate 4 a step of 0.1 adds 0.4 of a particle, carried
    // over until whole ones are due.
    m_owed += std::max(rate, 0.0f) * ((loop ? m_time : std::min(m_time, duration)) - before);
    const int due = Math::ToInt(m_owed);
    m_owed -= due;
    Emit(due);
    // The flag is cleared as it is read, so a round bursts once, and not before the delay is over.
    if (std::exchange(m_burstDue, false)) Emit(burst);

    if (m_time < duration) return;
    m_emitting = m_burstDue = loop;
    // The excess is kept: with duration 1, a time of 1.05 becomes 0.05, which the next step does
    // not count again. The delay is not repeated.
    m_time = duration > 0 ? Math::Repeat(m_time, duration) : 0;
}

float ParticleSystem::Pick(Vec2 range) {
    return m_random.Range(range.x, range.y);
}

Vec3 ParticleSystem::PickDirection(float widestDegrees) {
    // Equal bands of height cover equal areas of a sphere, so an even draw of height spreads
    // directions evenly. 180 degrees give heights from -1 to 1, the full sphere; 0 gives straight
    // up.
    const float height = Pick({std::cos(glm::radians(widestDegrees)), 1});
    const float around = Pick({0, 2 * Math::kPi});
    const float radius = std::sqrt(std::max(1 - height * height, 0.0f));
    return {radius * std::cos(around), height, radius * std::sin(around)};
}

void ParticleSystem::Emit(int count) {
    // Can go below zero when maxParticles has been lowered; the loop then makes nothing. Particles
    // cut off here are not made up later.
    count = std::min(count, maxParticles - static_cast<int>(m_particles.size()));
    const Mat4 place = worldSpace ? EmitterToWorld() : Mat4(1);
    for (int i = 0; i < count; ++i) {
        Vec3 direction = PickDirection(shape == EmitterShape::Sphere || shape == EmitterShape::Ring ? 180 : spread);
        Vec3 start = direction;
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius.
        if (shape == EmitterShape::Sphere) start *= std::cbrt(Pick({0, 1}));
        if (shape == EmitterShape::Box) start = {Pick({-1, 1}), Pick({-1, 1}), Pick({-1, 1})};
        // Flattened from the direction, the start lies on the side towards which the particle
        // leans, so a cone opens outwards.
        if (shape == EmitterShape::Ring || shape == EmitterShape::Cone)
            start = Math::Normalized(Vec3(start.x, 0, start.z));
        if (shape == EmitterShape::Ring) direction = start;
        // The square root does the same for a disc: a draw of 0.25 lands at half the radius.
        if (shape == EmitterShape::Cone) start *= std::sqrt(Pick({0, 1}));

        // The fourth component, 1 or 0, makes a position take the emitter's translation and a
        // velocity ignore it. Extent scales only the start, so at zero extent particles still fly
        // apart from one point.
        m_particles.push_back({.position = place * Vec4(start * extent, 1),
                               .velocity = place * Vec4(direction * Pick(speed), 0),
                               .age = 0,
                               .lifetime = Pick(lifetime),
                               .size = Pick(size),
                               .angle = Pick(angle),
                               .spin = Pick(spin),
                               .color = colors.empty() ? color : colors[m_random.Range(0, colors.Count())]});
    }
}

const Material& ParticleRenderer::PlainMaterial() const {
    static const Material plain = [] {
        Material material;
        material.blend = Material::Blend::Transparent;
        return material;
    }();
    return plain;
}

void ParticleRenderer::Draw(DrawList& list, const Material& look) const {
    const Handle<ParticleSystem> system = Get<ParticleSystem>();
    if (!system || system->Particles().empty()) return;

    const Mat4 emitter = system->EmitterToWorld();
    const Mat4 toWorld = system->worldSpace ? Mat4(1) : emitter;
    // Sizes are in the emitter's units even for world-space particles, and follow the length of
    // its x axis alone.
    const float scale = glm::length(Vec3(emitter[0]));
    const Quat view = list.GetCamera().Object()->Rotation();
    const Vec3 planeRight = (flat ? Object()->Rotation() : view) * Math::kRight;
    const Vec3 planeUp = flat ? Object()->Forward() : view * Math::kUp;

    std::vector<DrawList::Billboard> billboards;
    billboards.reserve(system->Particles().size());
    for (const ParticleSystem::Particle& particle : system->Particles()) {
        const float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1;
        const float half = particle.size * Math::Lerp(1.0f, system->endSize, life) * scale / 2;
        Color tint = particle.color * Math::Lerp(Color::White(), system->endTint, life);
        // A zero share never passes its test, so neither line divides by zero. With fadeOut 0.5, a
        // life of 0.75 halves the alpha.
        if (life < system->fadeIn) tint.a *= life / system->fadeIn;
        if (1 - life < system->fadeOut) tint.a *= (1 - life) / system->fadeOut;

        // In the plane's own right and up coordinates; angle 0 points up and 90 points right.
        Vec2 up(std::sin(glm::radians(particle.angle)), std::cos(glm::radians(particle.angle)));
        float halfLength = half;
        const Vec3 velocity = toWorld * Vec4(particle.velocity, 0);
        const Vec2 seen(glm::dot(velocity, planeRight), glm::dot(velocity, planeUp));
        // A stretched particle points along its flight and ignores its angle, unless it seems to
        // stand still, as when it flies straight along the view. At 4 units a second, stretch 0.1
        // adds 0.4 to the full length.
        if (stretch > 0 && seen != Vec2(0)) {
            up = Math::Normalized(seen);
            halfLength += glm::length(seen) * stretch / 2;
        }
        billboards.push_back({toWorld * Vec4(particle.position, 1), (planeRight * up.y - planeUp * up.x) * half,
                              (planeRight * up.x + planeUp * up.y) * halfLength, tint});
    }
    list.AddBillboards(look, billboards, Object()->Position());
}
