#pragma once

#include <mutex>
#include <span>

#include "engine/audio/AudioClip.h"

namespace pitfold {

/// Adds up the clips that are playing. The main thread steers it while the device's thread calls `Mix`.
class Mixer {
public:
    static constexpr size_t HistorySize = 1024;

    struct Settings {
        float Volume = 1;
        float Pitch = 1;
        bool Loop = false;
    };

    /// The one that feeds the device.
    static Mixer& Output();

    void Start(uint64_t voice, AudioClip::Samples samples, Settings settings);
    void Tune(uint64_t voice, Settings settings);
    /// Fades out over one buffer, so that it does not click.
    void Stop(uint64_t voice);
    void StopAll();

    void Mix(std::span<float> output);
    /// The samples mixed last, oldest first.
    std::array<float, HistorySize> History() const;

private:
    struct Voice {
        uint64_t id;
        AudioClip::Samples samples;
        Settings settings;
        float volume;
        double position = 0;
        bool stopping = false;
    };

    /// False when the voice is over.
    static bool Add(Voice& voice, std::span<float> output);
    Voice* Find(uint64_t id);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::array<float, HistorySize> _history{};
    size_t _mixed = 0;
};

} // namespace pitfold
