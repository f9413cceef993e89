/*
 * Runs the local services from a command line, or performs one operator command on their data
 * folder. The words are first gathered into one value; without a command word the program serves
 * until a stop signal, and otherwise that word picks the operation. Bad input travels as a
 * UsageError up to Run, which turns exceptions into a message on standard error and an exit code.
 * A chosen clock is set before either path begins.
 */
#include <csignal>

#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "server/LocalServer.h"
#include "server/Operator.h"

namespace pitfold::server {
namespace {

constexpr int DefaultPort = 8730;
constexpr int HighestPort = 65535;

// Printed by Run below a usage error and handed over by main for help, so it has to change
// together with the options in ReadArguments and the commands in RunCommand.
constexpr const char* Usage = R"(Pitfold's local services.

  pitfold-server --data-dir DIR [--listen 127.0.0.1:PORT]      serves until interrupted; port 0 takes a free one
                 [--clock 2027-01-04T09:00:00Z]                the services' time at start, which runs on from there
  pitfold-server --data-dir DIR set-remote KEY JSON            null withdraws the value
  pitfold-server --data-dir DIR add-reward PLAYER ITEM AMOUNT [TITLE]
  pitfold-server --data-dir DIR mark-deleted PLAYER
  pitfold-server --data-dir DIR players
  pitfold-server --data-dir DIR seed-teams [COUNT]             open teams of made-up players
  pitfold-server --data-dir DIR add-members TEAM COUNT         made-up players join a team, up to 50
  pitfold-server --data-dir DIR teams                          each team's id, members and name
  pitfold-server -h | --help | -v | --version

An option's value may also follow it after "=", as in --listen=127.0.0.1:8730.
)";

using CommandLine::UsageError;

struct Arguments {
    LocalServer::Options options{.Port = DefaultPort};
    // The command's name and then its arguments, in the order typed; empty means serve.
    std::vector<std::string> command;
    std::optional<DateTime> clock;
};

void ReadAddress(const std::string& address, LocalServer::Options& options) {
    const size_t colon = address.rfind(':');
    const int port = colon == address.npos ? -1 : Text::ParseInt(address.substr(colon + 1)).value_or(-1);
    if (colon == 0 || port < 0 || port > HighestPort) throw UsageError("--listen takes HOST:PORT.");
    options.Host = address.substr(0, colon);
    options.Port = port;
}

// Options and command words may mix in any order. Only a leading "--" marks an option, so a word
// such as -5 still reaches the command, whose own checks judge it.
Arguments ReadArguments(const std::vector<std::string>& words) {
    Arguments arguments;
    CommandLine::Reader reader(words);
    while (!reader.AtEnd()) {
        const std::string word = reader.Next();
        if (word == "--data-dir")
            arguments.options.DataFolder = reader.Value();
        else if (word == "--listen")
            ReadAddress(reader.Value(), arguments.options);
        else if (word == "--clock") {
            arguments.clock = DateTime::TryParseUtc(reader.Value());
            if (!arguments.clock) throw UsageError("--clock takes a time such as 2027-01-04T09:00:00Z.");
        }
        else if (word.starts_with("--"))
            throw UsageError(word + " is not an option.");
        else
            arguments.command.push_back(word);
    }
    if (arguments.options.DataFolder.empty()) throw UsageError("--data-dir is needed.");
    return arguments;
}

void Serve(const LocalServer::Options& options) {
    // One line for each request.
    Log::SetPrintThreshold(LogSeverity::Info);
    if (!IsLoopbackHost(options.Host))
        Log::Warning("Listening on {}, beyond this machine: the services speak plain HTTP, and anyone who can reach "
                     "them reads the players' tickets. Put a TLS proxy in front of them.",
                     options.Host);

    // Blocked before any thread starts, so that only the wait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started later inherit this mask. Left unblocked, either signal would by default end
    // the process at once, and the server's destructor would not run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const LocalServer server(options);
    // The address comes from the server, since with port 0 the options do not hold the port in
    // use.
    fmt::print("Listening on {}\n", server.Origin());
    // Into a pipe or a file, standard output is buffered in blocks, and a script waiting for this
    // line would not see it while the server runs.
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
}

// Needs at least the name in `command`, which Run ensures by serving when it is empty. Name and
// argument count must both match, so "teams x" ends in the last branch.
void RunCommand(const std::filesystem::path& dataFolder, const std::vector<std::string>& command) {
    const std::string& name = command[0];
    const size_t count = command.size() - 1;
    if (name == "set-remote" && count == 2) {
        Operator(dataFolder).SetRemoteValue(command[1], Json::Parse(command[2], "the value"));
    } else if (name == "add-reward" && (count == 3 || count == 4)) {
        // Text that is no number becomes 0, so the check below refuses "abc", "0" and "-3" alike,
        // before the data folder is touched.
        const int amount = Text::ParseInt(command[3]).value_or(0);
        if (amount <= 0) throw UsageError("The amount must be a positive whole number.");
        Operator(dataFolder)
            .AddPendingReward(command[1], command[2], amount, count == 4 ? command[4] : "A gift for you!");
    } else if (name == "mark-deleted" && count == 1) {
        Operator(dataFolder).MarkAccountDeleted(command[1]);
    } else if (name == "seed-teams" && count <= 1) {
        const int teams = count == 1 ? Text::ParseInt(command[1]).value_or(0) : 5;
        if (teams <= 0) throw UsageError("The count must be a positive whole number.");
        for (const std::string& id : Operator(dataFolder).SeedTeams(teams))
            fmt::print("{}\n", id);
    } else if (name == "add-members" && count == 2) {
        const int members = Text::ParseInt(command[2]).value_or(0);
        if (members <= 0) throw UsageError("The count must be a positive whole number.");
        for (const std::string& id : Operator(dataFolder).AddTeamMembers(command[1], members))
            fmt::print("{}\n", id);
    } else if (name == "teams" && count == 0) {
        for (const std::string& line : Operator(dataFolder).TeamLines())
            fmt::print("{}\n", line);
    } else if (name == "players" && count == 0) {
        for (const std::string& id : Operator(dataFolder).PlayerIds())
            fmt::print("{}\n", id);
    } else {
        throw UsageError(name + " is not a command, or takes other arguments.");
    }
}

int Run(const std::vector<std::string>& words) {
    try {
        const Arguments arguments = ReadArguments(words);
        if (arguments.clock) Clock::Set(*arguments.clock);
        // The result is dropped: the folder is used below as it was typed, relative or not.
        Environment::ApartFromContent(std::filesystem::absolute(arguments.options.DataFolder), "data folder");
        if (arguments.command.empty())
            Serve(arguments.options);
        else
            RunCommand(arguments.options.DataFolder, arguments.command);
        return EXIT_SUCCESS;
    } catch (const UsageError& error) {
        fmt::print(stderr, "{}\n\n{}", error.what(), Usage);
        return CommandLine::UsageExitCode;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}

} // namespace
} // namespace pitfold::server

int main(int argc, char** argv) {
    using namespace pitfold;
    // Answered ahead of Run, so that help needs no --data-dir.
    if (CommandLine::AnswerHelpOrVersion("pitfold-server", {argv + 1, argv + argc}, server::Usage))
        return EXIT_SUCCESS;
    return server::Run({argv + 1, argv + argc});
}
