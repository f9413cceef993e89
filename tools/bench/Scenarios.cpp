#include <fstream>
#include <malloc.h>
#include <sstream>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "bench/Samples.h"
#include "bench/Scenarios.h"
#include "core/Environment.h"
#include "core/async/Workers.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "core/math/Math.h"
#include "core/time/Time.h"
#include "drive/driver/Autopilot.h"
#include "drive/driver/Bot.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Hands.h"
#include "drive/driver/Staging.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Display.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GpuResources.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/FramePace.h"
#include "engine/scene/TemplateExpansion.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/draw/Atlas.h"
#include "game/config/IApp.h"
#include "game/gameflow/GameManager.h"
#include "game/levelcontent/ground/GroundData.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

constexpr double MaxLoadSeconds = 60;
constexpr int LevelsOfReturningPlayer = 4;
/// Past the last level at which a feature opens.
constexpr int LevelOfEveryFeature = 60;
/// Where a long-standing player's home carries a badge for every event.
constexpr int LevelOfLongStanding = 150;
constexpr int HomeFrames = 120;

bool quick = false;

/// The length of a stretch: as given, or a short one in a quick run.
template <class Length>
Length Either(Length full, Length brief) {
    return quick ? brief : full;
}

/// The field is stacks of four in rows ahead of the hole. Larger levels are wider, so the hole's lane is the same in
/// all.
constexpr const char* StackedItem = "Coin";
constexpr float StackedItemHeight = 0.19f;
constexpr int StackHeight = 4;
constexpr int Rows = 50;
constexpr float Spacing = 1.4f;
constexpr float FirstRow = 4;
constexpr double PloughSeconds = 9;
constexpr double QuickSeconds = 0.5;
constexpr int QuickFrames = 10;
constexpr double BombGraceSeconds = 3;
/// Enough for the whole of the drawn field to be in view at 540x960.
constexpr float FieldDezoom = 9;

void AwaitPhase(std::string_view phase) {
    if (!Frames::RunUntil([&] { return GameProbe::Phase() == phase; }, MaxLoadSeconds))
        throw std::runtime_error(fmt::format("The phase \"{}\" did not come: {}", phase, GameProbe::Ui().Dump()));
}

Staging::Setup OpenField() {
    Staging::Setup setup;
    setup.Layout.GroundConfig = {.GroundJson = GroundData::Island({-45, -15, 90, 110}).Serialize()};
    // Out of the hole's way, so that the level goes on.
    setup.Place("Column_Lv2_Part", {40, 0, -10});
    setup.Layout.RecipeList = {{"Column_Lv2_Part", 1}};
    return setup;
}

/// Changes whenever the simulation does, and not otherwise.
std::string StateHash() {
    std::string state;
    for (const Ref<FallingItem>& item : LevelManager::Instance()->LevelState()->Items)
        state += ToJson(item->Position()).Dump();
    return Digest::Sha256Hex(state).substr(0, 12);
}

void PloughThrough(int thousands, Json& figures) {
    Staging::Setup setup = OpenField();
    const int columns = thousands * 1000 / StackHeight / Rows;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < Rows; ++row)
            for (int height = 0; height < StackHeight; ++height)
                setup.Place(StackedItem, {float(column - columns / 2) * Spacing, float(height) * StackedItemHeight,
                                          FirstRow + float(row) * Spacing});
    Staging::Play(std::move(setup));

    // A hole that grew would swallow more of a wide field than of a narrow one.
    const Ref<Hole> hole = GameManager::Instance()->LocalPlayer();
    hole->SetXpMultiplier({1e5f});
    hole->SetLevel(1, false);
    Input::Inject::Stick({0, 1});

    Samples frames;
    Samples steps;
    for (double seconds = 0; seconds < Either(PloughSeconds, QuickSeconds); seconds += Frames::Seconds) {
        frames.Add(Samples::Time([] { Frames::Run(); }));
        steps.Add(Physics::Stats().LastStepMs);
    }
    Input::Inject::Stick({});
    figures.Set(fmt::format("frameMs{}k", thousands), frames.Median());
    figures.Set(fmt::format("physicsMs{}k", thousands), steps.Median());
    figures.Set(fmt::format("swallowed{}k", thousands), hole->TotalXpCurrentLevel());
    figures.Set("stateHash", StateHash());
}

