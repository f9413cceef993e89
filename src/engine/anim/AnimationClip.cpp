/*
 * Reads and writes keys and events in their short array form. OnAfterRead then puts each list in
 * time order, which the binary search and the forward walk over events in ClipPlayer rely on.
 */
#include "engine/anim/AnimationClip.h"

namespace pitfold {

void AnimationClip::Describe(Fields& fields) {
    fields("length", Length);
    fields("loop", Loop);
    fields("tracks", Tracks);
    fields("events", Events);
}

void AnimationClip::OnAfterRead() {
    for (auto& [property, keys] : Tracks) {
        // Stable, so keys that share a time stay in file order.
        std::ranges::stable_sort(keys, {}, &Keyframe::Time);
        // Length only grows here: with a last key at 0.5, a given 2 stays and a given 0.3 becomes
        // 0.5.
        if (!keys.empty()) Length = std::max(Length, keys.back().Time);
    }
    std::ranges::stable_sort(Events, {}, &Cue::Time);
    if (!Events.empty()) Length = std::max(Length, Events.back().Time);
}

void ReadValue(Reader& reader, const Json& json, AnimationClip::Keyframe& key) {
    if (json.Size() < 2 || !json[0].IsNumber()) reader.Fail("a key is [time, value] or [time, value, ease]");
    key = {json[0].AsFloat(), json[1]};
    if (json.Size() > 2) key.Arrival = Ease(reader.ReadEnum(json[2], &EnumTableOf(Ease{})));
}

Json WriteValue(Writer&, const AnimationClip::Keyframe& key) {
    return Json::Array({key.Time, key.Value, EnumName(key.Arrival)});
}

void ReadValue(Reader& reader, const Json& json, AnimationClip::Cue& cue) {
    if (!json[0].IsNumber() || !json[1].IsString()) reader.Fail("an event is [time, handler]");
    cue = {json[0].AsFloat(), json[1].AsString()};
}

Json WriteValue(Writer&, const AnimationClip::Cue& cue) {
    return Json::Array({cue.Time, cue.Handler});
}

} // namespace pitfold
