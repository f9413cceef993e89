#pragma once

#include <functional>

#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "game/config/HeldRewardList.h"

namespace pitfold {

class ILeaderboardPage;
class ITeamLivesBank;
class ITeamPage;

/// What the backend asks of the game that runs above it. The game flow and the screens say how as they start; until
/// they have, a request goes nowhere, as it does while no game runs.
class RunningGame {
public:
    struct Hooks {
        std::function<void()> hardReload;
        std::function<void(DateTime)> onSecond;
        std::function<Task<>()> startLoading;
        std::function<void(float)> showLoadingProgress;
        std::function<Task<>(HeldRewardList, std::string)> showRewards;
        std::function<void(const std::function<void()>&)> payAsShown;
        std::function<ITeamPage*()> teamPage;
        std::function<ITeamLivesBank*()> teamLivesBank;
        std::function<void()> clearChatBadge;
        std::function<void(int)> showLives;
        std::function<ILeaderboardPage*()> leaderboardPage;
        std::function<void(int)> showLeaderboardBadge;
        std::function<void(const std::string&)> showError;
        std::function<bool()> seasonPassOffered;
    };

    /// The backend's states have moved past those the game loaded: the game loads them again from the start.
    static void HardReload();
    /// Once a second of the backend's secured clock, after the backend's own timer callbacks.
    static void OnSecond(DateTime now);
    /// Covers the game while the backend's data loads or a level is left, unless something covers it already.
    static Task<> StartLoading();
    /// How much of the backend's data has loaded, from 0 to 1.
    static void ShowLoadingProgress(float value);

    /// Opens a chest of the rewards, under the title, until the player has collected them. Does not grant them.
    static Task<> ShowRewards(HeldRewardList rewards, std::string title);
    /// Runs `pay`, which grants rewards that their chest has flown into the home's counters already, or that are not
    /// to fly in at all: the counters show them at once, rather than wait for a flight that never comes.
    static void PayAsShown(const std::function<void()>& pay);
    /// The teams page of the running game, or null while there is none.
    static ITeamPage* TeamPage();
    static ITeamLivesBank* TeamLivesBank();
    /// The player has no team, nor any chat to read.
    static void ClearChatBadge();
    /// The lives the player has now, on the home screen.
    static void ShowLives(int lives);
    /// The leaderboards page of the running game, or null while there is none.
    static ILeaderboardPage* LeaderboardPage();
    /// How many boards have a result for the player to see, on the home screen's footer.
    static void ShowLeaderboardBadge(int count);
    /// Tells the player what went wrong, in a text that rises and fades.
    static void ShowError(const std::string& text);
    /// Whether the season pass is on sale: its gifts show in the team chat, and the bots of a social event may hold
    /// it. The season pass says so from its folder; without it, it is not.
    static bool SeasonPassOffered();

    /// For the game flow and the screens to fill, each its own.
    static Hooks& Filled();
};

} // namespace pitfold
