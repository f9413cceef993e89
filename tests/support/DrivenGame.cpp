/*
 * Runs the game as a child process and talks to it over two pipes, with one command line out and
 * one line of JSON back. Send writes, Try adds the wait for the answer, and Do adds a throw when
 * the answer is not ok; the longer scenarios are built from these. Commands and answers are paired
 * only by their order, so an answer left unread after Send would be taken for the next command's.
 * However the process ends, Reap collects it, clears the handles and keeps the status for Quit.
 */
#include "support/DrivenGame.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Environment.h"

namespace pitfold {

DrivenGame::DrivenGame(const std::filesystem::path& dataFolder, std::vector<std::string> options,
                       std::string_view driver) {
    const std::string program = Environment::ProgramFolder() / driver;
    options.insert(options.begin(),
                   {program, "--data-dir", dataFolder, "--clock", "2027-01-04T09:00:00Z", "--seed", "1"});
    // execv wants a null-terminated array of mutable pointers. These point into the strings of
    // `options`, which must not change from here on.
    std::vector<char*> arguments;
    for (std::string& option : options)
        arguments.push_back(option.data());
    arguments.push_back(nullptr);

    // A write to a game that has died now fails instead of killing the test process, and Try goes
    // on to meet the end of the answers and report the death.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    // Close-on-exec keeps these descriptors out of the started program; the copies that dup2 makes
    // lack the flag and stay open. A stray copy of a write end would keep its reader from ever
    // seeing the end of the stream.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0 || (_process = fork()) < 0)
        throw std::runtime_error("pitfold-drive could not be started.");
    if (_process == 0) {
        // The kernel kills the game when the thread that forked it ends, so a crashed test leaves
        // no game running.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        execv(program.c_str(), arguments.data());
        // Reached only if execv fails. _exit skips the exit handlers and the buffered output that
        // were copied from the test process.
        _exit(EXIT_FAILURE);
    }
    // While the parent held the game's end of the output pipe, its own reads would never reach the
    // end after the game died.
    close(input[0]);
    close(output[1]);
    _commands = fdopen(input[1], "w");
    _answers = fdopen(output[0], "r");
}

DrivenGame::~DrivenGame() {
    if (_process) Quit();
}

void DrivenGame::Send(const std::string& command) {
    std::fprintf(Require(_commands, "a running game"), "%s\n", command.c_str());
    // The stream is buffered: without the flush the command could stay here while Try waits for
    // its answer.
    std::fflush(_commands);
}

Json DrivenGame::Try(const std::string& command) {
    Send(command);
    std::string line;
    for (int byte; (byte = std::fgetc(_answers)) != '\n'; line += char(byte))
        if (byte == EOF)
            throw std::runtime_error(fmt::format("The game died during: {}. It {}.", command, HowItEnded(Reap())));
    return Json::Parse(line);
}

Json DrivenGame::Do(const std::string& command, std::source_location where) {
    Json answer = Try(command);
    if (!answer["ok"].AsBool())
        throw std::runtime_error(
            fmt::format("{}:{}: {}: {}", where.file_name(), where.line(), command, answer["error"].ToText()));
    return answer;
}

void DrivenGame::Press(const std::string& button, std::source_location where) {
    Do("until " + button, where);
    Do("wait 0.4", where);
    Do("tap " + button, where);
}

void DrivenGame::PageOnToHome(std::source_location where) {
    for (int page = 0; page < 8 && Do("state", where)["phase"] != "home"; ++page) {
        // The button list is searched as text, so a name also matches inside a longer path.
        const std::string buttons = Do("ui", where)["buttons"].Dump();
        for (const char* button : {"continueButton", "tapToContinue"})
            if (buttons.find(button) != std::string::npos) Press(button, where);
        Do("wait 1", where);
    }
    Do("until home", where);
}

void DrivenGame::FoundTeam(const std::string& name, std::source_location where) {
    Press("createButton", where);
    Do("tap TeamCreate/name", where);
    Do("type " + name, where);
    Do("tap TeamCreate/createButton", where);
}

bool DrivenGame::ClaimTheFirstDailyReward() {
    if (!Try("until DailyRewardsPanel 5")["ok"].AsBool()) return false;
    Press("day1");
    Press("DailyRewardsPanel/closeButton");
    return true;
}

// With day 3 on offer, the taps on day1 and day2 do nothing, day3 is claimed, and the check before
// day4 finds the close button and ends the loop. After a tap on day7 no check follows, and the
// Press below does the waiting.
bool DrivenGame::ClaimTodaysDailyReward() {
    if (!Try("until DailyRewardsPanel 5")["ok"].AsBool()) return false;
    // Only the day on offer takes a tap.
    for (int day = 1; day <= 7 && !Try("until DailyRewardsPanel/closeButton 0.5")["ok"].AsBool(); ++day)
        Try(fmt::format("tap day{}", day));
    Press("DailyRewardsPanel/closeButton");
    return true;
}

std::vector<std::string> DrivenGame::Screens() {
    std::vector<std::string> names;
    const Json ui = Do("ui");
    for (const Json& name : ui["screens"].Items())
        names.push_back(name.AsString());
    return names;
}

bool DrivenGame::OpensByItself(const std::string& screen, const std::string& button, int seconds) {
    // The default of 48 gives 16 rounds of one 3-second wait each. The taps and waits further down
    // come on top, and a value below 3 gives no round at all.
    for (int step = 0; step < seconds / 3; ++step) {
        if (Try("until " + screen + "/" + button + " 3")["ok"].AsBool()) return true;
        // The wanted screen is up but its button is not yet. Going on here would reach the tap on
        // closeButton and could close that very screen.
        if (std::ranges::count(Screens(), screen) > 0) continue;
        if (Try("tap DailyRewardsPanel/closeButton")["ok"].AsBool()) continue;
        if (Try("until DailyRewardsPanel 0.5")["ok"].AsBool()) {
            ClaimTodaysDailyReward();
            continue;
        }
        if (!Try("tap disableButton")["ok"].AsBool()) Try("tap closeButton");
    }
    return false;
}

void DrivenGame::WinALevel() {
    for (int attempt = 0; attempt < 4; ++attempt) {
        Do("start");
        const bool won = Do("play")["phase"].AsString() == "won";
        // Won or lost, the way leads back to home before the result counts, so the next attempt or
        // the caller starts from there. Each round taps the first of the three buttons that
        // answers, and presses Escape when none does.
        for (int step = 0; step < 16 && !Try("until home 2")["ok"].AsBool(); ++step)
            if (!Try("tap continueButton")["ok"].AsBool() && !Try("tap giveUpButton")["ok"].AsBool() &&
                !Try("tap closeButton")["ok"].AsBool())
                Try("key Escape");
        if (won) return;
    }
    throw std::runtime_error("No level was won in four attempts.");
}

std::vector<std::string> DrivenGame::ShortClimbOptions(const char* clock) {
    return {"--clock",
            clock,
            "--remote",
            "STRIKE_RUSH_ENABLED=false",
            "--remote",
            R"(RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS={"LevelBracketConfigs": [{"LevelMin": 0, "LevelMax": 999,
            "DifficultyVariations": [{"Checkpoints": [{"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
            {"PointsRequired": 2, "Rewards": [{"Type": "Coin", "Quantity": 20}]},
            {"PointsRequired": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}]}]}]}]})"};
}

