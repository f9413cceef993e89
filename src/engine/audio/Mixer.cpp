/*
 * Sums the playing voices into the device's buffer and bends loud sums below full scale. The other
 * calls only leave wishes in a voice, under the same lock; the next `Mix` carries them out,
 * gliding the volume over its buffer, and removes the voices that have ended.
 */
#include "engine/audio/Mixer.h"

namespace pitfold {
namespace {

constexpr float HighestPitch = 16;
/// Up to here the sum passes unchanged; beyond, it bends towards 1 instead of clipping.
constexpr float Knee = 0.7f;

// A sum of 1 exceeds the knee by 0.3 and gives 0.7 + 0.3 * tanh(1), about 0.93. The slope is 1 at
// the knee, so the curve has no corner.
float Limited(float sample) {
    float excess = std::abs(sample) - Knee;
    return excess <= 0 ? sample : std::copysign(Knee + (1 - Knee) * std::tanh(excess / (1 - Knee)), sample);
}

} // namespace

Mixer& Mixer::Output() {
    // Never destroyed, since the device's thread may outlive the statics.
    static auto* mixer = new Mixer();
    return *mixer;
}

// The lock must be held for as long as the pointer is used, since the vector may move its voices.
Mixer::Voice* Mixer::Find(uint64_t id) {
    auto found = std::ranges::find(_voices, id, &Voice::id);
    return found == _voices.end() ? nullptr : &*found;
}

void Mixer::Start(uint64_t voice, AudioClip::Samples samples, Settings settings) {
    std::lock_guard lock(_mutex);
    if (samples && !samples->empty())
        _voices.push_back({voice, std::move(samples), settings, Math::Clamp01(settings.Volume)});
}

void Mixer::Tune(uint64_t voice, Settings settings) {
    std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) found->settings = settings;
}

void Mixer::Stop(uint64_t voice) {
    std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) found->stopping = true;
}

void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices) voice.stopping = true;
}

bool Mixer::Add(Voice& voice, std::span<float> output) {
    const std::vector<float>& samples = *voice.samples;
    auto length = double(samples.size());
    float target = voice.stopping ? 0 : Math::Clamp01(voice.settings.Volume);
    float change = (target - voice.volume) / float(output.size());
    float pitch = Math::Clamp(voice.settings.Pitch, 0, HighestPitch);
    for (float& sum : output) {
        if (voice.position >= length) {
            if (!voice.settings.Loop) return false;
            // Keeps the fraction, so that a loop does not drift: 1000.25 of 1000 samples goes on
            // at 0.25.
            voice.position = std::fmod(voice.position, length);
        }
        auto index = size_t(voice.position);
        float sample =
            Math::Lerp(samples[index], samples[(index + 1) % samples.size()], float(voice.position - double(index)));
        sum += sample * (voice.volume += change);
        voice.position += pitch;
    }
    // The volume has reached 0 by now, so a stopping voice can go without a click.
    return !voice.stopping;
}

void Mixer::Mix(std::span<float> output) {
    std::ranges::fill(output, 0.0f);
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [&](Voice& voice) { return !Add(voice, output); });
    for (float& sample : output)
        _history[_mixed++ % HistorySize] = sample = Limited(sample);
}

std::array<float, Mixer::HistorySize> Mixer::History() const {
    std::lock_guard lock(_mutex);
    std::array<float, HistorySize> history;
    // The oldest sample lies where the next would be written: after 1030 samples, in slot 6.
    std::ranges::rotate_copy(_history, _history.begin() + _mixed % HistorySize, history.begin());
    return history;
}

} // namespace pitfold
