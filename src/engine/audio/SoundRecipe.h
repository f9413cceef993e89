#pragma once

#include "core/data/Fields.h"

namespace pitfold {

enum class Waveform { Sine, Triangle, Square, Saw, Noise, Bell, Mallet, Pluck };
ENUM_NAMES(Waveform, Sine, Triangle, Square, Saw, Noise, Bell, Mallet, Pluck)

/// One instrument and what it plays. Times are in seconds.
struct SoundVoice {
    struct Note {
        float Start = 0;
        float Length = 0;
        float Frequency = 0;
    };
    struct Score {
        std::vector<Note> Notes;
        /// Of the last step, even if that is a rest.
        float End = 0;
    };

    void Describe(Fields& fields);
    /// Throws `JsonError` for a word that is no note.
    Score Read(float recipeStep) const;

    Waveform Wave = Waveform::Sine;
    /// A word a step: "C5", a chord "C5+E5", a frequency "440", "-" to hold, "." to rest. Bar lines "|" are skipped.
    /// One text, or a list of lines.
    Json Notes;
    /// Instead of the recipe's.
    std::optional<float> Step;
    int Repeat = 1;
    float Start = 0;
    float Gain = 1;
    float Attack = 0.004f;
    /// How long a note takes to fall to a third; 0 holds it.
    float Decay = 0;
    float Release = 0.04f;
    /// In semitones, over each note.
    float Slide = 0;
    /// A rate and a depth: in semitones, and from 0 to 1.
    Vec2 Vibrato;
    Vec2 Tremolo;
    /// In hertz; 0 for none.
    float LowPass = 0;
};

/// How a sound is made.
struct SoundRecipe {
    void Describe(Fields& fields);
    /// Up to the last step's end when it loops; otherwise the same as `RingingLength`.
    float Length() const;
    /// Until it has died away.
    float RingingLength() const;

    float Step = 0.1f;
    /// What rings on past the end is folded into the beginning.
    bool Loop = false;
    /// Against every other sound, after they have all been brought to one loudness.
    float Loudness = 1;
    /// How much of a room is heard, from 0 to 1.
    float Reverb = 0;
    std::vector<SoundVoice> Voices;
};

} // namespace pitfold
