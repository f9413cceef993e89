#include <iostream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/Samples.h"
#include "bench/Scenarios.h"
#include "core/CommandLine.h"
#include "core/Memory.h"
#include "core/io/Files.h"
#include "drive/driver/Driver.h"

namespace pitfold {
namespace {

constexpr const char* Portrait = "540x960";
constexpr const char* Landscape = "1280x720";

/// A run of the game in a process of its own: a scenario, or the making of a player whom scenarios start from.
struct Run {
    std::string name;
    std::function<Json(double launchMs)> measure;
    /// The run that makes the player whose data folder this one starts from a copy of; none starts a new player.
    std::string player = "prepare";
    std::string size = Portrait;
    /// So that every weekly event runs on the benchmark's Monday: the solo race and the strike rush keep other days.
    bool everyEvent = false;
};

/// The players that scenarios start from, each made once a run.
const std::vector<Run> Preparations{
    {"prepare", [](double) { return Scenarios::Prepare(); }, ""},
    {"prepare-home", [](double) { return Scenarios::PrepareHome(); }, "", Portrait, true},
    {"prepare-home151", [](double) { return Scenarios::PrepareHome151(); }, "", Portrait, true},
};

/// In the order of a whole run.
const std::vector<Run> AllScenarios{
    {"first", Scenarios::FirstStart, ""},
    {"startup", Scenarios::StartUp},
    {"home", Scenarios::Home, "prepare-home", Portrait, true},
    {"home151", [](double) { return Scenarios::Home151(); }, "prepare-home151", Portrait, true},
    {"popup151", [](double) { return Scenarios::PopupOverHome151(); }, "prepare-home151", Portrait, true},
    {"paused", [](double) { return Scenarios::Paused(); }},
    {"lost", [](double) { return Scenarios::Lost(); }},
    {"quality", [](double) { return Scenarios::Quality(); }, "prepare-home151", Portrait, true},
    {"plough", [](double) { return Scenarios::Plough(); }},
    {"magnet", [](double) { return Scenarios::Heaviest(false); }},
    {"drawn", [](double) { return Scenarios::Heaviest(true); }},
    {"wide", [](double) { return Scenarios::Heaviest(true, "drawnWide"); }, "prepare", Landscape},
    {"level14", [](double) { return Scenarios::Level14(); }},
    {"field", [](double) { return Scenarios::Field(); }},
    {"levels", [](double) { return Scenarios::Levels(); }},
};

const Run* FindRun(std::string_view name) {
    for (const std::vector<Run>* runs : {&Preparations, &AllScenarios})
        if (const auto found = std::ranges::find(*runs, name, &Run::name); found != runs->end()) return &*found;
    return nullptr;
}

std::string Usage() {
    std::string usage = "pitfold-bench [--json] [--quick] [--remote KEY=JSON]...";
    for (const Run& scenario : AllScenarios)
        usage += fmt::format(" [{}]", scenario.name);
    return usage;
}

/// Each scenario that draws gives the parts of its resident memory at its end under names that start with the peak's;
/// the table keeps those of the one whose peak was highest.
constexpr const char* MemoryParts = "rssMb";
/// Each drawn scenario gives its own peak under this name, and the table the highest, as well as each scenario's under
/// this prefix and the scenario's name.
constexpr const char* PeakMemory = "rssMb";
constexpr const char* PeakOfScenario = "peakMb";
/// The scenarios that failed, each with what went wrong.
constexpr const char* Failed = "failed";
/// What the process of a failed scenario leaves in its result.
constexpr const char* Error = "error";
const std::vector<std::string> EveryEventRuns{"--remote", "RACE_SOLO_START_DATE_AND_DURATION=\"1_0_0\"", "--remote",
                                              "STRIKE_RUSH_START_DATE_AND_DURATION=\"1_0_0\""};

/// A figure's limit: a number, or that many times another figure; a highest value unless it is a lowest.
struct Target {
    const char* figure;
    double limit;
    const char* times = nullptr;
    bool lowest = false;
};

constexpr Target Targets[] = {
    {"firstPlayGameMs", 2000},
    {"firstFrameMs", 500},
    {"playableMs", 1500},
    {"reloadMs", 250},
    {"homePlayableMs", 1500},
    {"homeReloadMs", 250},
    {"homeFrameMs", 16.7},
    {"homeFrameMs151", 16.7},
    {"homeFps151", 60, nullptr, true},
    {"homeCoreMs151", 0.6, "drawnCoreMs"},
    {"popupCpuShare151", 1.2},
    {"pausedCpuShare", 0.1},
    {"lostCpuShare", 0.5},
    {"unfocusedCpuShare", 0.1},
    {"qualityAtHome", 1, "qualityStart"},
    {"qualityInLevel", 1, "qualityStart"},
    {"qualityClimbed", 1, "qualityStart"},
    {"frameMs3k", 1},
    {"frameMs10k", 2.5, "frameMs1k"},
    {"physicsMs10k", 2, "physicsMs3k"},
    {"crowdDrawCalls", 30},
    {"frameMsP99", 4},
    {"drawnFrameMs", 16.7},
    {"drawnFrameMsP99", 33},
    {"drawnFps", 60, nullptr, true},
    {"drawnMainMs", 5},
    {"drawCalls", 120},
    {"triangles", 120000},
    {"drawnWideFrameMs", 16.7},
    {"drawnFieldMs10k", 1.5, "drawnFieldMs1k"},
    {"rssMb", 200},
    {"peakMbHome151", 160},
    {"peakMbWide", 165},
    {"peakMbDrawn", 170},
    {"rssGrowth150", 1.1},
    {"pausedMainMsASecond", 0.25, "pausedMainMsASecondUnrested"},
    {"drawnLongestFrameMs", 250},
    {"drawnWideLongestFrameMs", 250},
    // This round's goals beside the other game's figures, which hold on four cores with four raster threads.
    {"level14CoreMs", 32.7},
    {"level14FrameMsP99", 24.6},
};

Json RunHere(const Run& run, const Files::Path& dataFolder, std::vector<std::string> remotes) {
    std::vector<std::string> options = {"--data-dir", dataFolder.string(), "--clock", "2027-01-04T09:00:00Z", "--size",
                                        run.size};
    if (run.everyEvent) options.insert(options.end(), EveryEventRuns.begin(), EveryEventRuns.end());
    options.insert(options.end(), remotes.begin(), remotes.end());
    std::optional<Driver> driver;
    const double launchMs =
        Samples::Time([&] { driver.emplace(HostOptions::Parse(options, HostOptions::Program::Tool)); });
    const Json figures = run.measure(launchMs);
    driver->Execute("quit");
    return figures;
}

/// The step that a process of its own runs: `--run NAME FOLDER RESULT [--quick] [--remote KEY=JSON]...`. What went
/// wrong goes into the result too, so that the table can say it.
int RunStep(std::vector<std::string> arguments) {
    const Files::Path result = arguments.at(3);
    try {
        const Run* run = FindRun(arguments[1]);
        if (!run) throw std::invalid_argument(fmt::format("There is no scenario \"{}\".", arguments[1]));
        std::vector<std::string> remotes(arguments.begin() + 4, arguments.end());
        Scenarios::SetQuick(std::erase(remotes, "--quick") > 0);
        Files::Write(result, RunHere(*run, arguments[2], remotes).Dump());
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        Files::Write(result, Json::Object({{Error, error.what()}}).Dump());
        throw;
    }
}

/// A process holds one game, once, so each scenario starts this program again. Throws with what went wrong if the
/// scenario failed.
Json RunInChild(const std::string& scenario, const Files::Path& dataFolder, const std::vector<std::string>& options) {
    const Files::Path result = dataFolder.string() + ".json";
    std::vector<std::string> arguments = {"pitfold-bench", "--run", scenario, dataFolder.string(), result.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv("/proc/self/exe", argv.data());
        _exit(EXIT_FAILURE);
    }
    int status = 0;
    const bool ended = child >= 0 && waitpid(child, &status, 0) >= 0;
    const std::optional<Json> figures =
        std::filesystem::exists(result) ? std::optional(Json::Parse(Files::Read(result))) : std::nullopt;
    if (ended && status == 0 && figures && !figures->Contains(Error)) return *figures;
    if (figures && figures->Contains(Error)) throw std::runtime_error((*figures)[Error].AsString());
    if (ended && WIFSIGNALED(status)) throw std::runtime_error(fmt::format("It was ended by signal {}.", WTERMSIG(status)));
    throw std::runtime_error("It ended without a result.");
}

/// Adds a scenario's figures to those of the run: the peak of its memory under its own name, and the parts of the
/// memory only from the scenario whose peak is highest.
void Merge(Json& figures, const std::string& scenario, Json some) {
    if (some.Contains(PeakMemory)) {
        std::string name = scenario;
        name[0] = char(std::toupper(uint8_t(name[0])));
        figures.Set(PeakOfScenario + name, some[PeakMemory]);
    }
    if (figures.Contains(PeakMemory) && some.Contains(PeakMemory) &&
        figures[PeakMemory].AsDouble() > some[PeakMemory].AsDouble()) {
        Json kept = Json::Object();
        for (const auto& [name, value] : some.Members())
            if (!name.starts_with(MemoryParts)) kept.Set(name, value);
        some = std::move(kept);
    }
    figures.Merge(some);
}

/// Every scenario's figures, and under `Failed` those that failed with what went wrong: one that fails takes nothing
/// of the others' with it.
Json RunAll(const std::vector<const Run*>& scenarios, const std::vector<std::string>& options) {
    std::string folder = std::filesystem::temp_directory_path() / "pitfold-bench-XXXXXX";
    if (!mkdtemp(folder.data())) throw std::runtime_error("There is no temporary folder to work in.");
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) { std::filesystem::remove_all(folder); });

