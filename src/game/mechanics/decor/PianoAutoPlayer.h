#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace pitfold {

struct Note {
    void Describe(Fields& fields);

    int keyNumber = 0;
    float startTime = 0;
    float duration = 0.5f;
};

/// Plays a written tune by pressing keys, the children "Key_N" of one node.
///
/// In the simple notation each entry is a step: "60", a chord "60-64", or "" for a rest. After a number, each "$"
/// shortens the note, and after those each "*" lengthens it.
class PianoAutoPlayer final : public Component {
public:
    void Describe(Fields& fields) override;

    static constexpr float MIN_DURATION = 0.05f;
    static constexpr std::string_view KEY_PREFIX = "Key_";

    void PlaySequence();
    void StopSequence();
    void AddSimpleNote(std::string text) { simpleSequence.push_back(std::move(text)); }
    void AddSimpleNote(int keyNumber) { AddSimpleNote(std::to_string(keyNumber)); }
    void AddNote(int keyNumber, float startTime, float duration) {
        sequence.push_back({keyNumber, startTime, duration});
    }
    void ClearSequence();
    const std::vector<Note>& Sequence() const { return sequence; }

private:
    struct PianoKey {
        Ref<Node> Lever;
        float TargetAngle = 0;
    };

    void Start() override;
    void Update() override;
    void IndexKeys();
    void ConvertSimpleSequence();
    void ParseNote(const std::string& text, float startTime);
    Routine Playback();
    Routine PlayNote(Note note);

    Ref<Node> pianoKeysParent;
    float keyPressAngle = 5;
    float animationSpeed = 10;
    bool useSimpleMode = true;
    std::vector<std::string> simpleSequence;
    float noteDuration = 0.5f;
    float timeBetweenNotes = 0.5f;
    float durationPerStar = 0.5f;
    float durationPerDollar = 0.3f;
    std::vector<Note> sequence;
    bool playOnStart = true;
    bool loop = false;
    Key playKey = Key::Space;
    Key stopKey = Key::Escape;

    std::map<int, PianoKey> keys;
    bool isPlaying = false;
    RoutineHandle _playback;
};

} // namespace pitfold