/// What 1,000 items of 10 kinds, all in view, add to a frame with their shadows.
int DrawCallsOfCrowd() {
    const char* kinds[] = {"Coin",       "Column_Lv0_Part", "Bonus_Magnet",    "Bonus_Freeze",     "Bonus_Compass",
                           "Malus_Bomb", "Bonus_Dwarfism",  "Malus_Gigantism", "Malus_Antichrono", "Bonus_MiniEnlarge"};
    constexpr int columns = 20;
    Staging::Setup setup = OpenField();
    for (int i = 0; i < 1000; ++i)
        setup.Place(kinds[i % std::size(kinds)],
                    {float(i % columns - columns / 2), 0.5f, float(i / columns) * 0.7f + 2});
    Staging::Play(std::move(setup));
    CameraManager::Instance()->SetDezoomMultiplier(3);
    Frames::RunFor(2);

    const int withItems = Display::DrawFrame().DrawCalls;
    LevelManager::Instance()->LevelContainer->SetActive(false);
    return withItems - Display::DrawFrame().DrawCalls;
}

int CountPlacements(const LevelData& level) {
    const Files::Path file = level.JsonFilePath.empty()
                                 ? Environment::ShareFolder() / "served/levels" / level.RemoteLevelUrl
                                 : Environment::ShareFolder() / "generated" / level.JsonFilePath;
    int count = 0;
    for (const auto& entry : Level::Deserialize(Files::Read(file))->InstantiateData)
        count += int(entry.itemData.size());
    return count;
}

LevelData FindHeaviestLevel() {
    const ProgressionService& progression = *ProgressionService::Instance();
    LevelPackList packs = progression.CoreLevelPacks();
    packs.push_back(progression.GetPlayableEndlessLevelPack());
    std::map<int, std::shared_ptr<LevelData>> byWeight;
    for (const auto& pack : packs)
        for (const auto& level : pack->LevelDatas)
            byWeight.emplace(CountPlacements(*level), level);
    return *byWeight.rbegin()->second;
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

double MemoryMb() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double Mb(double bytes) {
    return bytes / (1 << 20);
}

/// The system's count of the resident memory that lies in large pages, in megabytes.
double LargePagesMb() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.starts_with("AnonHugePages:")) return std::stod(line.substr(line.find(':') + 1)) / 1024;
    return 0;
}

/// The resident memory now, in parts that add up to it. What the renderer was given and what Bullet holds live on the
/// heap (the software renderer keeps its pictures and buffers there), and so do the expanded templates, the pictures
/// that wait in main memory for the GPU or are kept there, and what the driver took to compile the shaders; the scene
/// is the rest of what is in use on it. The renderer's own is whatever lies outside the heap: the code of the program
/// and its libraries, the threads' stacks, and the software renderer's generated code and mappings. Beside the parts:
/// the atlas's share of the pictures and its pages, the shaders' count, the most that the templates and the waiting
/// pictures ever took at once, and how much of the resident memory is in large pages.
Json MemoryParts() {
    const struct mallinfo2 heap = mallinfo2();
    const Display::HeldMemory held = Display::Held();
    const double physics = double(Physics::HeapBytes());
    const ExpandedTemplateBytes templates = HeldExpandedTemplates();
    const Texture::HeldBytes bitmaps = Texture::CpuBytes();
    const GpuProgram::Tally shaders = GpuProgram::Live();
    const Atlas::Held atlas = Atlas::HeldNow();
    const double inUse = double(heap.uordblks + heap.hblkhd);
    const double given = double(held.Textures + held.Buffers + held.Surfaces) + physics + double(templates.Now) +
                         double(bitmaps.Now) + double(shaders.HeapBytes);
    const double now = MemoryMb();
    return Json::Object({{"rssMbNow", now},
                         {"rssMbTextures", Mb(double(held.Textures))},
                         {"rssMbBuffers", Mb(double(held.Buffers))},
                         {"rssMbSurfaces", Mb(double(held.Surfaces))},
                         {"rssMbPhysics", Mb(physics)},
                         {"rssMbTemplates", Mb(double(templates.Now))},
                         {"rssMbBitmaps", Mb(double(bitmaps.Now))},
                         {"rssMbShaders", Mb(double(shaders.HeapBytes))},
                         {"rssMbScene", Mb(std::max(inUse - given, 0.0))},
                         {"rssMbHeapFree", Mb(double(heap.fordblks))},
                         {"rssMbRenderer", std::max(now - Mb(double(heap.arena + heap.hblkhd)), 0.0)},
                         {"rssMbAtlas", Mb(double(atlas.Bytes))},
                         {"rssMbAtlasPages", atlas.Pages},
                         {"rssMbShaderPrograms", shaders.Count},
                         {"rssMbTemplatesMost", Mb(double(templates.Most))},
                         {"rssMbBitmapsMost", Mb(double(bitmaps.Most))},
                         {"rssMbLargePages", LargePagesMb()}});
}