    Json figures = Json::Object();
    Json failed = Json::Object();
    // Each player is made once, and every scenario gets a copy of its own.
    std::map<std::string, std::string> unmade;
    const auto makePlayer = [&](const std::string& preparation) {
        const Files::Path made = Files::Path(folder) / preparation;
        if (!std::filesystem::exists(made) && !unmade.contains(preparation)) {
            try {
                figures.Merge(RunInChild(preparation, made, options));
            } catch (const std::exception& error) {
                unmade[preparation] = error.what();
            }
        }
        if (const auto reason = unmade.find(preparation); reason != unmade.end())
            throw std::runtime_error(fmt::format("Its player could not be made ({}): {}", preparation, reason->second));
        return made;
    };
    for (const Run* scenario : scenarios) {
        try {
            const Files::Path copy = Files::Path(folder) / scenario->name;
            if (!scenario->player.empty())
                std::filesystem::copy(makePlayer(scenario->player), copy, std::filesystem::copy_options::recursive);
            Merge(figures, scenario->name, RunInChild(scenario->name, copy, options));
        } catch (const std::exception& error) {
            std::cerr << fmt::format("The scenario \"{}\" failed: {}", scenario->name, error.what()) << std::endl;
            failed.Set(scenario->name, std::string(error.what()));
        }
    }
    figures.Set(Failed, std::move(failed));
    return figures;
}

