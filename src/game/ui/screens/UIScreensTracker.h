#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// Anything that counts as an open screen.
class IPopup {
public:
    virtual ~IPopup() = default;
};

/// Tells whether the player is looking at a screen or popup. It remembers which are open rather than how many, so that
/// one that is destroyed, or reported twice, cannot leave the count wrong.
namespace UIScreensTracker {

int OpenedScreensCount();
void ScreenOpened(Ref<IPopup> popup);
void ScreenClosed(Ref<IPopup> popup);
void ResetScreensCount();

extern Event<Ref<IPopup>> OnScreenOpened;
extern Event<Ref<IPopup>> OnScreenClosed;

} // namespace UIScreensTracker
} // namespace pitfold
