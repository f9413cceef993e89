#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class GridLayout;

/// Picks a grid's cells by how many items it holds.
class UIGridSettings final : public Component {
public:
    struct Settings {
        void Describe(Fields& fields);

        int MaxCount = 0;
        Vec2Int CellSize;
        Vec2Int Spacing;
        int ConstraintCount = 0;
    };

    void Describe(Fields& fields) override;
    /// By the grid's children.
    void Refresh();
    /// Takes the first entry that holds that many; with none, the grid stays as it is.
    void Refresh(int itemCount);

private:
    Ref<GridLayout> _gridLayoutGroup;
    std::vector<Settings> _settings;
};

} // namespace pitfold
