/*
 * Simulates short-lived sprites in the node's local space and paints them. Play and Emit turn
 * ticking on; from then Update moves and ages the particles, adds those that are due, drops those
 * that have outlived their life and raises the events. `_emitting` says that more are to come,
 * while `_finishDue` says that Finished is still owed, and ticking ends once that is cleared. The
 * pull of the attractor is worked out in PositionOf when drawing and is not written back into a
 * particle's position.
 */
#include "engine/ui/UiParticles.h"

#include "core/math/Random.h"
#include "engine/scene/MotionHold.h"
#include "engine/ui/draw/Painter.h"

namespace pitfold {

REGISTER_TYPE(UiParticles);

namespace {

// Emit stops at this many in the air and drops the rest of its count; they are not made up for
// later.
constexpr size_t MaxParticles = 1000;
/// Fractions of a particle's life.
constexpr float GrownAt = 0.12f;
constexpr float FadesFrom = 0.7f;
constexpr float AttractedFrom = 0.35f;

float Within(Vec2 range) {
    return Random::Range(range.x, range.y);
}

} // namespace

void UiParticles::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("sprites", Sprites);
    fields("colors", Colors);
    fields("playOnEnable", PlayOnEnable);
    fields("worldSpace", WorldSpace);
    fields("delay", Delay);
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
    _emitting = _burstDue = _finishDue = true;
    // The clock starts below zero to hold the delay: with a Delay of 0.5 it reads -0.5, and
    // emission begins when it gets to 0. Without a delay, the call with 0 seconds below throws the
    // burst at once.
    _emittingFor = -Delay;
    SetTicking(true);
    Started.Raise();
    EmitOverTime(0);
}

void UiParticles::Emit(int count) {
    const Rect area = GetRect()->LocalRect();
    // Update does not track the node while nothing is ticking, so the position is taken afresh;
    // otherwise the first frame of a trail would be shifted by all the node's travel since the
    // last one.
    if (_particles.empty()) _lastPosition = GetNode()->Position();
    for (int i = 0; i < count && _particles.size() < MaxParticles; ++i) {
        const float heading = Within(Angle) * Math::DegToRad;
        _particles.push_back({
            .Serial = ++_lastSerial,
            .Position = area.Min() + area.Size() * Vec2{Random::Value(), Random::Value()},
            .Velocity = Vec2(std::cos(heading), std::sin(heading)) * Within(Speed),
            .Life = Within(Lifetime),
            .Size = Within(Size),
            .Spin = Within(Spin),
            .SpriteIndex = size_t(Random::Range(0, int(Sprites.size()))),
            .Tint = Colors.empty() ? Color::White() : Random::Pick(Colors),
        });
    }
    _finishDue = true;
    SetTicking(true);
}

void UiParticles::Stop() {
    _emitting = false;
}

// Drops `_finishDue` as well, so a cleared effect does not raise Finished, whereas a stopped one
// does when its last particle ends.
void UiParticles::Clear() {
    _emitting = _finishDue = false;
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
    _emittingFor += seconds;
    if (_emittingFor < 0) return;
    // Carries the fraction over between frames: at a Rate of 20 and frames of 0.016 s, 0.32 is
    // owed each time, so the fourth frame reaches 1.28, emits one and keeps 0.28.
    _owed += Rate * seconds;
    const int due = Math::FloorToInt(_owed);
    _owed -= float(due);
    Emit(due + (std::exchange(_burstDue, false) ? Burst : 0));
    if (Rate <= 0 || (Duration > 0 && _emittingFor >= Duration)) _emitting = false;
}

void UiParticles::Update() {
    if (!_finishDue) return SetTicking(false);
    // Decoration holds; what flies somewhere goes on, since something waits for it to arrive.
    if (!Attractor && MotionHold::IsHeld(*GetNode())) return;
    const float seconds = Time::UnscaledDelta();
    // The node's old position seen from where it is now: after a move of 10 to the right it is 10
    // to the left, and adding that keeps a trail's particles in place.
    const Vec2 leftBehind = GetNode()->ToLocalPoint(std::exchange(_lastPosition, GetNode()->Position()));
    for (Particle& particle : _particles) {
        if (WorldSpace) particle.Position += leftBehind;
        particle.Age += seconds;
        particle.Velocity.y -= Gravity * seconds;
        // The exponential makes drag independent of the frame rate: a Drag of 2 over half a second
        // leaves about 37% of the speed, in however many steps.
        particle.Velocity *= std::exp(-Drag * seconds);
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
    }
    if (_emitting) EmitOverTime(seconds);
    const size_t ended =
        std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
    for (size_t i = 0; i < ended && Attractor; ++i)
        ParticleArrived.Raise();
    // The flag is cleared before the event is raised, so a handler may call Play again and its new
    // run will owe a Finished of its own.
    if (!IsPlaying() && std::exchange(_finishDue, false)) Finished.Raise();
}

Vec2 UiParticles::PositionOf(const Particle& particle) const {
    if (!Attractor) return particle.Position;
    // Runs from 0 at 35% of the life to 1 at its end, and is squared for a slow start: halfway
    // between, the particle has gone a quarter of the way.
    const float pull = Math::InverseLerp(AttractedFrom * particle.Life, particle.Life, particle.Age);
    return glm::mix(particle.Position, Vec2(GetNode()->ToLocalPoint(Attractor->Position())), pull * pull);
}

void UiParticles::Paint(Painter& painter) {
    for (const Particle& particle : _particles) {
        const Sprite* sprite = particle.SpriteIndex < Sprites.size() ? Sprites[particle.SpriteIndex].Get() : nullptr;
        if (!sprite) continue;
        const float progress = Math::InverseLerp(0, particle.Life, particle.Age);
        // Fades in over the first 12% of the life and out over the last 30%, so alpha is half at
        // 6% and at 85%. With an attractor there is no fading out.
        const float alpha =
            Math::InverseLerp(0, GrownAt, progress) * (Attractor ? 1 : Math::InverseLerp(1, FadesFrom, progress));
        const Vec2 center = PositionOf(particle);
        const Color color = Tint * particle.Tint;
        painter.DrawSpriteFitted(*sprite, Rect::FromMinMax(center - particle.Size / 2, center + particle.Size / 2),
                                 color.WithAlpha(color.a * alpha), particle.Angle);
    }
}

} // namespace pitfold
