#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

/// A screen that `UIEndOfLevel` opens.
class UIEndOfLevelScreenBase : public UIPopup {
public:
    /// It is closing itself: true asks for the next screen, false ends the sequence.
    Event<bool> onCloseAndContinueFlow;
};

} // namespace pitfold
