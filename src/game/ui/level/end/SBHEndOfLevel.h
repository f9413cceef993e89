#pragma once

#include "game/ui/level/end/UIEndOfLevelScreenBase.h"

namespace pitfold {

class RectTransform;

/// An end screen about the super hole, whose panel leaves to the side.
class SBHEndOfLevel final : public UIEndOfLevelScreenBase {
public:
    void Describe(Fields& fields) override;
    void Open() override;
    void Hide();

private:
    void CenterPanel();

    Ref<RectTransform> _tivvyContainer;
};

} // namespace pitfold
