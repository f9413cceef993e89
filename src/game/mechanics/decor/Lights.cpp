/*
 * Switches lamp and torch materials by how far a tracked node tilts. LampController flips between
 * lit and dark when the tilt crosses its limit. TorchController goes out at once but relights only
 * after a delay, and while lit it can flicker through timers on Decor::Clock. Both check for a
 * renderer in Start and disable themselves without one, and both write to the renderer's own
 * material.
 */
#include "game/mechanics/decor/Lights.h"

#include "core/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

constexpr Color DarkLamp{0.1f, 0.05f, 0.02f};

// Sets the float and the keyword together so that the two can't disagree about the state.
void SetSwitch(Material& material, std::string_view property, const std::string& keyword, bool on) {
    material.SetFloat(property, on ? 1 : 0);
    if (on)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}

} // namespace

REGISTER_TYPE(LampController);

void LampController::Describe(Fields& fields) {
    fields("lampDefinitionID", lampDefinitionID);
    fields("maxTiltAngle", maxTiltAngle);
    fields("lampToTrack", lampToTrack, Mark::Optional);
}

void LampController::Start() {
    if (!lampToTrack) lampToTrack = GetNode()->Parent();
    const Ref<FallingItem> parentFallingItem = lampToTrack ? lampToTrack->GetInParents<FallingItem>() : nullptr;
    // The lamp runs only under an item with the expected ID; a missing item and a wrong ID both
    // disable it.
    if (!parentFallingItem || parentFallingItem->Id() != lampDefinitionID) {
        Log::Warning("[LampController] No FallingItem or wrong ID, disabled on {}", NodeName());
        return SetEnabled(false);
    }
    _renderer = Get<Renderer>();
    if (!_renderer) {
        Log::Error("[LampController] No Renderer found on {}", NodeName());
        return SetEnabled(false);
    }
    // A different shader is only reported; the lamp carries on.
    if (const std::string& shader = _renderer->OwnMaterial().Shader; !shader.ends_with("TARVO/Lamp"))
        Log::Warning("[LampController] Incorrect shader: {} on {}", shader, NodeName());
    LightLamp();
}

void LampController::Update() {
    const float angle = Decor::Tilt(lampToTrack);
    // Returns while the state already fits the tilt, so the material is written only on a change.
    // With a limit of 60, a lit lamp at 70 goes out once, and the next frame returns here.
    if (!lampToTrack || (angle > maxTiltAngle) == isLampExtinguished) return;
    Log::Info("[LampController] Lamp {} - angle: {}", isLampExtinguished ? "relit" : "extinguished", angle);
    SetExtinguished(!isLampExtinguished);
}

void LampController::SetExtinguished(bool extinguished) {
    if (!_renderer) return;
    isLampExtinguished = extinguished;
    Material& lampMaterial = _renderer->OwnMaterial();
    // The two switches get opposite values, so the override colour and the animation are not on
    // together.
    SetSwitch(lampMaterial, "_UseOverrideColor", "_USEOVERRIDECOLOR_ON", extinguished);
    SetSwitch(lampMaterial, "_UseAnimation", "_USEANIMATION_ON", !extinguished);
    lampMaterial.SetColor("_OverrideColor", DarkLamp);
    Log::Info("[LampController] {}",
              extinguished ? "Lamp extinguished - Keywords enabled" : "Lamp lit - Keywords disabled");
}

REGISTER_TYPE(TorchController);

void TorchController::Describe(Fields& fields) {
    fields("maxTiltAngle", maxTiltAngle);
    fields("torchTransform", torchTransform, Mark::Optional);
    fields("powerOnDelay", powerOnDelay);
    fields("enableDyingBattery", enableDyingBattery);
    fields("minFlickerInterval", minFlickerInterval);
    fields("maxFlickerInterval", maxFlickerInterval);
    fields("multipleFlickerChance", multipleFlickerChance);
    fields("minFlickerCount", minFlickerCount);
    fields("maxFlickerCount", maxFlickerCount);
    fields("flickerBurstDelay", flickerBurstDelay);
    fields("lowIntensity", lowIntensity);
    fields("normalIntensity", normalIntensity);
    fields("showDebugLogs", showDebugLogs);
}

void TorchController::Start() {
    // Prefers the parent, and uses the torch's own node when there is none.
    if (!torchTransform) torchTransform = GetNode()->Parent() ? GetNode()->Parent() : GetNode();
    _renderer = Get<Renderer>();
    if (_renderer) return TurnOn();
    Log::Error("[TorchController] No Renderer found!");
    SetEnabled(false);
}

void TorchController::TurnOn() {
    if (!_renderer) return;
    isOff = false;
    SetSwitch(_renderer->OwnMaterial(), "_IsOff", "_ISOFF_ON", false);
    SetLow(false);
    // Draws a fresh time, since the one left from before the torch went out may already have
    // passed.
    ScheduleFlicker();
    Trace("Light turned ON");
}

