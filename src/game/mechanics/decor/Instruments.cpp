/*
 * Drives musical props from sound, time and noise. EqualizerManager groups spectrum bins into
 * bands, smooths one level per column and hands the levels to a shader. Metronome advances a phase
 * at a tempo that depends on the distance to the player node, and HeadphoneBounce scales its
 * targets by noise plus random kicks. The last two work from a rest pose stored in OnCreate, so
 * their motion doesn't build up.
 */
#include "game/mechanics/decor/Instruments.h"

#include "engine/anim/Noise.h"
#include "engine/audio/Audio.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

// Used both to skip frames and to scale the time step in Analyse, so changing it leaves the speed
// of the bars about the same.
constexpr int FramesPerAnalysis = 3;

} // namespace

REGISTER_TYPE(EqualizerManager);

void EqualizerManager::Describe(Fields& fields) {
    fields("_columns", _columns);
    fields("_sensitivity", _sensitivity);
    fields("_attackSpeed", _attackSpeed);
    fields("_releaseSpeed", _releaseSpeed);
    fields("_bassDampener", _bassDampener);
    fields("_trebleBoost", _trebleBoost);
}

std::vector<EqualizerManager::Band> EqualizerManager::BuildBands(int columns, float freqPerBin) {
    constexpr int LastBin = Audio::SpectrumSize - 1;
    const auto binAt = [&](int edge) {
        // Edges are evenly spaced in the logarithm of frequency. With 5 columns, edge 0 is 20 Hz,
        // edge 1 about 78 Hz, edge 2 about 304 Hz and edge 5 about 18 kHz.
        return Math::FloorToInt(std::pow(10.0, 1.30103 + 2.9542422 * edge / columns) / freqPerBin);
    };
    std::vector<Band> bands;
    for (int k = 0; k < columns; ++k) {
        // A band begins after the previous one's last bin. At 30 Hz per bin and 5 columns, the
        // first band is bins 0 to 2 and the second 3 to 10. Once the bins run out, the clamp lets
        // the remaining bands share the last one.
        const int first = Math::Clamp(std::max(bands.empty() ? 0 : bands.back().LastBin + 1, binAt(k)), 0, LastBin);
        bands.push_back({first, Math::Clamp(binAt(k + 1), first, LastBin)});
    }
    return bands;
}

void EqualizerManager::Start() {
    _renderer = Get<Renderer>();
    const Ref<MeshRenderer> screen = Get<MeshRenderer>();
    const Mesh* mesh = screen ? screen->GetMesh().Get() : nullptr;
    // Leaving early keeps the default bounds of 0 to 1; scanning no vertices would leave
    // infinities.
    if (!mesh || mesh->Data().Vertices.empty()) return;
    Vec2 least(INFINITY);
    Vec2 most(-INFINITY);
    for (const MeshVertex& vertex : mesh->Data().Vertices) {
        least = glm::min(least, vertex.Uv);
        most = glm::max(most, vertex.Uv);
    }
    _uvBounds = Vec4(least, most);
    Log::Info("[Equalizer] Mesh UV bounds: U[{:.3f}..{:.3f}] V[{:.3f}..{:.3f}]", least.x, most.x, least.y, most.y);
}

void EqualizerManager::Analyse() {
    // Keeps the column count within the fixed array of levels, which is indexed by band below.
    _columns = Math::Clamp(_columns, 1, MaxColumns);
    if (int(_bands.size()) != _columns) {
        // The spectrum spans half the sample rate, so this is the width of one bin in Hz.
        _bands = BuildBands(_columns, float(Audio::SampleRate) / (2 * Audio::SpectrumSize));
        // Clears the levels beyond the current count, so columns that were dropped don't keep
        // stale heights.
        std::fill(_columnValues.begin() + _columns, _columnValues.end(), 0.0f);
    }
    std::array<float, Audio::SpectrumSize> spectrum{};
    Audio::GetSpectrum(spectrum);
    for (size_t k = 0; k < _bands.size(); ++k) {
        const auto [first, last] = _bands[k];
        float squares = 0;
        for (int bin = first; bin <= last; ++bin)
            squares += spectrum[size_t(bin)] * spectrum[size_t(bin)];
        // Gain rises from bass to treble: with 5 columns and the defaults, the middle one gets
        // 4.35. The max avoids dividing by zero for a single column.
        const float gain = Math::Lerp(_bassDampener, _trebleBoost, float(k) / float(std::max(_columns - 1, 1)));
        // The root mean square keeps wide bands from winning by their number of bins. BuildBands
        // gives each band at least one bin, so the divisor isn't zero.
        const float target = Math::Clamp01(std::sqrt(squares / float(last - first + 1)) * _sensitivity * gain);
        const float speed = target > _columnValues[k] ? _attackSpeed : _releaseSpeed;
        // Covers the frames since the last analysis: at 60 frames per second and a release speed
        // of 5, a column falls a quarter of the way.
        _columnValues[k] = Math::Lerp(_columnValues[k], target, Time::Delta() * FramesPerAnalysis * speed);
    }
}