bool DrivenGame::WinAShortClimb() {
    Do("until playing");
    Do("skip 9");
    Do("until home");
    if (!CloseOthersUntil("")) return false;
    Do("skip 15");
    Do("until home");
    Do("until goButton 10");
    Press("goButton");
    Do("until RaceSoloScreen");
    Do("wait 4");
    Press("RaceSoloScreen/closeButton");
    Do("wait 1");
    Do("advance 2");
    Do("until home");
    WinALevel();
    return OpensByItself("RaceSoloScreen", "claimAllButton");
}

std::vector<std::string> DrivenGame::DuelsOptions(const char* clock) {
    std::vector<std::string> options = {"--clock", clock};
    // Each name becomes a pair of arguments, such as `--remote` and `SEASON_PASS_ENABLED=false`.
    // The pack's key below has another ending and is added by itself.
    for (const char* off : {"SEASON_PASS", "SOLO_EVENT", "BATTLE_ROYALE", "CLASSIC_RACE", "RACE_SOLO", "STAR_TOURNAMENT",
                            "TEAM_EVENT", "TEAM_BATTLE", "DAILY_REWARD"})
        options.insert(options.end(), {"--remote", std::string(off) + "_ENABLED=false"});
    options.insert(options.end(), {"--remote", "SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING=false"});
    return options;
}

bool DrivenGame::WinTheFirstDuels() {
    Do("until playing");
    Do("skip 50");
    Do("until home");
    Do("wait 5");
    Do("advance 10");
    Do("away 200000");
    return OpensByItself("FlashEventProgression", "claimAllButton");
}

// Only a missing invitation or chest gives false; a failed step in between throws through Do or
// WinALevel.
bool DrivenGame::WinASubRaceStage() {
    Do("until playing");
    Do("skip 31");
    Do("until home");
    if (!OpensByItself("ClassicRaceOnboarding", "joinButton")) return false;
    Press("joinButton");
    Do("until ClassicRaceProgression");
    Do("wait 2");
    Press("closeButton");
    for (int level = 0; level < 5; ++level)
        WinALevel();
    return OpensByItself("ClassicRaceProgression", "claimButton");
}

