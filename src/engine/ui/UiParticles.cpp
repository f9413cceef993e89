#include "engine/ui/UiParticles.h"

#include "core/math/Random.h"
#include "engine/ui/draw/Painter.h"

namespace pitfold {

REGISTER_TYPE(UiParticles);

namespace {

constexpr size_t MaxParticles = 1000;
/// Fractions of a particle's life.
constexpr float GrownAt = 0.12f;
constexpr float FadesFrom = 0.7f;
constexpr float AttractedFrom = 0.35f;

float Within(Vec2 range) { return Random::Range(range.x, range.y); }

} // namespace

void UiParticles::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprites", Sprites);
    fields("colors", Colors);
    fields("playOnEnable", PlayOnEnable);
    fields("burst", Burst);
    fields("rate", Rate);
    fields("duration", Duration);
    fields("lifetime", Lifetime);
    fields("speed", Speed);
    fields("angle", Angle);
    fields("size", Size);
    fields("spin", Spin);
    fields("gravity", Gravity);
    fields("drag", Drag);
    fields("attractor", Attractor, Mark::Optional);
}

void UiParticles::Play() {
    _emitting = Rate > 0;
    _emittingFor = 0;
    Emit(Burst);
}

void UiParticles::Emit(int count) {
    const Rect area = GetRect()->LocalRect();
    for (int i = 0; i < count && _particles.size() < MaxParticles; ++i) {
        const float heading = Within(Angle) * Math::DegToRad;
        _particles.push_back({
            .Position = area.Min() + area.Size() * Vec2{Random::Value(), Random::Value()},
            .Velocity = Vec2(std::cos(heading), std::sin(heading)) * Within(Speed),
            .Life = Within(Lifetime),
            .Size = Within(Size),
            .Spin = Within(Spin),
            .SpriteIndex = size_t(Random::Range(0, int(Sprites.size()))),
            .Tint = Colors.empty() ? Color::White() : Random::Pick(Colors),
        });
    }
    SetTicking(true);
}

void UiParticles::Stop() { _emitting = false; }

void UiParticles::Clear() {
    _emitting = false;
    _particles.clear();
}

void UiParticles::OnEnable() {
    Graphic::OnEnable();
    if (PlayOnEnable) Play();
}

void UiParticles::OnDisable() {
    Graphic::OnDisable();
    Clear();
}

void UiParticles::EmitOverTime(float seconds) {
    _owed += Rate * seconds;
    const int due = Math::FloorToInt(_owed);
    _owed -= float(due);
    Emit(due);
    _emittingFor += seconds;
    if (Duration > 0 && _emittingFor >= Duration) _emitting = false;
}

void UiParticles::Update() {
    if (!IsPlaying()) return SetTicking(false);
    const float seconds = Time::UnscaledDelta();
    if (_emitting) EmitOverTime(seconds);
    for (Particle& particle : _particles) {
        particle.Age += seconds;
        particle.Velocity.y -= Gravity * seconds;
        particle.Velocity *= std::exp(-Drag * seconds);
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
    }
    const size_t ended = std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
    for (size_t i = 0; i < ended && Attractor; ++i) ParticleArrived.Raise();
    if (!IsPlaying()) Finished.Raise();
}

void UiParticles::Paint(Painter& painter) {
    const Vec2 goal = Attractor ? Vec2(GetNode()->ToLocalPoint(Attractor->Position())) : Vec2();
    for (const Particle& particle : _particles) {
        const Sprite* sprite = particle.SpriteIndex < Sprites.size() ? Sprites[particle.SpriteIndex].Get() : nullptr;
        if (!sprite) continue;
        const float progress = Math::InverseLerp(0, particle.Life, particle.Age);
        const float pull = Attractor ? Math::InverseLerp(AttractedFrom, 1, progress) : 0;
        const float alpha = Math::InverseLerp(0, GrownAt, progress) * (Attractor ? 1 : Math::InverseLerp(1, FadesFrom, progress));
        const Vec2 center = glm::mix(particle.Position, goal, pull * pull);
        const Color color = Tint * particle.Tint;
        painter.DrawSpriteFitted(*sprite, Rect::FromMinMax(center - particle.Size / 2, center + particle.Size / 2),
                                 color.WithAlpha(color.a * alpha), particle.Angle);
    }
}

} // namespace pitfold