double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// The processor time of the whole process so far, every thread's, in milliseconds.
double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

/// The processor time of this thread so far, in milliseconds; the software renderer's own threads are not in it.
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}

/// Frames, each drawn unless the screen shows its picture already, with their times on the clock; gives the processor
/// time of a frame, on average.
double CoreMsOfFrames(int count, Samples& frames, const std::function<void()>& before = {}, int* kept = nullptr) {
    const double cpuBefore = ProcessCpuMs();
    for (int frame = 0; frame < count; ++frame) {
        if (before) before();
        frames.Add(Samples::Time([&] {
            FrameLoop::Step(Frames::Seconds, [&] {
                if (Display::DrawFrame().Kept && kept) ++*kept;
            });
        }));
    }
    return (ProcessCpuMs() - cpuBefore) / count;
}

/// Runs `seconds` of frames, each drawn as the window would draw it, and spaced as the window's loop spaces them
/// (`FramePace`) if `paced`, or else each 1/60 s after the last; gives this thread's processor time in a second of
/// them, the software renderer's own threads left out.
double MainMsASecond(double seconds, bool paced) {
    FramePace pace;
    const double cpuBefore = ThreadCpuMs();
    for (double elapsed = 0; elapsed < seconds;) {
        const double step = paced ? pace.Seconds() : FramePace::FrameSeconds;
        FrameLoop::Step(step, [&] { pace.Count(Display::DrawFrame().Kept, FrameLoop::IsStill()); });
        elapsed += step;
    }
    return (ThreadCpuMs() - cpuBefore) / seconds;
}

/// The processor time, in seconds, that the physics crew's threads have spent so far.
double CrewSeconds() {
    double ticks = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != CrewThreadName) continue;
        const std::string stat = Files::Read(task.path() / "stat");
        // The fields after the name, which is in brackets: user time is the 12th of them and system time the 13th.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 0; i < 11; ++i)
            fields >> field;
        double user = 0;
        double system = 0;
        fields >> user >> system;
        ticks += user + system;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void StartHeaviestLevel() {
    AwaitPhase("home");
    *ProgressionService::Instance()->GetActiveLevelData() = FindHeaviestLevel();
    GameManager::ReloadScene();
    AwaitPhase("loading");
    Autopilot::StartLevel();
}

/// Small items of ten kinds on a grid over the whole ground, and a camera that takes it all in.
double DrawnField(int thousands, int& mostTriangles) {
    const char* kinds[] = {"Apple", "Egg",    "Tomato",     "Sugar_Cube", "Mushroom",
                           "Toast", "Orange", "Coffee_Cup", "Potato",     "Croissant"};
    constexpr float Left = -20;
    constexpr float Near = 6;
    constexpr float Width = 40;
    constexpr float Depth = 60;
    const int count = thousands * 1000;
    const int columns = int(std::round(std::sqrt(float(count) * Width / Depth)));
    const int rows = (count + columns - 1) / columns;
    Staging::Setup setup = OpenField();
    for (int i = 0; i < count; ++i)
        setup.Place(kinds[i % std::size(kinds)], {Left + (float(i % columns) + 0.5f) * Width / float(columns), 0.3f,
                                                  Near + (float(i / columns) + 0.5f) * Depth / float(rows)});
    Staging::Play(std::move(setup));
    CameraManager::Instance()->SetDezoomMultiplier(FieldDezoom);
    Frames::RunFor(2);

    Samples frames;
    const Action draw = [&] { mostTriangles = std::max(mostTriangles, Display::DrawFrame().Triangles); };
    for (int frame = 0; frame < Either(120, QuickFrames); ++frame)
        frames.Add(Samples::Time([&] { FrameLoop::Step(Frames::Seconds, draw); }));
    return frames.Median();
}

