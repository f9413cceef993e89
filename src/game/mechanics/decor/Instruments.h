#pragma once

#include "core/math/Random.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Renderer;

/// Bars that dance to what is being heard. Its material's shader draws them.
class EqualizerManager final : public Component {
public:
    void Describe(Fields& fields) override;

    struct Band {
        int FirstBin = 0;
        int LastBin = 0;
        bool operator==(const Band&) const = default;
    };
    static constexpr int MaxColumns = 64;

    /// From 20 Hz to 18 kHz in equal steps of pitch; no two share a bin while there are enough.
    static std::vector<Band> BuildBands(int columns, float freqPerBin);

private:
    void Start() override;
    void Update() override;
    void Analyse();

    int _columns = 5;
    float _sensitivity = 5;
    float _attackSpeed = 28;
    float _releaseSpeed = 5;
    float _bassDampener = 0.7f;
    float _trebleBoost = 8;

    Ref<Renderer> _renderer;
    std::vector<Band> _bands;
    std::array<float, MaxColumns> _columnValues{};
    Vec4 _uvBounds{0, 0, 1, 1};
};

/// Swings its arm, a little faster when the hole is near.
class Metronome final : public Component {
public:
    void Describe(Fields& fields) override;

    void Play() { _running = true; }
    void Pause() { _running = false; }
    void Stop();
    void RecenterNow();

private:
    void OnCreate() override;
    void Start() override { _running = PlayOnStart; }
    void Update() override;

    Ref<Node> Arm;
    float AmplitudeDeg = 25;
    bool PlayOnStart = true;
    float NearRadius = 3;
    float FarBPM = 40;
    float NearBPM = 50;
    float BpmLerpSpeed = 3;
    bool AutoFindHole = true;
    Ref<Node> Player;

    Quat _baseRot;
    bool _running = false;
    float _phase = 0;
    float _currentBPM = 0;
};

/// Pulses to a noisy beat, with a kick now and then.
class HeadphoneBounce final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

    std::vector<Ref<Node>> targets;
    float baseAmplitude = 0.18f;
    bool compensateY = true;
    float yCompensation = 0.6f;
    float noiseFrequency = 5;
    float kickProbabilityPerSecond = 0.8f;
    Vec2 kickStrengthRange{0.7f, 1.4f};
    float kickDecay = 16;
    float smoothing = 12;
    /// Negative for a different beat each time.
    int seed = -1;

    std::vector<Vec3> originalScales;
    float phase = 0;
    float kick = 0;
    SeededRandom _random{0};
};

} // namespace pitfold
