#pragma once

#include "core/data/Fields.h"
#include "engine/anim/Ease.h"

namespace pitfold {

/// What happens before the beginning and after the end.
enum class WrapMode { Clamp, Loop, PingPong };
ENUM_NAMES(WrapMode, Clamp, Loop, PingPong)

/// A function of one number, drawn through keys.
///
/// In content: a number (a constant), the name of an ease (from 0 to 1), a list of keys, or `{"keys": ..., "wrap":
/// ...}`. A key is `[time, value]`, passed through smoothly, or `[time, value, inTangent, outTangent]`. It is written
/// in the level creator's form (`AnimationCurveJsonConverter`), which it also reads.
class Curve {
public:
    static constexpr float DefaultWeight = 1.0f / 3;
    static constexpr int WeightedIn = 1;
    static constexpr int WeightedOut = 2;

    struct Key {
        float Time = 0;
        float Value = 0;
        /// Slopes; an infinite one makes a step.
        float InTangent = 0;
        float OutTangent = 0;
        /// How far each tangent reaches towards the neighbouring key, where `WeightedMode` has its bit.
        float InWeight = DefaultWeight;
        float OutWeight = DefaultWeight;
        int WeightedMode = 0;
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);
    static Curve Constant(float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static Curve FromEase(Ease ease);

    /// 0 without keys.
    float Evaluate(float time) const;
    void AddKey(Key key);
    const std::vector<Key>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    float EndTime() const { return _keys.empty() ? 0 : _keys.back().Time; }

    WrapMode PreWrap = WrapMode::Clamp;
    WrapMode PostWrap = WrapMode::Clamp;

private:
    std::vector<Key> _keys;
};
PITFOLD_DECLARE_VALUE(Curve);

} // namespace pitfold
