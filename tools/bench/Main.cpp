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

constexpr const char* Usage =
    "pitfold-bench [--json] [--remote KEY=JSON]... [first] [startup] [home] [home151] [paused] [quality] [plough] "
    "[magnet] [drawn] [wide] [field] [levels]";
const std::vector<std::string> AllScenarios{"first",  "startup", "home", "home151", "paused", "quality",
                                            "plough", "magnet",  "drawn", "wide",   "field",  "levels"};
/// The scenario that starts with no player at all.
constexpr const char* NewPlayer = "first";
/// The scenarios that need a player of their own, and the one that makes it.
const std::map<std::string, std::string> OwnPlayers{
    {"home", "prepare-home"}, {"home151", "prepare-home151"}, {"quality", "prepare-home151"}};
/// Each scenario that draws gives the parts of its resident memory at its end under names that start with the peak's;
/// the table keeps those of the one whose peak was highest.
constexpr const char* MemoryParts = "rssMb";
/// So that every weekly event runs on the benchmark's Monday: the solo race and the strike rush keep other days.
const std::vector<std::string> EveryEventRuns{"--remote", "RACE_SOLO_START_DATE_AND_DURATION=\"1_0_0\"", "--remote",
                                              "STRIKE_RUSH_START_DATE_AND_DURATION=\"1_0_0\""};
/// Each drawn scenario gives its own peak under this name, and the table the highest, as well as each scenario's under
/// this prefix and the scenario's name.
constexpr const char* PeakMemory = "rssMb";
constexpr const char* PeakOfScenario = "peakMb";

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
    {"pausedCpuShare", 0.1},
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
    {"rssMb", 180},
    {"peakMbHome151", 180},
    {"peakMbDrawn", 180},
    {"rssGrowth150", 1.1},
};

Json RunHere(const std::string& scenario, const Files::Path& dataFolder, std::vector<std::string> remotes) {
    std::vector<std::string> options = {"--data-dir", dataFolder.string(), "--clock", "2027-01-04T09:00:00Z", "--size",
                                        scenario == "wide" ? "1280x720" : "540x960"};
    if (scenario.starts_with("home") || scenario.starts_with("prepare-home") || scenario == "quality") options.insert(options.end(), EveryEventRuns.begin(), EveryEventRuns.end());
    options.insert(options.end(), remotes.begin(), remotes.end());
    std::optional<Driver> driver;
    const double launchMs =
        Samples::Time([&] { driver.emplace(HostOptions::Parse(options, HostOptions::Program::Tool)); });
    const Json figures = scenario == "prepare"        ? Scenarios::Prepare()
                         : scenario == "prepare-home" ? Scenarios::PrepareHome()
                         : scenario == "first"        ? Scenarios::FirstStart(launchMs)
                         : scenario == "startup"      ? Scenarios::StartUp(launchMs)
                         : scenario == "home"         ? Scenarios::Home(launchMs)
                         : scenario == "prepare-home151" ? Scenarios::PrepareHome151()
                         : scenario == "home151"      ? Scenarios::Home151()
                         : scenario == "paused"       ? Scenarios::Paused()
                         : scenario == "quality"      ? Scenarios::Quality()
                         : scenario == "plough"  ? Scenarios::Plough()
                         : scenario == "field"   ? Scenarios::Field()
                         : scenario == "levels"  ? Scenarios::Levels()
                         : scenario == "wide"    ? Scenarios::Heaviest(true, "drawnWide")
                                                 : Scenarios::Heaviest(scenario == "drawn");
    driver->Execute("quit");
    return figures;
}

/// A process holds one game, once, so each scenario starts this program again.
Json RunInChild(const std::string& scenario, const Files::Path& dataFolder, const std::vector<std::string>& remotes) {
    const Files::Path result = dataFolder.string() + ".json";
    std::vector<std::string> arguments = {"pitfold-bench", "--run", scenario, dataFolder.string(), result.string()};
    arguments.insert(arguments.end(), remotes.begin(), remotes.end());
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
    if (child < 0 || waitpid(child, &status, 0) < 0 || status != 0)
        throw std::runtime_error(fmt::format("The scenario \"{}\" failed.", scenario));
    return Json::Parse(Files::Read(result));
}

Json RunAll(const std::vector<std::string>& scenarios, const std::vector<std::string>& remotes) {
    std::string folder = std::filesystem::temp_directory_path() / "pitfold-bench-XXXXXX";
    if (!mkdtemp(folder.data())) throw std::runtime_error("There is no temporary folder to work in.");
    const std::shared_ptr<void> cleanUp(nullptr, [&](void*) { std::filesystem::remove_all(folder); });

    // Every scenario gets a copy of one returning player.
    const Files::Path player = Files::Path(folder) / "player";
    Json figures = RunInChild("prepare", player, remotes);
    for (const std::string& scenario : scenarios) {
        Files::Path own = player;
        if (const auto prepare = OwnPlayers.find(scenario); prepare != OwnPlayers.end()) {
            own = Files::Path(folder) / prepare->second;
            if (!std::filesystem::exists(own)) RunInChild(prepare->second, own, remotes);
        }
        const Files::Path copy = Files::Path(folder) / scenario;
        if (scenario != NewPlayer) std::filesystem::copy(own, copy, std::filesystem::copy_options::recursive);
        Json some = RunInChild(scenario, copy, remotes);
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
    return figures;
}

void PrintTable(const Json& figures) {
    for (const auto& [name, value] : figures.Members()) {
        std::string line = fmt::format("{:<24}{:>12}", name,
                                       value.IsReal() ? fmt::format("{:.2f}", value.AsDouble()) : value.ToText());
        const auto* target = std::ranges::find(Targets, name, &Target::figure);
        // A limit in times another figure waits for the scenario that gives that one.
        if (target != std::end(Targets) && (!target->times || figures.Contains(target->times))) {
            const double limit = target->limit * (target->times ? figures[target->times].AsDouble() : 1);
            const bool met = target->lowest ? value.AsDouble() >= limit : value.AsDouble() <= limit;
            line += fmt::format("   {} {:<8.6g} {}", target->lowest ? "at least" : "at most ",
                                std::round(limit * 100) / 100, met ? "met" : "MISSED");
        }
        std::cout << line << '\n';
    }
}

int Main(std::vector<std::string> arguments) {
    if (arguments.size() >= 4 && arguments[0] == "--run") {
        Files::Write(arguments[3], RunHere(arguments[1], arguments[2], {arguments.begin() + 4, arguments.end()}).Dump());
        return EXIT_SUCCESS;
    }
    const bool asJson = std::erase(arguments, "--json") > 0;
    // Remote values for every scenario, as the driver takes them: to see what a feature costs, say, with it off.
    std::vector<std::string> remotes;
    std::vector<std::string> scenarios;
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (arguments[index] == "--remote" && index + 1 < arguments.size()) {
            remotes.insert(remotes.end(), {"--remote", arguments[++index]});
        } else if (std::ranges::count(AllScenarios, arguments[index])) {
            scenarios.push_back(arguments[index]);
        } else {
            throw std::invalid_argument(Usage);
        }
    }

    const Json figures = RunAll(scenarios.empty() ? AllScenarios : scenarios, remotes);
    if (asJson)
        std::cout << figures.Dump() << '\n';
    else
        PrintTable(figures);
    return EXIT_SUCCESS;
}

} // namespace
} // namespace pitfold

int main(int argc, char** argv) {
    if (pitfold::CommandLine::AnswerHelpOrVersion("pitfold-bench", {argv + 1, argv + argc}, pitfold::Usage))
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