struct QualityWatch {
    Samples FrameMs;
    Samples DrawMs;
    /// The seconds of play after which the quality first changed, if it did.
    std::optional<double> ChangedAt;
};

/// Plays the level under way for up to `seconds` of its frames, each drawn as the window would draw it, and watches the
/// quality.
QualityWatch PlayWatchingQuality(double seconds) {
    QualityWatch watch;
    const int before = Quality::Current().Level();
    Bot bot;
    const int count = Math::RoundToInt(Either(seconds, QuickSeconds) / Frames::Seconds);
    for (int frame = 0; frame < count && GameProbe::Phase() == "playing"; ++frame) {
        if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
        Input::Inject::Stick(bot.Steer());
        watch.FrameMs.Add(Samples::Time([&] {
            FrameLoop::Step(Frames::Seconds, [&] { watch.DrawMs.Add(Samples::Time([] { Display::DrawFrame(); })); });
        }));
        if (!watch.ChangedAt && Quality::Current().Level() != before) watch.ChangedAt = (frame + 1) * Frames::Seconds;
    }
    Input::Inject::Stick({});
    return watch;
}

/// Under valgrind's callgrind, ends a part of the profile that is named for what it held, so that a reload or home's
/// frames can be counted on their own; otherwise it does nothing.
void EndProfilePart([[maybe_unused]] const char* name) {
#ifdef CALLGRIND_DUMP_STATS_AT
    CALLGRIND_DUMP_STATS_AT(name);
#endif
}

} // namespace

void Scenarios::SetQuick(bool value) {
    quick = value;
}

Json Scenarios::Prepare() {
    Autopilot::Advance(LevelsOfReturningPlayer);
    return Json::Object();
}

Json Scenarios::StartUp(double millisecondsSoFar) {
    const double firstFrame =
        millisecondsSoFar + Samples::Time([] { FrameLoop::Step(Frames::Seconds, Display::DrawFrame); });
    const auto reachHome = [] {
        AwaitPhase("home");
        Display::DrawFrame();
    };
    const double playable = firstFrame + Samples::Time(reachHome);

    Frames::RunFor(Either(5.0, QuickSeconds));
    const double reload = Samples::Time([&] {
        GameManager::ReloadScene();
        AwaitPhase("loading");
        reachHome();
    });
    return Json::Object({{"firstFrameMs", firstFrame}, {"playableMs", playable}, {"reloadMs", reload}});
}

Json Scenarios::FirstStart(double millisecondsSoFar) {
    // As a new player would, tapping only what leads into the first level. The frames come as fast as they can be
    // made, so the game's own clock tells how long they would have taken at the screen's pace.
    const double gameStart = Time::Now();
    const double playing = millisecondsSoFar + Samples::Time([] {
                               FrameLoop::Step(Frames::Seconds, Display::DrawFrame);
                               Autopilot::StartLevel();
                               Display::DrawFrame();
                           });
    return Json::Object({{"firstPlayMs", playing}, {"firstPlayGameMs", (Time::Now() - gameStart) * 1000}});
}

Json Scenarios::PrepareHome() {
    Staging::SkipLevels(LevelOfEveryFeature);
    Autopilot::Advance(LevelsOfReturningPlayer);
    return Json::Object();
}

Json Scenarios::Home(double millisecondsSoFar) {
    const int reloads = Either(5, 1);
    const double playable = millisecondsSoFar + Samples::Time([] {
                                AwaitPhase("home");
                                Display::DrawFrame();
                            });
    // Home's checks and their popups come first, as a player would wait for them.
    Autopilot::Advance(0);

    Samples reloadMs;
    for (int reload = 0; reload < reloads; ++reload) {
        Frames::RunFor(2);
        EndProfilePart("home idle");
        reloadMs.Add(Samples::Time([] {
            GameManager::ReloadScene();
            AwaitPhase("loading");
            AwaitPhase("home");
            Display::DrawFrame();
        }));
        EndProfilePart("reload");
    }
    Autopilot::Advance(0);

    EndProfilePart("home checks");
    Samples frames;
    CoreMsOfFrames(Either(HomeFrames, QuickFrames), frames);
    EndProfilePart("home frames");
    Json figures = Json::Object({{"homePlayableMs", playable},
                                 {"homeReloadMs", reloadMs.Median()},
                                 {"homeFrameMs", frames.Median()},
                                 {"rssMb", PeakMemoryMb()}});
    figures.Merge(MemoryParts());
    return figures;
}

