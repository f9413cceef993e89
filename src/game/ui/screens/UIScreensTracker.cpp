/*
 * Keeps the set of open screens and raises an event when one opens or closes.
 */
#include "game/ui/screens/UIScreensTracker.h"

#include "game/save/checkpoints/GameFlowCheckpoints.h"

namespace pitfold::UIScreensTracker {
namespace {

std::set<Ref<IPopup>> opened;

/// The save's heartbeat waits while a screen is open.
const struct FillsCheckpoints {
    FillsCheckpoints() {
        GameFlowCheckpoints::ScreenIsOpen = [] { return OpenedScreensCount() > 0; };
    }
} fillsCheckpoints;

} // namespace

Event<Ref<IPopup>> OnScreenOpened;
Event<Ref<IPopup>> OnScreenClosed;

int OpenedScreensCount() {
    // A destroyed screen may never report its close, so dead handles are dropped before counting.
    std::erase_if(opened, [](Ref<IPopup> popup) { return !popup; });
    return int(opened.size());
}

void ScreenOpened(Ref<IPopup> popup) {
    // A repeated report changes nothing and raises no event.
    if (opened.insert(popup).second) OnScreenOpened.Raise(popup);
}

void ScreenClosed(Ref<IPopup> popup) {
    opened.erase(popup);
    OnScreenClosed.Raise(popup);
}

// Listeners are not told of these closes.
void ResetScreensCount() {
    opened.clear();
}

} // namespace pitfold::UIScreensTracker
