/*
 * Evaluates curves through keys sorted by time, and reads them from their several content forms.
 * Evaluate wraps a time outside the keys back in, finds the two keys around it by binary search
 * and joins them in one of three ways: a step if a tangent is infinite, a Bezier solved for time
 * if either side is weighted, and otherwise a plain cubic. AddKey keeps the order that the search
 * needs, and the constructor that takes keys goes through it.
 */
#include "engine/anim/Curve.h"

#include "engine/anim/AnimationCurveJsonConverter.h"

namespace pitfold {
namespace {

float Wrapped(float time, float start, float end, WrapMode mode) {
    // Keys that all share one time leave no length to repeat, so they clamp whatever the mode.
    if (mode == WrapMode::Clamp || end <= start) return Math::Clamp(time, start, end);
    float length = end - start;
    return start + (mode == WrapMode::Loop ? Math::Repeat(time - start, length) : Math::PingPong(time - start, length));
}

float Bezier(float start, float first, float second, float end, float t) {
    float rest = 1 - t;
    return rest * rest * (rest * start + 3 * t * first) + t * t * (3 * rest * second + t * end);
}

/// `fraction` is of the time between the keys, which no longer runs evenly along the curve.
float BetweenWeighted(const Curve::Key& from, const Curve::Key& to, float fraction) {
    // Halving works because both weights are held between 0 and 1, which keeps time from running
    // backwards along the curve; 24 halvings come close to the precision of a float.
    constexpr int Halvings = 24;
    float out = from.WeightedMode & Curve::WeightedOut ? Math::Clamp01(from.OutWeight) : Curve::DefaultWeight;
    float in = to.WeightedMode & Curve::WeightedIn ? Math::Clamp01(to.InWeight) : Curve::DefaultWeight;
    float low = 0;
    float high = 1;
    for (int i = 0; i < Halvings; ++i) {
        float middle = (low + high) / 2;
        (Bezier(0, out, 1 - in, 1, middle) < fraction ? low : high) = middle;
    }
    float span = to.Time - from.Time;
    return Bezier(from.Value, from.Value + from.OutTangent * out * span, to.Value - to.InTangent * in * span, to.Value,
                  low);
}

float Between(const Curve::Key& from, const Curve::Key& to, float time) {
    if (!std::isfinite(from.OutTangent) || !std::isfinite(to.InTangent)) return from.Value;
    float span = to.Time - from.Time;
    // The search in Evaluate puts the time at or after the first key and before the second, so the
    // span is above zero.
    float t = (time - from.Time) / span;
    if (from.WeightedMode & Curve::WeightedOut || to.WeightedMode & Curve::WeightedIn)
        return BetweenWeighted(from, to, t);
    float rest = 1 - t;
    // With flat tangents, going from 0 to 1, a quarter of the way gives 0.15625.
    return from.Value + (to.Value - from.Value) * t * t * (3 - 2 * t) +
           span * t * rest * (from.OutTangent * rest - to.InTangent * t);
}

float Slope(const Curve::Key& from, const Curve::Key& to) {
    return to.Time > from.Time ? (to.Value - from.Value) / (to.Time - from.Time) : 0;
}

/// Level at a peak or a valley, so that the curve does not swing past its keys.
float SmoothTangent(const std::vector<Curve::Key>& keys, size_t index) {
    float before = Slope(keys[index > 0 ? index - 1 : index], keys[index]);
    float after = Slope(keys[index], keys[std::min(index + 1, keys.size() - 1)]);
    // At either end one of the slopes is 0, from the key against itself, so the sum is the other
    // one.
    if (index == 0 || index + 1 == keys.size()) return before + after;
    // Leans towards the gentler slope: 1 and 3 give 1.5, not 2. The test also keeps the divisor
    // from being 0.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

Curve ReadKeys(Reader& reader, const Json& json) {
    if (!json.IsArray()) reader.FailKind(json, "a list of keys");
    std::vector<Curve::Key> keys;
    for (const Json& key : json.Items()) {
        if (!key[0].IsNumber() || !key[1].IsNumber()) reader.Fail("a key is [time, value] or [time, value, in, out]");
        keys.push_back({key[0].AsFloat(), key[1].AsFloat(), key[2].FloatOr(INFINITY), key[3].FloatOr(INFINITY)});
    }
    // Needs all the keys, still in the order of the list: once Curve sorts them, an index no
    // longer has to match the JSON.
    for (size_t i = 0; i < keys.size(); ++i)
        if (json[i].Size() == 2) keys[i].InTangent = keys[i].OutTangent = SmoothTangent(keys, i);
    return Curve(std::move(keys));
}

} // namespace

Curve::Curve(std::vector<Key> keys) {
    for (const Key& key : keys)
        AddKey(key);
}

Curve Curve::Constant(float value) {
    return Linear(0, value, 1, value);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    float slope = Slope({startTime, startValue}, {endTime, endValue});
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

Curve Curve::FromEase(Ease ease) {
    constexpr int Steps = 32;
    std::vector<Key> keys;
    for (int step = 0; step <= Steps; ++step)
        keys.push_back({float(step) / Steps, Eased(ease, float(step) / Steps)});
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i].InTangent = keys[i].OutTangent = SmoothTangent(keys, i);
    return Curve(std::move(keys));
}

void Curve::AddKey(Key key) {
    // A key goes after others of the same time, so two at one time make a jump to the later one. A
    // time that is not finite would spoil the search or the spans, and its key is dropped.
    if (std::isfinite(key.Time)) _keys.insert(std::ranges::upper_bound(_keys, key.Time, {}, &Key::Time), key);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    float start = _keys.front().Time;
    if (time < start || time > EndTime()) time = Wrapped(time, start, EndTime(), time < start ? PreWrap : PostWrap);
    auto next = std::ranges::upper_bound(_keys, time, {}, &Key::Time);
    if (next == _keys.begin()) return next->Value;
    return next == _keys.end() ? _keys.back().Value : Between(next[-1], *next, time);
}

void ReadValue(Reader& reader, const Json& json, Curve& curve) {
    if (json.IsNull()) {
        curve = {};
    } else if (json.IsNumber()) {
        curve = Curve::Constant(json.AsFloat());
    } else if (json.IsString()) {
        curve = Curve::FromEase(Ease(reader.ReadEnum(json, &EnumTableOf(Ease{}))));
    } else if (json.IsObject() && !json["keys"][0].IsArray()) {
        // Taken unless the first key is an array, so an object with an empty list of keys becomes
        // the constant 1.
        curve = AnimationCurveJsonConverter::ReadJson(json);
    } else if (json.IsObject()) {
        curve = ReadKeys(reader, json["keys"]);
        if (json.Contains("wrap")) reader.ReadMember("wrap", json["wrap"], ValueTypeOf<WrapMode>, &curve.PostWrap);
        // One wrap counts for both ends.
        curve.PreWrap = curve.PostWrap;
    } else {
        curve = ReadKeys(reader, json);
    }
}

Json WriteValue(Writer&, const Curve& curve) {
    return AnimationCurveJsonConverter::WriteJson(curve);
}

} // namespace pitfold
