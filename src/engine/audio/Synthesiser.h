#pragma once

#include "engine/audio/SoundRecipe.h"

namespace pitfold {

/// Mono samples at `Audio::SampleRate`, all brought to one loudness and never clipping. Safe on any thread.
std::vector<float> Synthesise(const SoundRecipe& recipe);

} // namespace pitfold
