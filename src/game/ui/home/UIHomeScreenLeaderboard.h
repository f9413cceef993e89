#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// The leaderboards page of the home screen.
class UIHomeScreenLeaderboard : public Component {
public:
    void DelayedShow();
    void Hide();
    /// Shows the loading indicator in place of the list, or the list again.
    void ToggleLoading(bool active);
};

} // namespace pitfold
