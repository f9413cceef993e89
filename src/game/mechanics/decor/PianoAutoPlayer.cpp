/*
 * Plays a tune by turning piano key nodes. Start indexes the keys by number, and PlaySequence
 * turns the written steps into timed notes, then starts one playback routine that starts a further
 * routine for each note. The note routines don't touch the nodes: they set a TargetAngle in the
 * shared keys map, and Update eases each lever towards it every frame. isPlaying decides which of
 * the two control keys is heeded.
 */
#include "game/mechanics/decor/PianoAutoPlayer.h"

#include "core/text/Text.h"
#include "game/mechanics/decor/Decor.h"

namespace pitfold {
namespace {

constexpr float SecondsBetweenPasses = 0.5f;

/// Gives how many there were.
int RemoveTrailing(std::string& text, char mark) {
    // For "60$$" and '$' this leaves "60" and gives 2. ends_with is false for an empty string, so
    // a text made up of marks alone ends the loop before pop_back could run on nothing.
    int count = 0;
    for (; text.ends_with(mark); ++count)
        text.pop_back();
    return count;
}

} // namespace

void Note::Describe(Fields& fields) {
    fields("keyNumber", keyNumber);
    fields("startTime", startTime);
    fields("duration", duration);
}

REGISTER_TYPE(PianoAutoPlayer);

void PianoAutoPlayer::Describe(Fields& fields) {
    fields("pianoKeysParent", pianoKeysParent, Mark::Optional);
    fields("keyPressAngle", keyPressAngle);
    fields("animationSpeed", animationSpeed);
    fields("useSimpleMode", useSimpleMode);
    fields("simpleSequence", simpleSequence);
    fields("noteDuration", noteDuration);
    fields("timeBetweenNotes", timeBetweenNotes);
    fields("durationPerStar", durationPerStar);
    fields("durationPerDollar", durationPerDollar);
    fields("sequence", sequence);
    fields("playOnStart", playOnStart);
    fields("loop", loop);
    fields("playKey", playKey);
    fields("stopKey", stopKey);
}

// The keys are indexed first because a note whose number isn't in the map is dropped with a
// warning.
void PianoAutoPlayer::Start() {
    IndexKeys();
    if (playOnStart && (!simpleSequence.empty() || !sequence.empty())) PlaySequence();
}

void PianoAutoPlayer::IndexKeys() {
    if (!pianoKeysParent) return Log::Error("PianoAutoPlayer: Piano keys parent not assigned!");
    for (const Ref<Node>& child : pianoKeysParent->Children()) {
        if (!child->Name().starts_with(KEY_PREFIX)) continue;
        // A child whose suffix gives no number is skipped, and of two children with the same
        // number the later one replaces the earlier.
        if (const auto number = Text::ParseInt(child->Name().substr(KEY_PREFIX.size()))) keys[*number] = {child};
    }
    Log::Info("PianoAutoPlayer: Initialized {} keys", keys.size());
}

// A pass that is already running plays on, since Playback works from its own copy of the notes.
void PianoAutoPlayer::ClearSequence() {
    simpleSequence.clear();
    sequence.clear();
}

void PianoAutoPlayer::ConvertSimpleSequence() {
    // Returning before the clear keeps notes added through AddNote, so they can still be played in
    // simple mode when no steps are written.
    if (simpleSequence.empty()) return Log::Warning("PianoAutoPlayer: Simple sequence is empty!");
    sequence.clear();
    // The start time comes from the step's index, so a rest adds no note but still takes up its
    // time. With 0.5 s between notes, both notes of a chord at index 2 start at 1.0 s.
    for (size_t step = 0; step < simpleSequence.size(); ++step)
        for (const std::string& text : Text::Split(simpleSequence[step], '-'))
            ParseNote(Text::Trim(text), float(step) * timeBetweenNotes);
    Log::Info("PianoAutoPlayer: Converted {} notes from simple sequence", sequence.size());
}

void PianoAutoPlayer::ParseNote(const std::string& text, float startTime) {
    if (text.empty()) return;
    std::string digits = text;
    // Stars come off first because they stand last in the text; the dollars are at the end only
    // once the stars are gone.
    const int stars = RemoveTrailing(digits, '*');
    const int dollars = RemoveTrailing(digits, '$');
    const std::optional<int> number = Text::ParseInt(digits);
    if (!number) return Log::Warning("PianoAutoPlayer: Invalid format '{}'", text);

    const float longer = float(stars) * durationPerStar;
    const float shorter = float(dollars) * durationPerDollar;
    // With the default durations "60$*" lasts 0.5 + 0.5 - 0.3 = 0.7 s, while "60$$" would come to
    // -0.1 s and is raised to MIN_DURATION.
    AddNote(*number, startTime, std::max(noteDuration + longer - shorter, MIN_DURATION));
    std::vector<std::string> marks;
    if (stars > 0) marks.push_back(fmt::format("{}* (+{:.2f}s)", stars, longer));
    if (dollars > 0) marks.push_back(fmt::format("{}$ (-{:.2f}s)", dollars, shorter));
    // sequence.back() is the note added just above, so this has to stay after AddNote.
    if (!marks.empty())
        Log::Info("Key {} with {} = {:.2f}s", *number, Text::Join(" ", marks), sequence.back().duration);
}

void PianoAutoPlayer::PlaySequence() {
    if (useSimpleMode) ConvertSimpleSequence();
    if (sequence.empty()) return Log::Warning("PianoAutoPlayer: No notes in sequence!");
    // Must come before StartRoutine: it stops whatever _playback holds and clears isPlaying, which
    // the new routine sets again.
    StopSequence();
    _playback = StartRoutine(Playback());
}

void PianoAutoPlayer::StopSequence() {
    _playback.Stop();
    isPlaying = false;
    for (auto& [number, key] : keys)
        key.TargetAngle = 0;
}

Routine PianoAutoPlayer::Playback() {
    isPlaying = true;
    do {
        // Copied anew for each pass, so changes to the sequence can't disturb the loop below and
        // are heard from the next pass on.
        std::vector<Note> notes = sequence;
        // Notes may be added in any order, but the loop below waits for them one after another. A
        // stable sort keeps notes with equal start times in the order they were added.
        std::ranges::stable_sort(notes, {}, &Note::startTime);
        const float begun = Decor::Clock();
        for (const Note& note : notes) {
            // Measured from the start of the pass rather than from the previous note, so frame
            // delays don't add up over a long tune.
            while (Decor::Clock() - begun < note.startTime)
                co_await NextFrame();
            StartRoutine(PlayNote(note));
            co_await NextFrame();
        }
        if (!notes.empty())
            co_await WaitSeconds(begun + notes.back().startTime + notes.back().duration - Decor::Clock());
        // When the sequence has been emptied, this is the one wait in the pass; without it a
        // looping routine would spin without giving control back.
        if (loop) co_await WaitSeconds(SecondsBetweenPasses);
    } while (loop);
    isPlaying = false;
}

// Takes the note by value because the routine lives on across its wait, while the vector it came
// from is replaced on the next pass.
Routine PianoAutoPlayer::PlayNote(Note note) {
    // Checked first because operator[] would insert an entry without a lever for an unknown
    // number.
    if (!keys.contains(note.keyNumber)) {
        Log::Warning("PianoAutoPlayer: Key {} not found!", note.keyNumber);
        co_return;
    }
    keys[note.keyNumber].TargetAngle = keyPressAngle;
    co_await WaitSeconds(note.duration);
    keys[note.keyNumber].TargetAngle = 0;
}

void PianoAutoPlayer::Update() {
    if (!isPlaying && Input::WasKeyPressed(playKey)) PlaySequence();
    if (isPlaying && Input::WasKeyPressed(stopKey)) StopSequence();
    for (const auto& [number, key] : keys) {
        if (!key.Lever) continue;
        const Vec3 angles = key.Lever->LocalEuler();
        // DeltaAngle gives a signed pitch, so 355 counts as -5 and the key eases the short way to
        // its target. At the default speed a frame of 0.02 s covers a fifth of the remaining
        // angle.
        const float pitch = Math::Lerp(Math::DeltaAngle(0, angles.x), key.TargetAngle, Time::Delta() * animationSpeed);
        key.Lever->SetLocalEuler({pitch, angles.y, angles.z});
    }
}

} // namespace pitfold
