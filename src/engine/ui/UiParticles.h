#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

/// Sprites thrown from random points of a rect: confetti, sparkles, or coins that fly to a counter. A `Vec2` below is a
/// range. Runs in unscaled time.
class UiParticles final : public Graphic {
public:
    struct Particle {
        uint64_t Serial;
        /// In local space.
        Vec2 Position, Velocity;
        float Age, Life, Size, Angle, Spin;
        size_t SpriteIndex;
        Color Tint;
    };

    void Describe(Fields& fields) override;

    /// After `Delay`, throws `Burst` particles, then `Rate` a second for `Duration` seconds (0 is for ever).
    void Play();
    void Emit(int count);
    /// Lets the particles in the air finish.
    void Stop();
    void Clear();
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Where it is drawn, on its way to the attractor.
    Vec2 PositionOf(const Particle& particle) const;

    std::vector<AssetRef<Sprite>> Sprites;
    std::vector<Color> Colors;
    bool PlayOnEnable = false;
    /// Particles stay behind when the node moves, as a trail.
    bool WorldSpace = false;
    float Delay = 0;
    int Burst = 0;
    float Rate = 0;
    float Duration = 0;
    Vec2 Lifetime{0.8f, 1.2f};
    Vec2 Speed{200, 500};
    /// Degrees, counter-clockwise from the right.
    Vec2 Angle{0, 360};
    Vec2 Size{40, 60};
    Vec2 Spin;
    float Gravity = 0;
    float Drag = 0;
    /// With an attractor, each particle ends its life by flying there instead of fading.
    Ref<Node> Attractor;

    Event<> Started;
    Event<> ParticleArrived;
    /// The last particle has arrived or faded.
    Event<> Finished;

    void Paint(Painter& painter) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void EmitOverTime(float seconds);

    std::vector<Particle> _particles;
    bool _emitting = false;
    bool _burstDue = false;
    bool _finishDue = false;
    uint64_t _lastSerial = 0;
    Vec3 _lastPosition;
    float _emittingFor = 0;
    float _owed = 0;
};

} // namespace pitfold
