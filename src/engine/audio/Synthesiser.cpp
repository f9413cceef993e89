/*
 * Makes the samples of a sound from its recipe. Each voice is performed on a track of its own,
 * note by note and partial by partial, and the tracks are summed; then come the room, a short fade
 * at the end, the folding of a loop's tail and the loudness. The order matters: the tail must have
 * its echoes and its fade before it is folded, and the loudness has to judge the finished sum.
 * Nothing is kept between calls and the noise is seeded by counting, so a recipe gives the same
 * samples each time.
 */
#include "engine/audio/Synthesiser.h"

#include "engine/audio/Audio.h"

namespace pitfold {
namespace {

constexpr float Rate = Audio::SampleRate;
constexpr float Tau = 2 * Math::Pi;
/// No edge is sharper than this, or it would click.
constexpr float ShortestEdge = 0.002f;
// The root mean square that the loudest window gets at a loudness of 1, if the peak allows it.
constexpr float UsualLevel = 0.17f;
constexpr float HighestPeak = 0.85f;
/// Envelopes and pitch move slowly, so they are worked out once for this many samples.
constexpr size_t BlockSize = 16;

/// A sine at a multiple of the note's frequency, which falls to a third `fade` times a second.
struct Partial {
    float ratio;
    float gain;
    float fade = 0;
};

std::vector<Partial> PartialsOf(Waveform wave) {
    switch (wave) {
    case Waveform::Triangle: return {{1, 1}, {3, -0.111f}, {5, 0.04f}};
    case Waveform::Square: return {{1, 0.8f}, {3, 0.267f}, {5, 0.16f}, {7, 0.1f}, {9, 0.05f}};
    case Waveform::Saw: return {{1, 0.7f}, {2, 0.35f}, {3, 0.233f}, {4, 0.175f}, {5, 0.13f}, {6, 0.09f}, {7, 0.05f}};
    case Waveform::Bell: return {{1, 0.8f}, {2, 0.25f, 3}, {2.76f, 0.2f, 7}, {5.4f, 0.1f, 16}};
    case Waveform::Mallet: return {{1, 1}, {4, 0.3f, 24}, {9.8f, 0.08f, 70}};
    case Waveform::Pluck: return {{1, 0.8f}, {2, 0.45f, 5}, {3, 0.28f, 10}, {4, 0.16f, 17}, {5, 0.1f, 26}};
    case Waveform::Sine:
    case Waveform::Noise: break;
    }
    // Noise needs one partial too: its ratio puts the band at the note's own frequency.
    return {{1, 1}};
}

size_t SampleAt(float seconds) {
    // In double, because near two minutes a float can only tell half samples apart. A negative
    // time counts as 0.
    return size_t(std::max(Math::RoundToInt(double(seconds) * Rate), 0));
}

// Multiplies attack, decay, release and tremolo. The release sets in at the note's length,
// whatever level the attack has reached by then, and is squared: halfway through, a quarter is
// left.
float LevelAt(const SoundVoice& voice, const SoundVoice::Note& note, float time) {
    float level = voice.Gain * Math::SmoothStep(0, 1, time / std::max(voice.Attack, ShortestEdge));
    if (voice.Decay > 0) level *= std::exp(-time / voice.Decay);
    float released = 1 - Math::Clamp01((time - note.Length) / std::max(voice.Release, ShortestEdge));
    // A tremolo depth of 0.4 swings the level between 1 and 0.6, beginning at 1.
    return level * released * released * (1 - voice.Tremolo.y * (1 - std::cos(Tau * voice.Tremolo.x * time)) / 2);
}

// Slide and vibrato add up in semitones, since equal steps in pitch are equal ratios in frequency.
// Halfway through a note at 440 hertz, a slide of 12 gives 440 * 2^(6/12), about 622.
float FrequencyAt(const SoundVoice& voice, const SoundVoice::Note& note, float time) {
    float semitones = voice.Slide * Math::InverseLerp(0, note.Length, time);
    semitones += voice.Vibrato.y * std::sin(Tau * voice.Vibrato.x * time);
    return Math::Clamp(note.Frequency * std::exp2(semitones / 12), 1, Rate);
}

/// Adds one note to `track`. `next` gives the next sample of the raw wave at a frequency.
template <class Oscillator>
void AddNote(std::vector<float>& track, const SoundVoice& voice, const SoundVoice::Note& note, Partial partial,
             Oscillator next) {
    size_t first = SampleAt(note.Start);
    // A note that starts beyond the end of the track leaves `first` at or after `end`, and adds
    // nothing.
    size_t end = std::min(SampleAt(note.Start + note.Length + std::max(voice.Release, ShortestEdge)), track.size());
    float level = 0;
    for (size_t block = first; block < end; block += BlockSize) {
        // The envelope is taken at the block's end, and the level moves there in equal steps from
        // where the last block left it, so there is no jump between blocks.
        float time = float(block + BlockSize - first) / Rate;
        float frequency = FrequencyAt(voice, note, time) * partial.ratio;
        // At half the sample rate or above, a sine would fold back as a false lower tone, so it is
        // led to silence instead.
        float target =
            frequency < Rate / 2 ? LevelAt(voice, note, time) * partial.gain * std::exp(-partial.fade * time) : 0;
        float change = (target - level) / BlockSize;
        for (size_t i = block; i < std::min(block + BlockSize, end); ++i)
            track[i] += next(frequency) * (level += change);
    }
}

// The phase counts turns and keeps only the fraction, so it stays exact in long notes and runs on
// without a jump when the frequency changes.
auto Sine() {
    return [phase = 0.0f](float frequency) mutable {
        phase += frequency / Rate;
        phase -= std::floor(phase);
        return std::sin(Tau * phase);
    };
}

/// Noise in a broad band about the frequency, about as loud wherever that lies.
auto BandOfNoise(uint32_t seed) {
    // The `| 1` keeps the state from being 0, which the shifts and exclusive ors below could never
    // leave.
    return [state = seed * 2654435761u | 1, low = 0.0f, band = 0.0f](float frequency) mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // This is how far the filter moves in one sample. The lower limit keeps the division at
        // the end finite.
        float tuning = Math::Clamp(Tau * frequency / Rate, 0.001f, 1);
        low += tuning * band;
        band += tuning * (float(int32_t(state)) / float(1u << 31) - low - band);
        // A narrow band lets less of the noise through, with a power that goes by its width, so
        // the root of the width evens it out.
        return band / std::sqrt(tuning);
    };
}

void CutAbove(std::vector<float>& track, float frequency) {
    // The part of the way each filter goes towards its input in one sample: about 0.13 for 1000
    // hertz. Two in a row cut more steeply than one.
    float share = 1 - std::exp(-Tau * frequency / Rate);
    float once = 0;
    float twice = 0;
    for (float& sample : track) {
        once += share * (sample - once);
        sample = twice += share * (once - twice);
    }
}

std::vector<float> Perform(const SoundVoice& voice, float step, size_t length) {
    std::vector<float> track(length);
    uint32_t seed = 0;
    for (const SoundVoice::Note& note : voice.Read(step).Notes) {
        for (Partial partial : PartialsOf(voice.Wave)) {
            // With one seed, notes that sound together would be copies of the same noise.
            if (voice.Wave == Waveform::Noise)
                AddNote(track, voice, note, partial, BandOfNoise(++seed));
            else
                AddNote(track, voice, note, partial, Sine());
        }
    }
    if (voice.LowPass > 0) CutAbove(track, voice.LowPass);
    return track;
}

/// Dull echoes of unrelated lengths, which then smear one another.
void AddRoom(std::vector<float>& samples, float amount) {
    constexpr float Dulling = 0.6f;
    constexpr float Smear = 0.5f;
    constexpr float Wetness = 0.3f;
    // Stays below 1 for any amount from 0 to 1, so the echoes die away.
    float feedback = Math::Lerp(0.62f, 0.88f, amount);
    std::vector<float> room(samples.size());
    for (size_t delay : {1277, 1451, 1619, 1789}) {
        std::vector<float> line(delay);
        float dulled = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            float& slot = line[i % delay];
            // The slot holds what went in `delay` samples ago, so it must be read before it is
            // overwritten. The delays give echoes about 29 to 41 milliseconds apart.
            room[i] += slot;
            dulled += Dulling * (slot - dulled);
            slot = samples[i] + dulled * feedback;
        }
    }
    for (size_t delay : {557, 227}) {
        std::vector<float> line(delay);
        for (size_t i = 0; i < room.size(); ++i) {
            float& slot = line[i % delay];
            float fed = room[i] + slot * Smear;
            // An all-pass filter: it spreads the echoes in time but leaves the balance of the
            // frequencies alone.
            room[i] = std::exchange(slot, fed) - fed * Smear;
        }
    }
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] += room[i] * amount * Wetness;
}

