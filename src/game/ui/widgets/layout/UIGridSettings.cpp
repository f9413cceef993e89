/*
 * Fits a grid's cell size, spacing and column count to its number of items, from a list of entries
 * set in content.
 */
#include "game/ui/widgets/layout/UIGridSettings.h"

#include "engine/ui/layout/LayoutGroup.h"

namespace pitfold {

REGISTER_TYPE(UIGridSettings);

void UIGridSettings::Settings::Describe(Fields& fields) {
    fields("MaxCount", MaxCount);
    fields("CellSize", CellSize);
    fields("Spacing", Spacing);
    fields("ConstraintCount", ConstraintCount);
}

void UIGridSettings::Describe(Fields& fields) {
    fields("gridLayoutGroup", _gridLayoutGroup);
    fields("settings", _settings);
}

void UIGridSettings::Refresh() {
    Refresh(_gridLayoutGroup->GetNode()->ChildCount());
}

void UIGridSettings::Refresh(int itemCount) {
    // The search stops at the first match, so entries have to be listed by rising `MaxCount`. With
    // limits 4 and 9, five items take the second entry; were 9 listed first, three items would
    // take it too.
    const auto chosen =
        std::ranges::find_if(_settings, [itemCount](const Settings& entry) { return entry.MaxCount >= itemCount; });
    if (chosen == _settings.end()) return;
    _gridLayoutGroup->SetCellSize(chosen->CellSize);
    _gridLayoutGroup->SetSpacing(chosen->Spacing);
    _gridLayoutGroup->SetColumns(chosen->ConstraintCount);
}

} // namespace pitfold
