#pragma once

#include "core/async/Task.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundRecipe.h"

namespace pitfold {

/// A sound or a tune, synthesised from its recipe (docs/sound.md) when it is first heard.
class AudioClip final : public Asset {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    void Describe(Fields& fields) override { Recipe.Describe(fields); }
    void OnAfterRead() override { _length = Recipe.Length(); }

    /// The last part of the key.
    std::string Name() const { return Key.substr(Key.rfind('/') + 1); }
    /// In seconds.
    float Length() const { return _length; }
    /// Mono, at `Audio::SampleRate`. A long clip is made on a worker.
    Task<Samples> Render();

    SoundRecipe Recipe;

private:
    float _length = 0;
    Task<Samples> _rendering;
};

} // namespace pitfold
