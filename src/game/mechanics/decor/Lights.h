#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Renderer;

/// A lamp that goes out while its item is tipped over.
class LampController final : public Component {
public:
    void Describe(Fields& fields) override;

    void LightLamp() { SetExtinguished(false); }
    void ExtinguishLamp() { SetExtinguished(true); }

private:
    void Start() override;
    void Update() override;
    void SetExtinguished(bool extinguished);

    std::string lampDefinitionID = "Mine_Lamp";
    float maxTiltAngle = 60;
    Ref<Node> lampToTrack;

    Ref<Renderer> _renderer;
    bool isLampExtinguished = false;
};

/// A torch that is off while tilted, and flickers like a dying battery while it is on.
class TorchController final : public Component {
public:
    void Describe(Fields& fields) override;

    void TurnOn();
    void TurnOff();
    void Toggle() { isOff ? TurnOn() : TurnOff(); }
    void ForceFlicker();
    void SimulateLowBattery();
    void SimulateFullBattery() { enableDyingBattery = false; }
    /// From 0 to 1. It never switches the flickering on.
    void SetBatteryLevel(float level);

private:
    void Start() override;
    void Update() override;
    void SetLow(bool low);
    void ScheduleFlicker();
    /// Between single flickers, and within a burst.
    void FlickerStep();
    /// From the high state to the low one, or back.
    void Flicker();
    void Tune(float burstChance, Vec2 interval, Vec2Int count);
    void Trace(const std::string& text) const;

    float maxTiltAngle = 50;
    Ref<Node> torchTransform;
    float powerOnDelay = 0.3f;
    bool enableDyingBattery = true;
    float minFlickerInterval = 0.2f;
    float maxFlickerInterval = 1.5f;
    float multipleFlickerChance = 0.4f;
    int minFlickerCount = 1;
    int maxFlickerCount = 4;
    float flickerBurstDelay = 0.1f;
    float lowIntensity = 0.25f;
    float normalIntensity = 1;
    bool showDebugLogs = false;

    Ref<Renderer> _renderer;
    bool isOff = false;
    float uprightTime = 0;
    float nextFlickerTime = 0;
    bool isInLowState = false;
    int remainingFlickers = 0;
    float nextBurstFlickerTime = 0;
};

} // namespace pitfold