Json Scenarios::PrepareHome151() {
    Staging::SkipLevels(LevelOfLongStanding - LevelsOfReturningPlayer);
    Autopilot::Advance(LevelsOfReturningPlayer);
    return Json::Object();
}

Json Scenarios::Home151() {
    AwaitPhase("home");
    Autopilot::Advance(0);
    Frames::RunFor(2);
    Samples frames;
    int kept = 0;
    const int count = Either(HomeFrames, QuickFrames);
    const double coreMs = CoreMsOfFrames(count, frames, {}, &kept);
    Json figures = Json::Object({{"homeFrameMs151", frames.Median()},
                                 {"homeFps151", frames.ShownPerSecond()},
                                 {"homeCoreMs151", coreMs},
                                 {"homeKeptShare151", double(kept) / count},
                                 {"rssMb", PeakMemoryMb()}});
    figures.Merge(MemoryParts());
    return figures;
}

Json Scenarios::PopupOverHome151() {
    AwaitPhase("home");
    Autopilot::Advance(0);
    Frames::RunFor(2);
    const int count = Either(HomeFrames, QuickFrames);
    Samples bare;
    const double bareMs = CoreMsOfFrames(count, bare);
    // The welcome gift opens by itself once a day, over home's own motion, and has motion of its own.
    const Ref<UIIAPBeginnerOffer> popup = UIIAPBeginnerOffer::InScene();
    if (!popup) throw std::runtime_error("Home has no welcome gift to open.");
    popup->OpenAsync();
    if (!Frames::RunUntil([] { return std::ranges::count(GameProbe::Screens(), "IAPBeginnerOffer") > 0; }, 5))
        throw std::runtime_error(fmt::format("The welcome gift did not open: {}", GameProbe::Ui().Dump()));
    // Past the popup's entrance.
    Frames::RunFor(2);
    Samples under;
    int kept = 0;
    const double underMs = CoreMsOfFrames(count, under, {}, &kept);
    return Json::Object({{"popupCpuShare151", underMs / bareMs},
                         {"popupCoreMs151", underMs},
                         {"popupBareCoreMs151", bareMs},
                         {"popupFrameMs151", under.Median()},
                         {"popupKeptShare151", double(kept) / count},
                         {"rssMb", PeakMemoryMb()}});
}

Json Scenarios::Paused() {
    const int MeasuredFrames = Either(180, QuickFrames);
    AwaitPhase("home");
    Autopilot::StartLevel();
    // Past whatever introduces the level, into play.
    Frames::RunFor(1);
    if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
    Bot bot;
    Samples playing;
    const double playingMs = CoreMsOfFrames(MeasuredFrames, playing, [&] { Input::Inject::Stick(bot.Steer()); });
    Input::Inject::Stick({});
    // The swallowed items' fall to where they go, and a popup's arrival, are no still screen; a player who turns to
    // another window, or pauses, stays away for longer than that.
    constexpr double SettlingSeconds = 3;
    // A player who turns to another window leaves the level in view, paused by the window's loss of the focus.
    FrameLoop::SetFocused(false);
    Frames::RunFor(SettlingSeconds);
    Samples unfocused;
    int unfocusedKept = 0;
    const double unfocusedMs = CoreMsOfFrames(MeasuredFrames, unfocused, {}, &unfocusedKept);
    FrameLoop::SetFocused(true);
    if (GameManager::Instance()->IsPause) UIManager::Instance()->GamePause->OnResumeClicked();
    Frames::RunFor(1);
    if (GameProbe::Phase() != "playing" || GameManager::Instance()->IsPause)
        throw std::runtime_error("The level ended, or stayed paused, before it could be paused.");
    Hands::TapButton("pauseButton");
    Frames::RunFor(SettlingSeconds);
    Samples paused;
    int kept = 0;
    const double pausedMs = CoreMsOfFrames(MeasuredFrames, paused, {}, &kept);
    // What the first longer steps move on to its place, and the picture that is kept under the popup, come first.
    MainMsASecond(Either(3.0, QuickSeconds), true);
    const double PacedSeconds = Either(12.0, QuickSeconds);
    const double restedMs = MainMsASecond(PacedSeconds, true);
    const double unrestedMs = MainMsASecond(PacedSeconds, false);
    return Json::Object({{"pausedMainMsASecond", restedMs},
                         {"pausedMainMsASecondUnrested", unrestedMs},
                         {"pausedCpuShare", pausedMs / playingMs},
                         {"pausedCoreMs", pausedMs},
                         {"pausedKeptShare", double(kept) / MeasuredFrames},
                         {"unfocusedCpuShare", unfocusedMs / playingMs},
                         {"unfocusedCoreMs", unfocusedMs},
                         {"unfocusedKeptShare", double(unfocusedKept) / MeasuredFrames},
                         {"playingCoreMs", playingMs},
                         {"rssMb", PeakMemoryMb()}});
}

