/*
 * Moves particles on the CPU and turns them into one mesh of quads for each camera. `Begin` starts
 * a round and the ticking; `LateUpdate` then ages what is in the air, emits more, and stops
 * ticking once nothing is left. Particles are kept in the node's space, or in the world's with
 * `WorldSpace`, and spawning, movement, bounds and drawing must all agree on which.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleAtlas.h"
#include "engine/render/Texture.h"

namespace pitfold {
namespace {

constexpr size_t MaxParticles = 1000;
constexpr float ShortestRound = 0.02f;
/// How much longer than wide a particle is when it follows its velocity.
constexpr float Stretch = 2.5f;

// Reads evenly spaced values with blending: {1, 1, 0} at 0.75 lies halfway between the last two
// and gives 0.5. The second index is capped because t = 1 lands on the last value. An empty list
// counts as 1.
float Sample(const std::vector<float>& values, float t) {
    if (values.empty()) return 1;
    const float place = Math::Clamp01(t) * float(values.size() - 1);
    const size_t index = size_t(place);
    return Math::Lerp(values[index], values[std::min(index + 1, values.size() - 1)], place - float(index));
}

Material MakeMaterial(BlendMode blend) {
    Material material;
    material.Lit = false;
    material.TwoSided = true;
    material.Blend = blend;
    material.MainTexture = ParticleAtlas::GetTexture();
    return material;
}

} // namespace

REGISTER_TYPE(ParticleSystem);

ParticleSystem::ParticleSystem() {
    CastShadows = false;
}

void ParticleSystem::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("playOnEnable", PlayOnEnable);
    fields("loop", Loop);
    fields("destroyWhenDone", DestroyWhenDone);
    fields("unscaledTime", UnscaledTime);
    fields("delay", Delay);
    fields("duration", Duration);
    fields("burst", Burst);
    fields("rate", Rate);
    fields("shape", Shape);
    fields("radius", Radius);
    fields("coneAngle", ConeAngle);
    fields("boxSize", BoxSize);
    fields("lifetime", Lifetime);
    fields("speed", Speed);
    fields("size", StartSize);
    fields("spin", Spin);
    fields("lift", Lift);
    fields("gravity", Gravity);
    fields("drag", Drag);
    fields("orbit", Orbit);
    fields("worldSpace", WorldSpace);
    fields("look", Look);
    fields("facing", Facing);
    fields("additive", Additive);
    fields("colors", Colors);
    fields("sizeOverLife", SizeOverLife);
    fields("alphaOverLife", AlphaOverLife);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (PlayOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _emitting = false;
    _particles.clear();
}

void ParticleSystem::Play() {
    // Calls `Begin` rather than `Play` on each system, since this walk already reaches those
    // further down.
    for (const Ref<ParticleSystem>& system : GetAllInChildren<ParticleSystem>())
        if (system->IsActiveAndEnabled()) system->Begin();
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetAllInChildren<ParticleSystem>())
        system->_emitting = false;
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetAllInChildren<ParticleSystem>())
        system->_particles.clear();
}

bool ParticleSystem::IsAlive() const {
    return std::ranges::any_of(GetAllInChildren<ParticleSystem>(), [](const Ref<ParticleSystem>& system) {
        return system->_emitting || !system->_particles.empty();
    });
}

void ParticleSystem::Begin() {
    // Time starts below zero, and nothing is emitted until it has climbed past the delay.
    // Particles still in the air are kept.
    _time = -Delay;
    _owed = 0;
    _emitting = true;
    _burstDue = true;
    SetTicking(true);
}

void ParticleSystem::Emit(int count) {
    // Seeded at the first emission, from the slot, so that systems in different slots differ. The
    // lowest bit is set because `Draw` could never leave a state of zero. `LateUpdate` also takes
    // a nonzero state to mean that this system has emitted.
    if (_randomState == 0) _randomState = Handle().Slot * 2654435761u | 1;
    // Beyond the limit, further particles are dropped, not queued.
    for (int i = 0; i < count && _particles.size() < MaxParticles; ++i)
        _particles.push_back(NewParticle());
    SetTicking(true);
}

void ParticleSystem::LateUpdate() {
    // Noted before advancing, so that the frame in which the last particle dies still updates the
    // bounds.
    const bool wasRunning = _emitting || !_particles.empty();
    const float seconds = UnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    // Old particles move before new ones are added, so a new one is first drawn where it was born.
    AdvanceParticles(seconds);
    if (_emitting) AdvanceEmitter(seconds);
    if (wasRunning) BoundsChanged();
    if (_emitting || !_particles.empty()) return;
    // A system that has not emitted yet is not destroyed. While systems below are alive, this one
    // keeps ticking in order to ask again next frame.
    if (DestroyWhenDone && _randomState != 0) {
        if (IsAlive()) return;
        GetNode()->Destroy();
    }
    SetTicking(false);
}

void ParticleSystem::AdvanceEmitter(float seconds) {
    _time += seconds;
    if (_time < 0) return;
    if (std::exchange(_burstDue, false)) Emit(Burst);
    // The fraction is carried over: a rate of 90 at 60 frames a second owes 1.5, emits 1 and keeps
    // 0.5, then emits 2 in the next frame.
    _owed += Rate * seconds;
    Emit(Math::TruncateToInt(_owed));
    _owed -= std::trunc(_owed);
    if (_time < std::max(Duration, ShortestRound)) return;
    // The next round starts at zero, not at `-Delay`, so the delay comes only once. Its burst
    // follows in the next frame if `Loop` is set.
    _time = 0;
    _burstDue = true;
    _emitting = Loop;
}

void ParticleSystem::AdvanceParticles(float seconds) {
    if (_particles.empty()) return;
    // World-space velocities already contain the node's scale, so gravity must be scaled to match.
    // In node space the scale is applied when drawing.
    const Vec3 fall = -Math::Up * Gravity * seconds * (WorldSpace ? UniformScale() : 1);
    // The exponential makes drag independent of the frame rate: two half steps slow a particle as
    // much as one whole step.
    const float kept = std::exp(-Drag * seconds);
    const Quat turn = Math::AngleAxis(Orbit * seconds, Math::Up);
    const Vec3 axis = WorldSpace ? GetNode()->Position() : Vec3();
    for (Particle& particle : _particles) {
        particle.age += seconds;
        // The velocity turns along with the position, so that a particle keeps its heading
        // relative to the axis it orbits.
        particle.velocity = turn * (particle.velocity * kept + fall);
        particle.position = axis + turn * (particle.position - axis) + particle.velocity * seconds;
        particle.angle += particle.spin * seconds;
    }
    // What remains has an age below its lifetime, so the share of life in `MeshFor` stays under 1.
    std::erase_if(_particles, [](const Particle& particle) { return !(particle.age < particle.lifetime); });
}

float ParticleSystem::Draw(Vec2 range) {
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    // Uses the upper 24 bits, which a float holds exactly, so the share lies from 0 up to but not
    // including 1.
    return Math::Lerp(range.x, range.y, float(_randomState >> 8) / float(1 << 24));
}

ParticleSystem::Particle ParticleSystem::NewParticle() {
    const float bearing = Draw({0, 2 * Math::Pi});
    const Vec3 outward(std::sin(bearing), 0, std::cos(bearing));
    // Gives a unit vector of the given height: a rise of 0.6 leaves 0.8 outward. Drawing the rise
    // evenly spreads directions evenly over the sphere.
    const auto withRise = [&](float rise) { return outward * std::sqrt(1 - rise * rise) + Math::Up * rise; };
    Vec3 position;
    Vec3 direction = outward;
    switch (Shape) {
    case EmitterShape::Sphere:
    case EmitterShape::Hemisphere:
        direction = withRise(Draw({Shape == EmitterShape::Sphere ? -1 : 0, 1}));
        position = direction * Radius;
        break;
    // A rise between the cosine of the angle and 1 stays within the cone: for 25 degrees, from
    // about 0.906. The position then comes from the disc.
    case EmitterShape::Cone: direction = withRise(Draw({std::cos(ConeAngle * Math::DegToRad), 1})); [[fallthrough]];
    // The root spreads particles evenly over the area: a draw of 0.25 lands at half the radius,
    // which encloses a quarter of the disc.
    case EmitterShape::Disc: position = outward * Radius * std::sqrt(Draw({0, 1})); break;
    case EmitterShape::Ring: position = outward * Radius; break;
    case EmitterShape::Box:
        position = BoxSize * Vec3{Draw({-0.5f, 0.5f}), Draw({-0.5f, 0.5f}), Draw({-0.5f, 0.5f})};
        direction = Math::Up;
        break;
    }

    Particle particle{.position = position, .velocity = direction * Draw(Speed)};
    particle.velocity.y += Draw(Lift);
    particle.size = Draw(StartSize);
    particle.spin = Draw(Spin);
    particle.angle = Spin != Vec2() ? Draw({0, 360}) : 0;
    particle.lifetime = Draw(Lifetime);
    // The remainder guards against a draw that rounds up to the size itself.
    if (!Colors.empty()) particle.color = Colors[size_t(Draw({0, float(Colors.size())})) % Colors.size()];
    // Converted once at birth, so later moves of the node leave the particle behind. The 0 keeps
    // the node's position out of the velocity.
    if (WorldSpace) {
        particle.position = GetNode()->ToWorldPoint(particle.position);
        particle.velocity = GetNode()->WorldMatrix() * Vec4(particle.velocity, 0);
        particle.size *= UniformScale();
    }
    return particle;
}

float ParticleSystem::UniformScale() const {
    // Only x is read, so the sizes of particles assume an even scale; a mirrored node still gives
    // a positive one.
    return std::abs(GetNode()->WorldScale().x);
}

Bounds ParticleSystem::LocalBounds() const {
    if (_particles.empty()) return {};
    // Takes the largest size of a whole life, and the stretch whatever the facing, so the box does
    // not depend on age.
    const float growth = Stretch * (SizeOverLife.empty() ? 1 : std::ranges::max(SizeOverLife));
    Bounds bounds{_particles.front().position};
    for (const Particle& particle : _particles)
        bounds.Encapsulate(Bounds::FromSize(particle.position, Vec3(particle.size * growth)));
    return bounds;
}

Bounds ParticleSystem::WorldBounds() const {
    // World-space particles need no transform; applying the node's matrix would move them twice.
    return WorldSpace && !_particles.empty() ? LocalBounds() : Renderer::WorldBounds();
}

const Mesh* ParticleSystem::MeshFor(const Camera& camera) {
    if (_particles.empty()) return nullptr;
    // The quads are built in world space, because `DrawMatrix` is the identity.
    const Mat4 toWorld = WorldSpace ? Mat4(1) : GetNode()->WorldMatrix();
    const float scale = WorldSpace ? 1 : UniformScale();
    const Ref<Node> eye = camera.GetNode();
    const Vec3 planeRight = Facing == ParticleFacing::Up ? GetNode()->Right() : eye->Right();
    const Vec3 planeUp = Facing == ParticleFacing::Up ? GetNode()->Forward() : eye->Up();
    const Rect uv = GetMaterial() ? Rect{0, 0, 1, 1} : ParticleAtlas::UvOf(Look);

    MeshData quads;
    for (const Particle& particle : _particles) {
        const float life = particle.age / particle.lifetime;
        const float half = particle.size * scale * Sample(SizeOverLife, life) / 2;
        float angle = particle.angle * Math::DegToRad;
        if (Facing == ParticleFacing::Velocity) {
            const Vec3 velocity = toWorld * Vec4(particle.velocity, 0);
            // The angle runs from the plane's up towards its right, so a velocity along
            // `planeRight` gives 90 degrees and the quad's long side follows it.
            angle = std::atan2(glm::dot(velocity, planeRight), glm::dot(velocity, planeUp));
        }
        const float length = Facing == ParticleFacing::Velocity ? half * Stretch : half;
        const Vec3 right = (planeRight * std::cos(angle) - planeUp * std::sin(angle)) * half;
        const Vec3 up = (planeUp * std::cos(angle) + planeRight * std::sin(angle)) * length;
        const Vec3 center = toWorld * Vec4(particle.position, 1);
        const Color32 color = Color32::From(particle.color.WithAlpha(particle.color.a * Sample(AlphaOverLife, life)));
        // The indices go in before the vertices, while the vertex count is still the number of
        // this quad's first corner: the second quad gets 4, 5, 6, 4, 6, 7.
        for (uint32_t corner : {0, 1, 2, 0, 2, 3})
            quads.Indices.push_back(uint32_t(quads.Vertices.size()) + corner);
        for (Vec2 corner : {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)})
            quads.Vertices.push_back({center + right * (2 * corner.x - 1) + up * (1 - 2 * corner.y), Math::Up,
                                      uv.Min() + uv.Size() * corner, color});
    }
    // The same mesh is refilled at each call, so the result holds for this camera only until the
    // next call.
    _quads.SetData(std::move(quads));
    return &_quads;
}

Material& ParticleSystem::DefaultMaterial() const {
    // Shared by all systems without a material of their own, so a change to it shows in each of
    // them.
    static Material blended = MakeMaterial(BlendMode::Alpha);
    static Material added = MakeMaterial(BlendMode::Additive);
    return Additive ? added : blended;
}

} // namespace pitfold
