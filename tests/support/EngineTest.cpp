/*
 * Gives each engine test a fixed start and checks its log at the end. The constructor sets virtual
 * time, a fixed clock, the seed 1 and a temporary data folder, then mounts the content. Time moves
 * only when a test steps frames, so `RunSeconds` and `RunUntil` turn seconds into frame counts.
 * The log listener sorts lines into lists that the `Take` methods empty, and what is left of the
 * errors fails the test.
 */
#include "support/EngineTest.h"

#include "core/time/Time.h"
#include <dlfcn.h>
#include <link.h>

#include <gmock/gmock.h>

#include "core/Environment.h"
#include "core/math/Random.h"
#include "core/time/Clock.h"
#include "engine/assets/ShippedContent.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {

TempFolder::TempFolder() {
    // `mkdtemp` writes the folder's name over the six X's, so it needs a string of its own to
    // change.
    std::string pattern = std::filesystem::temp_directory_path() / "pitfold-test-XXXXXX";
    _path = Require(mkdtemp(pattern.data()), "a temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal is ignored; an exception leaving a destructor would end
    // the whole run.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

EngineTest::EngineTest()
    : _logListener([this](LogSeverity severity, std::string_view text) {
          std::lock_guard lock(_logMutex);
          if (severity == LogSeverity::Error) _errors.emplace_back(text);
          if (severity == LogSeverity::Warning) _warnings.emplace_back(text);
          if (severity == LogSeverity::Info) _infos.emplace_back(text);
      }) {
    Time::UseVirtual();
    Clock::Set(FromJson<DateTime>("2027-01-04T09:00:00Z"));
    Clock::SetUtcOffset(TimeSpan());
    Random::InitState(1);
    Environment::Current() = {.DataFolder = DataFolder(), .CacheFolder = DataFolder() / "cache"};
    MountShippedContent();
}

void CloseDisplay() {
    std::vector<std::string> libraries;
    const auto list = [](dl_phdr_info* library, size_t, void* names) {
        static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
        return 0;
    };
    // The callback only gathers names, passed through the `void*` since it can capture nothing;
    // the libraries are opened once the walk is over.
    dl_iterate_phdr(list, &libraries);
    // `RTLD_NOLOAD` finds only what is loaded already, and `RTLD_NODELETE` keeps it mapped through
    // later closes.
    for (const std::string& library : libraries)
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    Display::Close();
}

EngineTest::~EngineTest() {
    // The errors are checked last, so that those logged while shutting down count too.
    FrameLoop::Shutdown();
    Assets::Reset();
    EXPECT_THAT(TakeErrors(), testing::IsEmpty()) << "Errors were logged.";
}

void EngineTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame)
        FrameLoop::Step(FrameSeconds);
}

void EngineTest::RunSeconds(double seconds) {
    // Rounded, since a quotient just below a whole number would otherwise lose a frame: 0.5
    // seconds are 30 frames.
    RunFrames(Math::RoundToInt(seconds / FrameSeconds));
}

bool EngineTest::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    // The condition is tested before the first frame and after each one; the default limit of 60
    // seconds allows 3600 frames.
    for (int framesLeft = Math::RoundToInt(maxSeconds / FrameSeconds); !condition(); --framesLeft) {
        if (framesLeft <= 0) return false;
        RunFrames();
    }
    return true;
}

Ref<Node> EngineTest::Spawn(std::string_view json, Ref<Node> parent) {
    return Instantiate(Template::FromJson(Json::Parse(json))->Root(), parent);
}

void EngineTest::MountFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<AssetFile> mounted;
    for (const auto& [path, text] : files)
        mounted.push_back({path, [text] { return text; }});
    // The mount is named after the first file, so an empty list throws here.
    Assets::Mount("test:" + files.at(0).first, std::move(mounted));
}

std::vector<std::string> EngineTest::TakeErrors() {
    std::lock_guard lock(_logMutex);
    return std::exchange(_errors, {});
}

std::vector<std::string> EngineTest::TakeWarnings() {
    std::lock_guard lock(_logMutex);
    return std::exchange(_warnings, {});
}

std::vector<std::string> EngineTest::TakeInfos() {
    std::lock_guard lock(_logMutex);
    return std::exchange(_infos, {});
}

} // namespace pitfold
