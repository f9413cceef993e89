/*
 * Drives shader values and the drawing order of scene objects. Two components write a sine pulse
 * into a material asset; the others write to a renderer's own material and so leave its neighbours
 * alone. Wobble keeps a fading swing that movement feeds, while LiquidWobble works from the
 * present tilt alone. Both end in SetWobble and write the same two properties, so on one renderer
 * the later update wins.
 */
#include "game/mechanics/decor/Surfaces.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

// Shifts the sine from -1..1 to 0..1 before blending. Between 0 and 2, a clock of 0 gives (0 + 1)
// / 2 = 0.5 and so 1, the middle of the range.
float Pulse(float least, float most, float speed) {
    return Math::Lerp(least, most, (std::sin(Decor::Clock() * speed) + 1) / 2);
}

void SetWobble(Renderer& renderer, Vec2 wobble) {
    renderer.OwnMaterial().SetFloat("_WobbleX", wobble.x);
    renderer.OwnMaterial().SetFloat("_WobbleZ", wobble.y);
}

} // namespace

REGISTER_TYPE(FresnelOscillator);

void FresnelOscillator::Describe(Fields& fields) {
    fields("targetMaterial", targetMaterial);
    fields("minValue", minValue);
    fields("maxValue", maxValue);
    fields("speed", speed);
}

void FresnelOscillator::Update() {
    if (Material* material = targetMaterial.Get()) material->SetFloat("_Fresnel_max", Pulse(minValue, maxValue, speed));
}

REGISTER_TYPE(FresnelModulator);

void FresnelModulator::Describe(Fields& fields) {
    fields("targetMaterial", targetMaterial);
    fields("minPower", minPower);
    fields("maxPower", maxPower);
    fields("speed", speed);
}

void FresnelModulator::Update() {
    if (Material* material = targetMaterial.Get())
        material->SetFloat("_FresnelPower", Pulse(minPower, maxPower, speed));
}

REGISTER_TYPE(SetRenderQueue);

void SetRenderQueue::Describe(Fields& fields) {
    fields("forcedRenderQueue", forcedRenderQueue);
}

void SetRenderQueue::Start() {
    const Ref<Renderer> renderer = Get<Renderer>();
    if (!renderer) return Log::Error("Renderer component not found on this GameObject. Cannot set Render Queue.");
    Log::Info("Render Queue for material '{}' on '{}' set to: {}", renderer->GetMaterial().Key(), NodeName(),
              forcedRenderQueue);
    renderer->OwnMaterial().Queue = forcedRenderQueue;
}

REGISTER_TYPE(Wobble);

void Wobble::Describe(Fields& fields) {
    fields("MaxWobble", MaxWobble);
    fields("WobbleSpeed", WobbleSpeed);
    fields("Recovery", Recovery);
}

void Wobble::Start() {
    rend = Get<Renderer>();
}

void Wobble::Update() {
    constexpr float TurnWeight = 0.2f;
    // The velocity below is divided by the delta, so an update without elapsed time is left out.
    if (!rend || Time::Delta() <= 0) return;
    time += Time::Delta();
    _wobbleAmountToAdd = Math::Lerp(_wobbleAmountToAdd, Vec2(0), Time::Delta() * Recovery);
    SetWobble(*rend, _wobbleAmountToAdd * std::sin(2 * Math::Pi * WobbleSpeed * time));

    // Old minus new position, so the push points against the motion and the liquid lags behind. It
    // joins the swing after SetWobble and shows from the next update on.
    const Vec3 velocity = (lastPos - GetNode()->Position()) / Time::Delta();
    const Vec3 angularVelocity = GetNode()->Euler() - lastRot;
    const Vec2 push(velocity.x + angularVelocity.z * TurnWeight, velocity.z + angularVelocity.x * TurnWeight);
    // The clamp bounds what one update can add, at the default MaxWobble to 0.03 per axis, however
    // far the node has jumped.
    _wobbleAmountToAdd += glm::clamp(push, -1.0f, 1.0f) * MaxWobble;
    lastPos = GetNode()->Position();
    lastRot = GetNode()->Euler();
}

REGISTER_TYPE(LiquidWobble);

void LiquidWobble::Describe(Fields& fields) {
    fields("targetRenderer", targetRenderer, Mark::Optional);
}

void LiquidWobble::OnCreate() {
    if (!targetRenderer) targetRenderer = GetInChildren<Renderer>();
}

void LiquidWobble::Update() {
    if (targetRenderer) SetWobble(*targetRenderer, -Vec2(GetNode()->Up().x, GetNode()->Up().z));
}

} // namespace pitfold
