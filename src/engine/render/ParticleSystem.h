#pragma once

#include "engine/render/Renderer.h"

namespace pitfold {

enum class EmitterShape { Sphere, Hemisphere, Cone, Disc, Ring, Box };
ENUM_NAMES(EmitterShape, Sphere, Hemisphere, Cone, Disc, Ring, Box)

/// The built-in pictures.
enum class ParticleLook { Glow, Dot, Star, Spark, Ring, Square, Puff, Bolt };
ENUM_NAMES(ParticleLook, Glow, Dot, Star, Spark, Ring, Square, Puff, Bolt)

enum class ParticleFacing { Camera, Up, Velocity };
ENUM_NAMES(ParticleFacing, Camera, Up, Velocity)

/// Emits small pictures about its node's y axis (docs/models.md lists the fields). The node's scale scales the whole
/// effect. `Play`, `Stop`, `Clear` and `IsAlive` include the systems below it. It never draws on the shared `Random`.
class ParticleSystem final : public Renderer {
public:
    ParticleSystem();
    void Describe(Fields& fields) override;

    /// Starts again from the beginning. Does nothing on an inactive node.
    void Play();
    /// Stops emitting; what is in the air lives on.
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return _emitting; }
    /// Emitting, or with particles left.
    bool IsAlive() const;
    int ParticleCount() const { return int(_particles.size()); }

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    const Mesh* MeshFor(const Camera& camera) override;
    Mat4 DrawMatrix(const Camera& camera) const override { return Mat4(1); }

    bool PlayOnEnable = false;
    bool Loop = false;
    /// Destroys the node when the effect has run out.
    bool DestroyWhenDone = false;
    bool UnscaledTime = false;
    float Delay = 0;
    float Duration = 1;
    /// At the start of each round, and for each second.
    int Burst = 0;
    float Rate = 0;

    EmitterShape Shape = EmitterShape::Sphere;
    float Radius = 0;
    float ConeAngle = 25;
    Vec3 BoxSize{1};

    /// Each pair is the least and the most; one number serves for both.
    Vec2 Lifetime{1};
    Vec2 Speed{1};
    Vec2 StartSize{0.3f};
    Vec2 Spin;
    /// Upward speed, on top of `Speed`.
    Vec2 Lift;
    float Gravity = 0;
    float Drag = 0;
    /// Degrees a second round the y axis.
    float Orbit = 0;
    /// Whether particles stay behind when the node moves.
    bool WorldSpace = false;

    ParticleLook Look = ParticleLook::Glow;
    ParticleFacing Facing = ParticleFacing::Camera;
    bool Additive = false;
    /// Each particle takes one.
    std::vector<Color> Colors{Color::White()};
    /// Evenly spaced over a particle's life.
    std::vector<float> SizeOverLife{1};
    std::vector<float> AlphaOverLife{1, 1, 0};

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size = 0, angle = 0, spin = 0, age = 0, lifetime = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    Material& DefaultMaterial() const override;

    void Begin();
    void AdvanceEmitter(float seconds);
    void AdvanceParticles(float seconds);
    Particle NewParticle();
    float UniformScale() const;
    float Draw(Vec2 range);

    std::vector<Particle> _particles;
    Mesh _quads;
    uint32_t _randomState = 0;
    float _time = 0;
    float _owed = 0;
    bool _emitting = false;
    bool _burstDue = false;
};

} // namespace pitfold