void FadeOutEnd(std::vector<float>& samples) {
    // 10 milliseconds, or 441 samples. The very last sample becomes 0, even where the sound was
    // cut at its greatest length.
    size_t count = std::min(samples.size(), SampleAt(5 * ShortestEdge));
    for (size_t i = 0; i < count; ++i)
        samples[samples.size() - 1 - i] *= float(i) / float(count);
}

void FoldTail(std::vector<float>& samples, size_t length) {
    // A tail may be longer than the loop: with a length of 100, sample 250 is added to sample 50.
    for (size_t i = length; i < samples.size() && length > 0; ++i)
        samples[i % length] += samples[i];
    samples.resize(length);
}

/// The ear judges a sound by its loudest tenth of a second.
void EvenLoudness(std::vector<float>& samples, float loudness) {
    size_t window = SampleAt(0.1f);
    double energy = 0;
    double mostEnergy = 0;
    float peak = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Comes before the sum, since one NaN would stay in the running energy for good.
        if (!std::isfinite(samples[i])) samples[i] = 0;
        // The window slides along: the newest square comes in and the one from a window ago goes
        // out.
        energy += samples[i] * samples[i] - (i >= window ? samples[i - window] * samples[i - window] : 0);
        mostEnergy = std::max(mostEnergy, energy);
        peak = std::max(peak, std::abs(samples[i]));
    }
    if (mostEnergy <= 0) return;
    // The peak has the last word: a window at 0.1 with a peak of 0.8 asks for a gain of 1.7, but
    // gets 0.85 / 0.8, about 1.06.
    float gain =
        Math::Clamp(UsualLevel * loudness / float(std::sqrt(mostEnergy / double(window))), 0, HighestPeak / peak);
    for (float& sample : samples)
        sample *= gain;
}

} // namespace

std::vector<float> Synthesise(const SoundRecipe& recipe) {
    std::vector<float> samples(SampleAt(recipe.RingingLength()));
    for (const SoundVoice& voice : recipe.Voices)
        std::ranges::transform(samples, Perform(voice, recipe.Step, samples.size()), samples.begin(), std::plus());
    if (recipe.Reverb > 0) AddRoom(samples, Math::Clamp01(recipe.Reverb));
    FadeOutEnd(samples);
    if (recipe.Loop) FoldTail(samples, SampleAt(recipe.Length()));
    EvenLoudness(samples, recipe.Loudness);
    return samples;
}

} // namespace pitfold