void TorchController::TurnOff() {
    if (!_renderer) return;
    isOff = true;
    SetSwitch(_renderer->OwnMaterial(), "_IsOff", "_ISOFF_ON", true);
    // Drops an unfinished burst, so that it doesn't resume when the torch comes back on.
    remainingFlickers = 0;
    isInLowState = false;
    Trace("Light turned OFF");
}

void TorchController::ForceFlicker() {
    // Only moves the due time: the flicker comes with a later Update, needs enableDyingBattery,
    // and waits for a burst already under way. A torch that is off is skipped because TurnOn
    // schedules anew.
    if (!isOff) nextFlickerTime = Decor::Clock();
}

void TorchController::SimulateLowBattery() {
    // Update runs the flicker steps only with this flag set, so the level alone would show
    // nothing.
    enableDyingBattery = true;
    SetBatteryLevel(0);
}

void TorchController::SetBatteryLevel(float level) {
    // Lower charge means shorter waits and longer, likelier bursts. The limits belong to the
    // milder side at 0.2 and 0.5, while 0.8 itself still flickers: a level of 0.3 gives a 40%
    // burst chance, waits of 0.3 to 2 s and 1 to 3 flickers.
    if (level < 0.2f)
        Tune(0.7f, {0.1f, 0.5f}, {2, 4});
    else if (level < 0.5f)
        Tune(0.4f, {0.3f, 2}, {1, 3});
    else if (level <= 0.8f)
        Tune(0.2f, {1, 4}, {1, 2});
    else
        SimulateFullBattery();
}

// A flicker already scheduled keeps its time; the new interval counts from the next
// ScheduleFlicker.
void TorchController::Tune(float burstChance, Vec2 interval, Vec2Int count) {
    multipleFlickerChance = burstChance;
    minFlickerInterval = interval.x;
    maxFlickerInterval = interval.y;
    minFlickerCount = count.x;
    maxFlickerCount = count.y;
}

void TorchController::Update() {
    if (!_renderer || !torchTransform) return;
    if (Decor::Tilt(torchTransform) > maxTiltAngle) {
        if (isOff) return;
        // TurnOn leaves the count as it was, so without this reset, time gathered before an
        // earlier relight would shorten the next wait.
        uprightTime = 0;
        return TurnOff();
    }
    if (isOff) {
        uprightTime += Time::Delta();
        if (uprightTime >= powerOnDelay) TurnOn();
    } else if (enableDyingBattery) {
        FlickerStep();
    }
}

void TorchController::FlickerStep() {
    const float now = Decor::Clock();
    // With no flickers remaining the torch waits for nextFlickerTime; otherwise it is inside a
    // burst and waits for nextBurstFlickerTime.
    if (remainingFlickers < 1) {
        if (now < nextFlickerTime) return;
        if (Random::Value() >= multipleFlickerChance) {
            Flicker();
            ScheduleFlicker();
            return Trace("Single flicker");
        }
        // The + 1 lets the maximum itself be drawn, as the upper bound of an integer range is left
        // out.
        remainingFlickers = Random::Range(minFlickerCount, maxFlickerCount + 1);
        Trace(fmt::format("Starting burst of {} flickers", remainingFlickers));
        Flicker();
        // The first flicker of the burst has just happened, so a burst of 1 ends here, while a
        // burst of 3 leaves two for later calls.
        if (--remainingFlickers < 1)
            ScheduleFlicker();
        else
            nextBurstFlickerTime = now + flickerBurstDelay;
        return;
    }
    if (now < nextBurstFlickerTime) return;
    Flicker();
    if (--remainingFlickers < 1) {
        ScheduleFlicker();
        return Trace("Burst flicker complete");
    }
    nextBurstFlickerTime = now + flickerBurstDelay;
    Trace(fmt::format("Burst flicker - {} remaining", remainingFlickers));
}

void TorchController::Flicker() {
    // One flicker is a single flip, not a dip and return. Starting bright, a burst of 3 goes low,
    // high, low and stays low until the next flicker.
    SetLow(!isInLowState);
}

// Needs a renderer: TurnOn and Update check for one before control gets here.
void TorchController::SetLow(bool low) {
    isInLowState = low;
    const float intensity = low ? lowIntensity : normalIntensity;
    SetSwitch(_renderer->OwnMaterial(), "_UseHotspot", "_USEHOTSPOT_ON", !low);
    _renderer->OwnMaterial().SetFloat("_GlobalIntensity", intensity);
    Trace(fmt::format("{} state - Intensity: {}", low ? "LOW" : "HIGH", intensity));
}

void TorchController::ScheduleFlicker() {
    const float interval = Random::Range(minFlickerInterval, maxFlickerInterval);
    // Stored as a point on the same clock that FlickerStep reads, so no countdown has to be
    // updated each frame.
    nextFlickerTime = Decor::Clock() + interval;
    Trace(fmt::format("Next flicker in {:.2f} seconds", interval));
}

void TorchController::Trace(const std::string& text) const {
    if (showDebugLogs) Log::Info("[TorchController] {}", text);
}

} // namespace pitfold
