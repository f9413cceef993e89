#include "engine/audio/AudioClip.h"

#include "core/async/Workers.h"
#include "engine/audio/Synthesiser.h"

namespace pitfold {
namespace {

/// A clip up to this long takes about a millisecond to make, and is wanted in this very frame.
constexpr float LongestMadeAtOnce = 0.5f;

} // namespace

Task<AudioClip::Samples> AudioClip::Render() {
    if (_rendering) return _rendering;
    auto make = [recipe = Recipe]() -> Samples { return std::make_shared<std::vector<float>>(Synthesise(recipe)); };
    return _rendering = _length <= LongestMadeAtOnce ? Task<Samples>::Completed(make()) : RunOnWorker(make);
}

} // namespace pitfold
