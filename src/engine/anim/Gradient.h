#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// Colours along 0..1. In content: one colour, a list of evenly spaced colours, or a list of `[time, colour]`.
struct Gradient {
    struct Key {
        float Time = 0;
        Color Value;
    };

    static Gradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }
    /// White without keys.
    Color Evaluate(float time) const;

    /// In order of time.
    std::vector<Key> Keys;
};
PITFOLD_DECLARE_VALUE(Gradient);

} // namespace pitfold