bool DrivenGame::JoinTheCookingParty() {
    Do("until playing");
    Do("skip 39");
    Do("until home");
    // What the features show the first time comes first.
    if (!CloseOthersUntil("SoloEventButton")) return false;
    Press("SoloEventButton");
    Press("SoloEventScreen/joinButton");
    Do("wait 1");
    return true;
}

bool DrivenGame::CloseOthersUntil(const std::string& button) {
    for (int step = 0; step < 16; ++step) {
        // With no name, a round succeeds when no screen is open after a wait of 3, so a popup that
        // opens during the wait is still seen and closed.
        if (button.empty() ? Try("wait 3")["ok"].AsBool() && Do("ui")["screens"].Items().empty()
                           : Try("until " + button + " 3")["ok"].AsBool())
            return true;
        // The week of daily rewards closes once its day is claimed; the other days do nothing when tapped.
        if (Try("tap DailyRewardsPanel/closeButton")["ok"].AsBool()) continue;
        if (Try("until DailyRewardsPanel 0.5")["ok"].AsBool()) {
            ClaimTodaysDailyReward();
            continue;
        }
        // Unlike OpensByItself, this spares no screen, and falls back on Escape for one that has
        // neither button.
        if (!Try("tap disableButton")["ok"].AsBool() && !Try("tap closeButton")["ok"].AsBool()) Try("key Escape");
    }
    return false;
}

std::vector<std::string> DrivenGame::Errors() {
    return FromJson<std::vector<std::string>>(Do("errors")["errors"]);
}

std::vector<std::string> DrivenGame::Warnings() {
    return FromJson<std::vector<std::string>>(Do("warnings")["warnings"]);
}

bool DrivenGame::ShowsText(std::string_view text) {
    const Json ui = Do("ui");
    // Each text is searched separately, so a phrase split over two of them is not found.
    return std::ranges::any_of(ui["texts"].Items(),
                               [&](const Json& shown) { return shown.AsString().find(text) != std::string::npos; });
}

std::vector<Json> DrivenGame::TakeEvents(std::string_view name) {
    // The command takes no name, so the answer is filtered here and events of other names in it
    // are dropped.
    const Json answer = Do("events");
    std::vector<Json> found;
    for (const Json& event : answer["events"].Items())
        if (event["name"].AsString() == name) found.push_back(event["data"]);
    return found;
}

void DrivenGame::Quit() {
    // A game that died during a command has been reaped there already.
    if (!_process && _ended) {
        // A status left by Kill is not 0 either, so calling Quit after Kill fails the test; the
        // destructor skips Quit once the process is reaped.
        EXPECT_EQ(*_ended, 0) << "The game did not end cleanly: it " << HowItEnded(*_ended) << ".";
        return;
    }
    Send("quit");
    // Reads away unread answers until the game closes its output. Otherwise a game blocked on a
    // full pipe would never exit, and Reap would wait forever.
    while (std::fgetc(_answers) != EOF) {
    }
    const int status = Reap();
    EXPECT_EQ(status, 0) << "The game did not end cleanly: it " << HowItEnded(status) << ".";
}

void DrivenGame::Kill() {
    if (!_process) return;
    kill(_process, SIGKILL);
    Reap();
}

int DrivenGame::Reap() {
    int status = 0;
    // Blocks until the process has ended, so callers come here only after a kill or the end of its
    // output. Zeroing the id keeps a later Kill or the destructor from acting on a process that is
    // gone.
    waitpid(std::exchange(_process, 0), &status, 0);
    std::fclose(std::exchange(_commands, nullptr));
    std::fclose(std::exchange(_answers, nullptr));
    _ended = status;
    return status;
}

// On Linux a status of 256 reads as exit code 1, 9 as signal 9 (SIGKILL), and 139, which is 128 +
// 11, as signal 11 (SIGSEGV) with a core dump.
std::string DrivenGame::HowItEnded(int status) {
    if (WIFEXITED(status)) return fmt::format("exited with code {}", WEXITSTATUS(status));
    if (!WIFSIGNALED(status)) return fmt::format("ended with the status {}", status);
    const int signal = WTERMSIG(status);
    const char* name = sigabbrev_np(signal);
    std::string how = fmt::format("was ended by the signal {} (SIG{})", signal, name ? name : "?");
    if (signal == SIGKILL) how += ", as the kernel ends a process when memory runs out, or as kill -9 does";
    if (WCOREDUMP(status)) how += ", and dumped its core";
    return how;
}

} // namespace pitfold