void EqualizerManager::Update() {
    if (!_renderer) return;
    if (Time::FrameCount() % FramesPerAnalysis == 0) Analyse();
    _renderer->Overrides().SetFloats("_Weights", _columnValues);
    _renderer->Overrides().SetFloat("_Columns", float(_columns));
    _renderer->Overrides().SetVector("_UVBounds", _uvBounds);
}

REGISTER_TYPE(Metronome);

void Metronome::Describe(Fields& fields) {
    fields("Arm", Arm, Mark::Optional);
    fields("AmplitudeDeg", AmplitudeDeg);
    fields("PlayOnStart", PlayOnStart);
    fields("NearRadius", NearRadius);
    fields("FarBPM", FarBPM);
    fields("NearBPM", NearBPM);
    fields("BpmLerpSpeed", BpmLerpSpeed);
    fields("AutoFindHole", AutoFindHole);
    fields("Player", Player, Mark::Optional);
}

void Metronome::OnCreate() {
    if (!Arm) Arm = GetNode();
    if (AutoFindHole && !Player) Player = Decor::HoleNode();
    _baseRot = Arm->LocalRotation();
    _currentBPM = std::max(FarBPM, 1.0f);
}

// Unlike Pause, which keeps the phase so that Play resumes mid-swing, this rewinds the swing and
// the tempo.
void Metronome::Stop() {
    _running = false;
    _phase = 0;
    _currentBPM = FarBPM;
    RecenterNow();
}

void Metronome::RecenterNow() {
    if (Arm) Arm->SetLocalRotation(_baseRot);
}

void Metronome::Update() {
    if (!_running || !Arm) return;
    const bool isNear = Player && glm::distance(Player->Position(), Arm->Position()) <= NearRadius;
    _currentBPM = Math::Lerp(_currentBPM, isNear ? NearBPM : FarBPM, 1 - std::exp(-BpmLerpSpeed * Time::Delta()));
    // Accumulating the phase, instead of multiplying the clock by the tempo, avoids a jump when
    // the tempo changes. At 40 BPM a full swing there and back takes 1.5 s.
    _phase = Math::Repeat(_phase + Time::Delta() * _currentBPM / 60, 1);
    // With an amplitude of 25, phase 0 is -25 degrees, 0.25 is the rest pose and 0.5 is +25.
    Arm->SetLocalRotation(_baseRot * Math::AngleAxis(-AmplitudeDeg * std::cos(2 * Math::Pi * _phase), Math::Forward));
}

REGISTER_TYPE(HeadphoneBounce);

void HeadphoneBounce::Describe(Fields& fields) {
    fields("targets", targets);
    fields("baseAmplitude", baseAmplitude);
    fields("compensateY", compensateY);
    fields("yCompensation", yCompensation);
    fields("noiseFrequency", noiseFrequency);
    fields("kickProbabilityPerSecond", kickProbabilityPerSecond);
    fields("kickStrengthRange", kickStrengthRange);
    fields("kickDecay", kickDecay);
    fields("smoothing", smoothing);
    fields("seed", seed);
}

void HeadphoneBounce::OnCreate() {
    if (targets.empty()) {
        Log::Warning("[HeadphoneBounce] No targets assigned.");
        return SetEnabled(false);
    }
    for (const Ref<Node>& target : targets)
        originalScales.push_back(target ? target->LocalScale() : Vec3(1));
    _random = SeededRandom(seed < 0 ? int(Time::FrameCount()) : seed);
    // Picks a row of the noise field, so differently seeded instances pulse differently.
    phase = float(_random.NextDouble()) * 1000;
}

void HeadphoneBounce::OnDisable() {
    for (size_t i = 0; i < originalScales.size(); ++i)
        if (targets[i]) targets[i]->SetLocalScale(originalScales[i]);
}

void HeadphoneBounce::Update() {
    // Scaling by the frame time keeps the rate steady: 0.8 per second is a chance of 0.016 in a
    // 0.02 s frame.
    if (kickProbabilityPerSecond > 0 && Random::Value() < kickProbabilityPerSecond * Time::Delta())
        kick += Math::Lerp(kickStrengthRange.x, kickStrengthRange.y, float(_random.NextDouble()));
    // Decay is linear: at 16 per second a kick of 1.4 is gone in about 0.09 s.
    kick = std::max(kick - kickDecay * Time::Delta(), 0.0f);
    const float squash =
        (2 * Math::PerlinNoise(phase, Decor::Clock() * noiseFrequency) - 1) * baseAmplitude * (1 + kick);
    // Height moves against width. A squash of 0.18 gives a width of 0.82 and, with a compensation
    // of 0.6, a height of 1.108.
    const Vec3 shape(1 - squash, compensateY ? 1 + squash * yCompensation : 1, 1);
    for (size_t i = 0; i < originalScales.size(); ++i)
        if (targets[i])
            targets[i]->SetLocalScale(
                Math::Lerp(targets[i]->LocalScale(), originalScales[i] * shape, Time::Delta() * smoothing));
}

} // namespace pitfold