/// With the targets beside the figures, unless they come from a quick run, which only shows that each scenario works.
void PrintTable(const Json& figures, bool withTargets) {
    for (const auto& [name, value] : figures.Members()) {
        if (name == Failed) continue;
        std::string line = fmt::format("{:<24}{:>12}", name,
                                       value.IsReal() ? fmt::format("{:.2f}", value.AsDouble()) : value.ToText());
        const auto* target = std::ranges::find(Targets, name, &Target::figure);
        // A limit in times another figure waits for the scenario that gives that one.
        if (withTargets && target != std::end(Targets) && (!target->times || figures.Contains(target->times))) {
            const double limit = target->limit * (target->times ? figures[target->times].AsDouble() : 1);
            const bool met = target->lowest ? value.AsDouble() >= limit : value.AsDouble() <= limit;
            line += fmt::format("   {} {:<8.6g} {}", target->lowest ? "at least" : "at most ",
                                std::round(limit * 100) / 100, met ? "met" : "MISSED");
        }
        std::cout << line << '\n';
    }
    for (const auto& [name, reason] : figures[Failed].Members())
        std::cout << fmt::format("{:<24}{:>12}   {}", name, "FAILED", reason.AsString()) << '\n';
}

int Main(std::vector<std::string> arguments) {
    if (arguments.size() >= 4 && arguments[0] == "--run") return RunStep(std::move(arguments));
    const bool asJson = std::erase(arguments, "--json") > 0;
    const bool quick = std::erase(arguments, "--quick") > 0;
    // For every scenario: remote values as the driver takes them, to see what a feature costs, say, with it off.
    std::vector<std::string> options;
    if (quick) options.emplace_back("--quick");
    std::vector<const Run*> scenarios;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const auto scenario = std::ranges::find(AllScenarios, arguments[index], &Run::name);
        if (arguments[index] == "--remote" && index + 1 < arguments.size())
            options.insert(options.end(), {"--remote", arguments[++index]});
        else if (scenario != AllScenarios.end())
            scenarios.push_back(&*scenario);
        else
            throw std::invalid_argument(Usage());
    }
    if (scenarios.empty())
        for (const Run& scenario : AllScenarios)
            scenarios.push_back(&scenario);

    const Json figures = RunAll(scenarios, options);
    if (asJson)
        std::cout << figures.Dump() << '\n';
    else
        PrintTable(figures, !quick);
    return figures[Failed].Members().empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace pitfold

int main(int argc, char** argv) {
    if (pitfold::CommandLine::AnswerHelpOrVersion("pitfold-bench", {argv + 1, argv + argc}, pitfold::Usage()))
        return EXIT_SUCCESS;
    // As the game does, so that the figures are the game's.
    pitfold::Memory::UseLargePages(argv);
    pitfold::Memory::KeepFreed();
    try {
        return pitfold::Main({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return EXIT_FAILURE;
    }
}
