#pragma once

#include "core/object/Ref.h"

namespace pitfold {

class UIEndOfLevelScreenBase;

/// An offer that the end of a level shows beside its screens, kept in step with them.
class IEndOfLevelOffer {
public:
    virtual ~IEndOfLevelOffer() = default;

    /// Each time the end of a level opens a screen.
    virtual void RefreshBanner(const Ref<UIEndOfLevelScreenBase>& screen) = 0;
    /// Once the screen that it showed beside has moved the flow on.
    virtual void Deactivate() = 0;
    /// What it showed, and what was tapped and bought on it, as the level's end reports it; nothing while it is
    /// switched off.
    virtual Json DataToDictionary() const = 0;
};

} // namespace pitfold
