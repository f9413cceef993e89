/*
 * Turns the words of a recipe into notes with times and frequencies, and works out how long the
 * sound lasts. Both lengths read the voices' scores afresh and take the latest end, so a word that
 * is no note throws from them too.
 */
#include "engine/audio/SoundRecipe.h"

#include <charconv>

namespace pitfold {
namespace {

constexpr float ConcertA = 440;
constexpr int MostRepeats = 256;
// Bounds the memory a recipe can ask for: 120 seconds are 5,292,000 samples.
constexpr float LongestSound = 120;
/// How long a room rings at full reverb.
constexpr float RoomSeconds = 2;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        std::string_view word = text.substr(0, text.find(separator));
        // The last word has no separator behind it, so the cut must not go past the end.
        text.remove_prefix(std::min(word.size() + 1, text.size()));
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

float NumberIn(std::string_view text, std::string_view word) {
    float number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number: "5x" and an empty text both throw.
    if (error != std::errc() || end != text.data() + text.size())
        throw JsonError(fmt::format("\"{}\" is no note", word));
    return number;
}

float FrequencyOf(std::string_view word) {
    // A letter's place is its distance from C in semitones, with blanks for the black keys: D is
    // at 2 and A at 9.
    constexpr std::string_view Keyboard = "C D EF G A B";
    size_t key = Keyboard.find(word.front());
    if (key == std::string_view::npos) return NumberIn(word, word);

    std::string_view rest = word.substr(1);
    int accidental = rest.starts_with('#') - rest.starts_with('b');
    if (accidental != 0) rest.remove_prefix(1);
    float semitonesAboveA = float(int(key) + accidental - int(Keyboard.find('A')));
    // C5 lies 9 semitones below A but one octave above the fourth, so it is 440 * 2^(1 - 9/12),
    // about 523.25 hertz.
    return ConcertA * std::exp2(NumberIn(rest, word) - 4 + semitonesAboveA / 12);
}

} // namespace

void SoundVoice::Describe(Fields& fields) {
    fields("wave", Wave);
    fields("notes", Notes);
    fields("step", Step);
    fields("repeat", Repeat);
    fields("start", Start);
    fields("gain", Gain);
    fields("attack", Attack);
    fields("decay", Decay);
    fields("release", Release);
    fields("slide", Slide);
    fields("vibrato", Vibrato);
    fields("tremolo", Tremolo);
    fields("lowPass", LowPass);
}

SoundVoice::Score SoundVoice::Read(float recipeStep) const {
    float step = std::max(Step.value_or(recipeStep), 0.0f);
    std::string text = Notes.StringOr();
    // The space keeps the last word of a line apart from the first of the next.
    for (const Json& line : Notes.Items())
        text += line.AsString() + " ";

    Score score;
    size_t held = 0;
    int steps = 0;
    for (int pass = 0; pass < std::min(Repeat, MostRepeats); ++pass) {
        for (std::string_view word : Split(text, ' ')) {
            if (word == "|") continue;
            // Multiplied out rather than added up, so that rounding errors do not gather over a
            // long tune.
            float time = std::max(Start, 0.0f) + float(steps++) * step;
            // A rest moves this past the last note, so a "-" after it lengthens nothing.
            if (word != "-") held = score.Notes.size();
            if (word != "-" && word != ".")
                for (std::string_view pitch : Split(word, '+'))
                    score.Notes.push_back({time, 0, FrequencyOf(pitch)});
            // With a step of 0.1, "C5 - ." makes one note of 0.2 seconds and a score that ends at
            // 0.3.
            for (size_t i = held; i < score.Notes.size(); ++i)
                score.Notes[i].Length += step;
            score.End = time + step;
        }
    }
    return score;
}

void SoundRecipe::Describe(Fields& fields) {
    fields("step", Step);
    fields("loop", Loop);
    fields("loudness", Loudness);
    fields("reverb", Reverb);
    fields("voices", Voices);
}

float SoundRecipe::Length() const {
    if (!Loop) return RingingLength();
    float length = 0;
    for (const SoundVoice& voice : Voices)
        length = std::max(length, voice.Read(Step).End);
    return Math::Clamp(length, 0, LongestSound);
}

float SoundRecipe::RingingLength() const {
    float length = 0;
    for (const SoundVoice& voice : Voices)
        length = std::max(length, voice.Read(Step).End + std::max(voice.Release, 0.0f));
    return Math::Clamp(length + Math::Clamp01(Reverb) * RoomSeconds, 0, LongestSound);
}

} // namespace pitfold