Json Scenarios::Lost() {
    const int count = Either(180, QuickFrames);
    StartHeaviestLevel();
    // Past whatever introduces the level, into play.
    Frames::RunFor(1);
    if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
    Bot bot;
    Samples played;
    const double playedMs = CoreMsOfFrames(count, played, [&] { Input::Inject::Stick(bot.Steer()); });
    Input::Inject::Stick({});
    // As a swallowed bomb does, once the level's first seconds, in which a bomb does nothing, are over.
    Frames::RunFor(BombGraceSeconds);
    LevelManager::Instance()->PlayerExplode();
    AwaitPhase("lost");
    if (!Frames::RunUntil([] { return UiInspector::FindButton("buyButton").has_value(); }, MaxLoadSeconds))
        throw std::runtime_error(fmt::format("The loss popup did not come: {}", GameProbe::Ui().Dump()));
    // The popup's entrance, and what was falling when the level stopped.
    Frames::RunFor(Either(3.0, 1.0));
    Samples under;
    int kept = 0;
    const double underMs = CoreMsOfFrames(count, under, {}, &kept);
    return Json::Object({{"lostCpuShare", underMs / playedMs},
                         {"lostCoreMs", underMs},
                         {"lostPlayedCoreMs", playedMs},
                         {"lostFrameMs", under.Median()},
                         {"lostKeptShare", double(kept) / count},
                         {"rssMb", PeakMemoryMb()}});
}

Json Scenarios::Quality() {
    const double HomeSeconds = Either(10.0, QuickSeconds);
    constexpr double LevelSeconds = 20;
    AwaitPhase("home");
    Autopilot::Advance(0);
    Display::JudgeQualityWithoutWindow();
    // A frame drawn as the window's gives up what a software renderer always does; the start's last steps may still
    // set the quality in home's first frames.
    Frames::Draw(Math::RoundToInt(1 / Frames::Seconds));
    const int start = Quality::Current().Level();
    Frames::Draw(Math::RoundToInt(HomeSeconds / Frames::Seconds));
    Json figures = Json::Object({{"qualityStart", start}, {"qualityAtHome", Quality::Current().Level()}});

    // Home's offers come up again after the reload, and are passed by as a player would.
    *ProgressionService::Instance()->GetActiveLevelData() = FindHeaviestLevel();
    GameManager::ReloadScene();
    AwaitPhase("loading");
    AwaitPhase("home");
    Autopilot::StartLevel();
    QualityWatch heaviest = PlayWatchingQuality(LevelSeconds);
    figures.Set("qualityInLevel", Quality::Current().Level());
    figures.Set("qualityInLevelFrameMs", heaviest.FrameMs.Median());
    if (heaviest.ChangedAt) figures.Set("qualityDropSeconds", *heaviest.ChangedAt);

    // As if the frames had come too slowly before: a level that runs with room to spare should win the quality back.
    Staging::SkipLevels(1);
    AwaitPhase("home");
    Quality::Current() = Quality::OfLevel(Quality::LowestLevel);
    Autopilot::StartLevel();
    QualityWatch light = PlayWatchingQuality(LevelSeconds);
    figures.Set("qualityClimbed", Quality::Current().Level());
    if (light.ChangedAt) figures.Set("qualityClimbSeconds", *light.ChangedAt);
    figures.Set("qualityClimbFrameMs", light.FrameMs.Median());
    figures.Set("qualityClimbDrawMs", light.DrawMs.Median());
    figures.Set("rssMb", PeakMemoryMb());
    return figures;
}

