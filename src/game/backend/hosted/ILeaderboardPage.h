#pragma once

namespace pitfold {

/// The leaderboards page of the home screen, as the leaderboard module drives it. The running game says where it is.
class ILeaderboardPage {
public:
    virtual ~ILeaderboardPage() = default;

    /// Shows the page once the boards have been preloaded.
    virtual void DelayedShow() = 0;
    virtual void Hide() = 0;
    /// Shows the loading indicator in place of the list, or the list again.
    virtual void ToggleLoading(bool active) = 0;
};

} // namespace pitfold
