#pragma once

#include <cstdio>
#include <optional>
#include <source_location>

#include "support/EngineTest.h"

namespace pitfold {

/// A `pitfold-drive` process of its own, so that a test can close, kill and restart the game. Its log goes to the
/// test's.
class DrivenGame {
public:
    /// `options` come after a fixed `--clock` and `--seed`, and so replace them. `program` is a driver beside
    /// `pitfold-drive`, such as the one that has the test feature.
    explicit DrivenGame(const std::filesystem::path& dataFolder, std::vector<std::string> options = {},
                        std::string_view program = "pitfold-drive");
    /// Quits, if it still runs.
    ~DrivenGame();
    DrivenGame(const DrivenGame&) = delete;

    /// The answer. Throws, which ends the test, if it is not "ok".
    Json Do(const std::string& command, std::source_location where = std::source_location::current());
    /// The answer, whatever it is. Throws if the game has died.
    Json Try(const std::string& command);
    /// Sends a command without waiting for its answer, for a test that kills the game meanwhile.
    void Send(const std::string& command);

    /// Waits for the button, lets its popup settle, and taps it.
    void Press(const std::string& button, std::source_location where = std::source_location::current());
    /// Answers what a home visit opens by itself, such as the daily rewards' day and the question about
    /// notifications, until the button shows, or with no name until nothing does. False if it never does.
    bool CloseOthersUntil(const std::string& button);
    /// At the first home visit past level 10 the daily rewards open by themselves, before the question about
    /// notifications, and close once their first day is claimed. Tells whether they opened.
    bool ClaimTheFirstDailyReward();
    /// On each later day with a gift they open by themselves again, on the way home: claims the day that they offer
    /// and closes them. Tells whether they opened.
    bool ClaimTodaysDailyReward();
    /// Answers the questions and offers on the way until that screen shows that button by itself, within about
    /// `seconds`; the screen itself is never closed. False if it never comes.
    bool OpensByItself(const std::string& screen, const std::string& button, int seconds = 48);
    /// Plays the next level until it is won, giving up those that are lost, and goes on to home past the end screens
    /// and the advertisement that may follow them. Throws if four attempts win nothing.
    void WinALevel();
    /// The options of a start at that clock for `WinAShortClimb`: the solo race's ladder shortened to three
    /// checkpoints of 10, 20 and 30 coins, and the strike rush, whose popups would come first, left out.
    static std::vector<std::string> ShortClimbOptions(const char* clock);
    /// From a new player's first start with `ShortClimbOptions`, plays to the solo race, joins it, and wins its climb:
    /// the race's screen then shows by itself with its three chests to claim. False if it does not.
    bool WinAShortClimb();
    /// The options of a start at that clock for `WinTheFirstDuels`: the other events, whose popups and buttons would
    /// come first or take the duels' place, are left out.
    static std::vector<std::string> DuelsOptions(const char* clock);
    /// From a new player's first start with `DuelsOptions`, plays to the flash duels, wins the first within its hour,
    /// and stays away until the duels' window has ended: their result then shows by itself with the first stage's
    /// chest. False if it does not.
    bool WinTheFirstDuels();
    /// From a new player's first start with the season pass left out, plays to the Sub Race, joins it, and wins its
    /// first stage in five levels: the race's screen then shows by itself with the stage's chest. False if the race
    /// never invites or its chest never shows.
    bool WinASubRaceStage();
    /// From a new player's first start, plays to the cooking party's level and joins the party from its badge. False
    /// if the badge never shows.
    bool JoinTheCookingParty();
    /// The names of the screens that show.
    std::vector<std::string> Screens();
    Json State() { return Do("state"); }
    /// From a won level, goes on through the level-complete screen's pages, as many as the pack's progress and the
    /// events ask for, until the home screen is back.
    void PageOnToHome(std::source_location where = std::source_location::current());
    /// From a page that shows the teams' create button, founds a team of that name and leaves the answer to come.
    void FoundTeam(const std::string& name, std::source_location where = std::source_location::current());
    /// What was logged as errors since the last call.
    std::vector<std::string> Errors();
    /// What was logged as warnings since the last call.
    std::vector<std::string> Warnings();
    /// Whether any visible text contains `text`.
    bool ShowsText(std::string_view text);
    /// The data of the analytics events of that name since the last call.
    std::vector<Json> TakeEvents(std::string_view name);

    /// Closes as the window would, and fails the test unless the process ends cleanly, saying how it ended.
    void Quit();
    void Kill();
    int Process() const { return _process; }

    /// How a process ended, from the status that `waitpid` gives: its exit code, or the signal that ended it by number
    /// and name, so that a reader tells the kernel's kill of a process for want of memory from a crash.
    static std::string HowItEnded(int status);

private:
    int Reap();

    int _process = 0;
    /// The status of the process once it has been reaped.
    std::optional<int> _ended;
    std::FILE* _commands = nullptr;
    std::FILE* _answers = nullptr;
};

} // namespace pitfold
