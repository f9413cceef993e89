/*
 * Converts curves to and from the form that level layouts use. Reading hands each key to AddKey,
 * which sorts it in by time, and fills whatever is absent with a default; writing leaves out wrap
 * modes, tangents and weights that are at theirs. Wrap modes go through codes of their own, which
 * are not the numbers of the enum.
 */
#include "engine/anim/AnimationCurveJsonConverter.h"

namespace pitfold::AnimationCurveJsonConverter {
namespace {

constexpr float Epsilon = 0.0001f;
/// Not quite a third, as in the layouts that exist.
constexpr float MissingWeight = 0.333f;

constexpr int OnceCode = 1;
constexpr int LoopCode = 2;
constexpr int PingPongCode = 4;

WrapMode ReadWrapMode(const Json& json) {
    const int code = json.IntOr(OnceCode);
    if (code == LoopCode) return WrapMode::Loop;
    // Any code but these two, as well as a missing one, means Clamp.
    return code == PingPongCode ? WrapMode::PingPong : WrapMode::Clamp;
}

/// JSON has no infinity, so the tangent of a step is written as null.
float ReadTangent(const Json& key, std::string_view name) {
    // An absent tangent is flat, while one that is there but null is infinite, which Curve takes
    // as a step.
    return key.Contains(name) ? key[name].FloatOr(INFINITY) : 0;
}

Json WriteKey(const Curve::Key& key) {
    Json json = Json::Object({{"t", key.Time}, {"v", key.Value}});
    const auto writeUnless = [&](const char* name, float value, float usual) {
        if (std::abs(value - usual) > Epsilon) json.Set(name, value);
    };
    writeUnless("i", key.InTangent, 0);
    writeUnless("o", key.OutTangent, 0);
    writeUnless("iw", key.InWeight, Curve::DefaultWeight);
    writeUnless("ow", key.OutWeight, Curve::DefaultWeight);
    if (key.WeightedMode != 0) json.Set("wm", key.WeightedMode);
    return json;
}

} // namespace

Curve ReadJson(const Json& json) {
    // Returns before the wrap modes are read; on a constant they would change nothing.
    if (json["keys"].Items().empty()) return Curve::Constant(1);
    Curve curve;
    for (const Json& key : json["keys"].Items())
        curve.AddKey({key["t"].FloatOr(0), key["v"].FloatOr(0), ReadTangent(key, "i"), ReadTangent(key, "o"),
                      key["iw"].FloatOr(MissingWeight), key["ow"].FloatOr(MissingWeight), key["wm"].IntOr(0)});
    curve.PreWrap = ReadWrapMode(json["pre"]);
    curve.PostWrap = ReadWrapMode(json["post"]);
    return curve;
}

Json WriteJson(const Curve& curve) {
    Json json = Json::Object();
    // Clamp needs no code, since ReadWrapMode gives it when the name is absent.
    for (const auto& [name, mode] : {std::pair("pre", curve.PreWrap), std::pair("post", curve.PostWrap)})
        if (mode != WrapMode::Clamp) json.Set(name, mode == WrapMode::Loop ? LoopCode : PingPongCode);
    Json& keys = json.Set("keys", Json::Array());
    for (const Curve::Key& key : curve.Keys())
        keys.Add(WriteKey(key));
    return json;
}

} // namespace pitfold::AnimationCurveJsonConverter
