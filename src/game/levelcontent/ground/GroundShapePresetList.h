#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

/// A ready-made ground that levels can name. In content its documents may be objects as well as text.
struct GroundShapePresetParameters {
    std::string Id;
    pitfold::Json Json;
    pitfold::Json EditorJson;

    void Describe(Fields& fields);
};

class GroundShapePresetList final : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The default preset when none has that id; null only if that is unset too.
    const GroundShapePresetParameters* FindWithId(std::string_view id) const;

    std::optional<GroundShapePresetParameters> DefaultPreset;
    std::vector<GroundShapePresetParameters> Presets;
};

} // namespace pitfold
