#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pitfold {

/// Sprites thrown from random points of a rect: confetti, sparkles, or coins that fly to a counter. A `Vec2` below is a
/// range. Runs in unscaled time.
class UiParticles final : public Graphic {
public:
    void Describe(Fields& fields) override;

    /// Throws `Burst` particles, then `Rate` a second for `Duration` seconds (for ever if that is 0).
    void Play();
    void Emit(int count);
    /// Lets the particles in the air finish.
    void Stop();
    void Clear();
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }

    std::vector<AssetRef<Sprite>> Sprites;
    std::vector<Color> Colors;
    bool PlayOnEnable = false;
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

    Event<> ParticleArrived;
    /// The last particle has arrived or faded.
    Event<> Finished;

    void Paint(Painter& painter) override;

private:
    struct Particle {
        Vec2 Position, Velocity;
        float Age, Life, Size, Angle, Spin;
        size_t SpriteIndex;
        Color Tint;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void EmitOverTime(float seconds);

    std::vector<Particle> _particles;
    bool _emitting = false;
    float _emittingFor = 0;
    float _owed = 0;
};

} // namespace pitfold
