#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// What the update prompt tells as the player answers it, for those that listen without holding the popup.
/// `UIUpdatePromptPopup` raises them.
struct UpdatePromptEvents {
    static inline Event<> OnUpdatePromptScreenOpened;
    static inline Event<> OnUpdatePromptScreenClosed;
    /// The argument, if set, is to be called once the acceptance is saved.
    static inline Event<Action> OnUpdatePromptUpdateButtonClicked;
};

} // namespace pitfold