Json Scenarios::Plough() {
    Json figures = Json::Object();
    for (const int thousands : {1, 3, 10})
        PloughThrough(thousands, figures);
    figures.Set("crowdDrawCalls", DrawCallsOfCrowd());
    return figures;
}

Json Scenarios::Heaviest(bool drawn, const std::string& prefix) {
    StartHeaviestLevel();
    const LevelData heaviest = *ProgressionService::Instance()->GetActiveLevelData();

    const int items = int(LevelManager::Instance()->LevelState()->Items.size());
    if (!drawn) GameManager::Instance()->LocalPlayer()->EnableMagnet(true);
    Bot bot;
    Samples frames;
    DrawStats largest;
    const Action draw = [&largest] {
        const DrawStats stats = Display::DrawFrame();
        largest = {std::max(largest.DrawCalls, stats.DrawCalls), std::max(largest.Triangles, stats.Triangles)};
    };
    CountParallelWaits(true);
    const double crewBefore = CrewSeconds();
    const double waitedBefore = ParallelWaitedSeconds();
    const double cpuBefore = ProcessCpuMs();
    double mainMs = 0;
    // The longest frame, with its longest part, and how many took longer than the log lets pass.
    FrameLoop::FrameTiming longest;
    double longestAt = 0;
    int longFrames = 0;
    const auto start = std::chrono::steady_clock::now();
    const int most = Either(std::numeric_limits<int>::max(), Math::RoundToInt(2 / Frames::Seconds));
    for (int frame = 0; frame < most && GameProbe::Phase() == "playing"; ++frame) {
        // Whatever introduces the level's mechanics has no place in the measurement.
        if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
        Input::Inject::Stick(bot.Steer());
        const double mainBefore = ThreadCpuMs();
        frames.Add(Samples::Time([&] { FrameLoop::Step(Frames::Seconds, drawn ? draw : nullptr); }));
        mainMs += ThreadCpuMs() - mainBefore;
        const FrameLoop::FrameTiming timing = FrameLoop::LastFrame();
        if (timing.Milliseconds > longest.Milliseconds) {
            longest = timing;
            longestAt = frame * Frames::Seconds;
        }
        longFrames += timing.Milliseconds > FrameLoop::LongFrameMs ? 1 : 0;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double crewSeconds = CrewSeconds() - crewBefore;
    const double waited = ParallelWaitedSeconds() - waitedBefore;
    CountParallelWaits(false);

    if (!drawn)
        return Json::Object(
            {{"heaviestLevel", heaviest.Name}, {"heaviestItems", items}, {"frameMsP99", frames.Percentile(99)}});
    Json figures = Json::Object({{prefix + "FrameMs", frames.Median()},
                                 {prefix + "FrameMsP99", frames.Percentile(99)},
                                 {prefix + "CoreMs", (ProcessCpuMs() - cpuBefore) / double(frames.Count())},
                                 {prefix + "Fps", frames.ShownPerSecond()},
                                 {prefix + "MainMs", mainMs / double(frames.Count())},
                                 {prefix + "CrewCores", crewSeconds / seconds},
                                 {prefix + "CrewWaitShare", crewSeconds > 0 ? waited / crewSeconds : 0.0},
                                 {prefix + "LongestFrameMs", longest.Milliseconds},
                                 {prefix + "LongestPart", std::string(longest.LongestPart)},
                                 {prefix + "LongestPartMs", longest.LongestMs},
                                 {prefix + "LongestFrameSeconds", longestAt},
                                 {prefix + "LongFrames", longFrames},
                                 {"rssMb", PeakMemoryMb()}});
    figures.Merge(MemoryParts());
    if (prefix == "drawn") {
        figures.Set("drawCalls", largest.DrawCalls);
        figures.Set("triangles", largest.Triangles);
    }
    return figures;
}

Json Scenarios::Level14() {
    constexpr int Level = 14;
    const double Seconds = Either(10.0, QuickSeconds);
    AwaitPhase("home");
    Staging::SkipLevels(Level - 1 - PfdSaveGame::Get<PlayerState>().Level());
    // Each quality gets a start of the level of its own, and the time that the bot takes to win it at most.
    const auto play = [&](int qualityLevel, Samples& frames) {
        AwaitPhase("home");
        Quality::Current() = Quality::OfLevel(qualityLevel);
        Autopilot::StartLevel();
        if (LevelScene::LevelNumber() != Level)
            throw std::runtime_error(
                fmt::format("Level {} was started in place of {}.", LevelScene::LevelNumber(), Level));
        Bot bot;
        // The first frames draw what no frame has drawn before.
        Frames::RunFor(Either(1.0, 0.1));
        const double cpuBefore = ProcessCpuMs();
        const int most = Math::RoundToInt(Seconds / Frames::Seconds);
        for (int frame = 0; frame < most && GameProbe::Phase() == "playing"; ++frame) {
            if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
            Input::Inject::Stick(bot.Steer());
            frames.Add(Samples::Time([] { FrameLoop::Step(Frames::Seconds, [] { Display::DrawFrame(); }); }));
        }
        Input::Inject::Stick({});
        if (frames.Count() < size_t(most / 2))
            throw std::runtime_error("The level ended before its frames were measured.");
        const double coreMs = (ProcessCpuMs() - cpuBefore) / double(frames.Count());
        GameManager::ReloadScene();
        AwaitPhase("loading");
        return coreMs;
    };
    Samples shadowed;
    Samples plain;
    const double shadowedMs = play(1, shadowed);
    const double plainMs = play(2, plain);
    return Json::Object({{"level14CoreMs", shadowedMs},
                         {"level14FrameMs", shadowed.Median()},
                         {"level14FrameMsP99", shadowed.Percentile(99)},
                         {"level14CoreMsNoShadows", plainMs},
                         {"level14FrameMsP99NoShadows", plain.Percentile(99)},
                         {"rssMb", PeakMemoryMb()}});
}

Json Scenarios::Field() {
    Json figures = Json::Object();
    for (const int thousands : {1, 10}) {
        int triangles = 0;
        figures.Set(fmt::format("drawnFieldMs{}k", thousands), DrawnField(thousands, triangles));
        figures.Set(fmt::format("fieldTriangles{}k", thousands), triangles);
    }
    figures.Set("rssMb", PeakMemoryMb());
    figures.Merge(MemoryParts());
    return figures;
}

Json Scenarios::Levels() {
    const int Levels = Either(150, 3);
    const int MeasuredFrom = Either(10, 1);
    double atStart = 0;
    Json figures = Json::Object();
    for (int level = 1; level <= Levels; ++level) {
        Staging::SkipLevels(1);
        AwaitPhase("home");
        Display::DrawFrame();
        // Each level is left unfinished, which would cost a life.
        PfdSaveGame::Get<PlayerState>().SetLives(IApp::Settings().MaxLives());
        Autopilot::StartLevel();
        for (int frame = 0; frame < 20; ++frame) {
            if (GameManager::Instance()->IsPause) Autopilot::PlayLevel(1);
            FrameLoop::Step(Frames::Seconds, [] { Display::DrawFrame(); });
        }
        if (level == MeasuredFrom) {
            atStart = MemoryMb();
            figures.Set("growthShaderPrograms10", GpuProgram::Live().Count);
            figures.Set("growthShaderMb10", Mb(double(GpuProgram::Live().HeapBytes)));
            figures.Set("growthAtlasMb10", Mb(double(Atlas::HeldNow().Bytes)));
        }
    }
    figures.Set("growthShaderPrograms150", GpuProgram::Live().Count);
    figures.Set("growthShaderMb150", Mb(double(GpuProgram::Live().HeapBytes)));
    figures.Set("growthAtlasMb150", Mb(double(Atlas::HeldNow().Bytes)));
    figures.Set("rssGrowth150", MemoryMb() / atStart);
    figures.Set("rssMb", PeakMemoryMb());
    figures.Merge(MemoryParts());
    return figures;
}

} // namespace pitfold
