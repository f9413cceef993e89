/*
 * Turns a command line into one PNG sheet. The arguments become a request, then each subject is
 * staged on its own and pasted into a grid, row by row, while its place and measures are printed.
 * Content has to be mounted before the arguments are read, because prefixes are expanded from the
 * mounted keys. The exit code is 0 when every subject was drawn, 1 when a place stayed empty, and
 * 2 when an exception ended the run.
 */
#include "core/CommandLine.h"
#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/time/Time.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ShippedContent.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "view/LevelStage.h"
#include "view/Stage.h"

namespace pitfold {
namespace {

// Doubles as the error message when arguments are too few or an option lacks its value.
constexpr const char* Usage = R"(pitfold-view OUT.png SUBJECT... [OPTIONS]

Draws each subject, side by side if there are several. A subject is the key of a template, a model or a sprite; a prefix
ending in "/", for all keys under it; or templates joined by "+", shown together. "levels/fruits" is
every level whose name starts so.

  --size WxH       of each picture: 540x960 for screens and scenes, else 640x640, or 240x240 on a sheet
  --columns N      of the sheet
  --seconds S      of game time before the picture (1)
  --view PITCH,YAW of the camera, where the subject has none (45,-20)
  --opening        shows levels as the player first sees them
  --models         shows only the model of each item
  --icons          shows models and items as their icons
)";
// Pixels to fill when no column count is given. Gaps are not counted, so eight cells of 240 make a
// sheet 1948 wide.
constexpr int SheetWidth = 1920;
constexpr int Gap = 4;

struct Request {
    std::string File;
    std::vector<std::string> Subjects;
    StageOptions Options;
    // Zero means not given; ReadRequest then works out a count of at least 1.
    int Columns = 0;
};

// The scan set skips any run of "x" and "," without counting as a result, so "540x960" and
// "45,-20" both give 2. A blank before the separator fails.
Vec2 ReadPair(const std::string& text) {
    Vec2 pair;
    if (std::sscanf(text.c_str(), "%f%*[x,]%f", &pair.x, &pair.y) != 2)
        throw std::invalid_argument("Expected two numbers: " + text);
    return pair;
}

// The first subject alone decides between screen and square, so the list must not be empty.
Vec2Int UsualSize(const std::vector<std::string>& subjects) {
    const bool isScreen = std::ranges::any_of(std::array{"screens/", "scenes/", "kit/"},
                                              [&](const char* prefix) { return subjects.front().starts_with(prefix); });
    // Three subjects still get 640 each; a fourth brings all down to 240. Screens keep their size
    // however many there are.
    return isScreen ? Vec2Int(540, 960) : Vec2Int(subjects.size() > 3 ? 240 : 640);
}

// Needs at least one argument, the output file. Sizes are settled after the loop, so options and
// subjects may come in any order, and a repeated option takes its last value.
Request ReadRequest(const std::vector<std::string>& arguments) {
    Request request{.File = arguments.front()};
    std::optional<Vec2Int> size;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves the loop's own index, so that the value is not read again as a subject.
        const auto value = [&] { return ++i < arguments.size() ? arguments[i] : throw std::invalid_argument(Usage); };
        if (argument == "--size")
            size = ReadPair(value());
        else if (argument == "--columns")
            request.Columns = std::stoi(value());
        else if (argument == "--seconds")
            request.Options.Seconds = std::stod(value());
        else if (argument == "--view")
            request.Options.View = ReadPair(value());
        else if (argument == "--models")
            request.Options.AsModel = true;
        else if (argument == "--opening")
            request.Options.FromStart = true;
        else if (argument == "--icons")
            request.Options.AsIcon = true;
        else if (argument.ends_with('/') || argument.starts_with("levels/"))
            std::ranges::copy(Assets::KeysUnder(argument), std::back_inserter(request.Subjects));
        else
            request.Subjects.push_back(argument);
    }
    // Also reached when a prefix matches no key. Has to come before UsualSize, which reads the
    // first subject.
    if (request.Subjects.empty()) throw std::invalid_argument("There is nothing to draw.");
    // At least one pixel each way, which also keeps the division below from dividing by zero.
    request.Options.Size = glm::max(size.value_or(UsualSize(request.Subjects)), 1);
    if (request.Columns <= 0) request.Columns = std::max(1, SheetWidth / request.Options.Size.x);
    return request;
}

/// False if a subject could not be drawn; its place stays empty.
bool DrawSheet(const Request& request) {
    const int count = int(request.Subjects.size());
    const int columns = std::min(request.Columns, count);
    const Vec2Int cell = request.Options.Size + Gap;
    // Rows round up and the last gap is cut off: 10 subjects of 240 in 8 columns give 2 rows, so
    // 1948 by 484.
    Bitmap sheet(columns * cell.x - Gap, (count + columns - 1) / columns * cell.y - Gap, {27, 31, 59, 255});
    int drawn = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& subject = request.Subjects[i];
        Log::Guarded(
            [&] {
                const StagedPicture staged = Stage(subject, request.Options);
                // With 8 columns, subject 9 lands in column 1 of row 1, at 244, 244; the line
                // printed for it counts from one and says "2.2".
                sheet.Blend(staged.Picture, i % columns * cell.x, i / columns * cell.y);
                fmt::print("{}.{} {} {}\n", i / columns + 1, i % columns + 1, subject, staged.Summary);
                // Comes last, so a subject that throws at any earlier step is not counted.
                ++drawn;
            },
            subject);
    }
    sheet.SavePng(request.File);
    return drawn == count;
}

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) throw std::invalid_argument(Usage);
    Time::UseVirtual();
    MountShippedContent();
    for (const Files::Path& bundle : Files::ListFolders(Environment::ShareFolder() / "content" / "bundles"))
        Assets::MountFolder(bundle);
    MountLevels();
    const bool drewAll = DrawSheet(ReadRequest(arguments));
    // Stage shuts the loop down only ahead of a new scene, so the last scene is ended here, before
    // its display closes.
    FrameLoop::Shutdown();
    Display::Close();
    return drewAll ? 0 : 1;
}

} // namespace
} // namespace pitfold

int main(int count, char** arguments) {
    if (pitfold::CommandLine::AnswerHelpOrVersion("pitfold-view", {arguments + 1, arguments + count}, pitfold::Usage))
        return EXIT_SUCCESS;
    // Numbers that std::stoi or std::stod cannot read end up here too, with the library's own
    // message.
    try {
        return pitfold::Run({arguments + 1, arguments + count});
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
}
