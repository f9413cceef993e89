/*
 * Plays one action many times on copies of a prepared folder and kills the game at a different
 * point each time, by frame in `Run` or by answer in `RunAtAnswers`. `RequestsAfter` and
 * `StepsAfter` are the probes that play it once, frame by frame, and `FramesAround` and
 * `RequestsBetween` cut their notes down to the rows of a table. Both kinds of table take one
 * `Snapshot` first and then share the rows among threads, each row going through copy, `lead`,
 * kill and `judge` in that order.
 */
#include "support/KillTable.h"

#include <map>

#include "core/io/Files.h"
#include <thread>

namespace pitfold {
namespace {

/// Enough rows at once to play a table of thirty in about a minute under the sanitizers, and few enough to leave the
/// tests that run beside it their share of the machine.
constexpr size_t MostAtOnce = 6;
/// What a row of `RunAtAnswers` waits past the frame at which the probe saw the request go, for its answer.
constexpr double AnswerSeconds = 5;

// For failure messages: a route sent at frame 12 is written as the route followed by `@12`.
std::string Routes(const std::vector<KillTable::Request>& requests) {
    std::string routes;
    for (const KillTable::Request& request : requests)
        if (!KillTable::IsTelemetry(request.Route)) routes += fmt::format("{}@{} ", request.Route, request.Frame);
    return routes;
}

/// The folders that a table's rows start from, copied once before any of them plays. A row's judge may open the
/// prepared folder's services to compare, and their journal comes and goes with each opening: copied from meanwhile,
/// a file of the prepared folder could vanish under another row's copy, or a half-written one be taken along.
class Snapshot {
public:
    Snapshot(const std::filesystem::path& prepared, const std::filesystem::path& shared)
        : _shared(!shared.empty()) {
        std::filesystem::copy(prepared, _folder.Path() / "game", std::filesystem::copy_options::recursive);
        if (_shared) std::filesystem::copy(shared, _folder.Path() / "shared", std::filesystem::copy_options::recursive);
    }

    /// A row's own copy, in the folders that it names.
    void CopyTo(const KillTable::Row& row) const {
        // Only reads the snapshot, which nothing changes after its constructor, so rows can copy
        // at the same time without a lock.
        std::filesystem::copy(_folder.Path() / "game", row.Folder, std::filesystem::copy_options::recursive);
        if (_shared)
            std::filesystem::copy(_folder.Path() / "shared", row.Shared, std::filesystem::copy_options::recursive);
    }

private:
    const TempFolder _folder;
    const bool _shared;
};

} // namespace

bool KillTable::IsTelemetry(std::string_view route) {
    // Matched as prefixes: `/ping` also covers longer routes that begin so, while `/logs/` needs
    // its closing slash.
    for (const char* telemetry : {"/analytics/", "/v1/metrics", "/logs/", "/ping"})
        if (route.starts_with(telemetry)) return true;
    return false;
}

std::vector<int> KillTable::FramesUpTo(int last) {
    std::vector<int> frames;
    // Both ends count: 30 gives 31 frames, and a negative `last` gives none.
    for (int frame = 0; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

// Returns when all calls are done. `each` must not let an exception out, since one that leaves a
// thread's function ends the process; that is why the rows catch their own.
void KillTable::InParallel(size_t count, const std::function<void(size_t)>& each) {
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // Each worker draws its next index from the shared counter, so a slow row holds up only
        // its own thread and no index is drawn twice.
        for (size_t index; (index = next++) < count;) each(index);
    };
    // Declared after the counter and `work`, which the threads use by reference: the threads are
    // joined on destruction, before those two go.
    std::vector<std::jthread> threads;
    for (size_t thread = 0; thread < std::min<size_t>(MostAtOnce, count); ++thread)
        threads.emplace_back(work);
}

std::vector<KillTable::Request> KillTable::RequestsAfter(const std::filesystem::path& prepared, int frames,
                                                         const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                                                         const std::filesystem::path& shared) {
    // Declared first and so destroyed last, after the game and what `row.Kept` holds, which may
    // still use the folder.
    const TempFolder copy;
    Row row{.Folder = copy.Path() / "game", .Shared = shared.empty() ? std::filesystem::path() : copy.Path() / "shared"};
    std::filesystem::copy(prepared, row.Folder, std::filesystem::copy_options::recursive);
    if (!shared.empty()) std::filesystem::copy(shared, row.Shared, std::filesystem::copy_options::recursive);
    const std::unique_ptr<DrivenGame> game = lead(row);
    std::vector<Request> requests;
    std::map<std::string, int> counts;
    // Frame 0 is looked at without a wait, to pick up what `lead` sent itself.
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) game->Do(fmt::format("wait {}", 1 / 60.0));
        const Json sent = game->Do("requests");
        // The count leaves out frame 0, to agree with `die after`: a route sent by `lead` and
        // again at frames 3 and 7 gets the counts 0, 1 and 2.
        for (const Json& route : sent["requests"].Items())
            requests.push_back({route.AsString(), frame, frame == 0 ? 0 : ++counts[route.AsString()]});
    }
    game->Kill();
    return requests;
}

KillTable::Steps KillTable::StepsAfter(const std::filesystem::path& prepared, int frames,
                                      const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                                      const std::function<void(Row&, DrivenGame&)>& finish,
                                      const std::function<void(int, DrivenGame&)>& each) {
    const TempFolder copy;
    Row row{.Folder = copy.Path() / "game"};
    std::filesystem::copy(prepared, row.Folder, std::filesystem::copy_options::recursive);
    const std::unique_ptr<DrivenGame> game = lead(row);
    // The saved files by path, with their contents, so that two looks can be compared. A save
    // folder that does not exist yet gives an empty map, and a file that cannot be read counts as
    // empty.
    const auto saved = [&row] {
        std::map<std::string, std::string> files;
        std::error_code missing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(row.Folder / "Tarvo/SaveGame", missing))
            if (entry.is_regular_file()) files[entry.path().string()] = Files::TryRead(entry.path()).value_or("");
        return files;
    };
    Steps steps;
    std::map<std::string, int> counts;
    // Taken once `lead` is done, so what it had saved by then is not counted as a write.
    auto before = saved();
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) game->Do(fmt::format("wait {}", 1 / 60.0));
        const Json sent = game->Do("requests");
        for (const Json& route : sent["requests"].Items())
            steps.Requests.push_back({route.AsString(), frame, frame == 0 ? 0 : ++counts[route.AsString()]});
        auto after = saved();
        if (after != before) {
            steps.Writes.push_back(frame);
            // The entry is made even if no name follows: a file that was only removed makes the
            // frame a write, but the loop below goes through the files that are there now.
            std::vector<std::string>& changed = steps.Changed[frame];
            for (const auto& [path, text] : after)
                if (const auto was = before.find(path); was == before.end() || was->second != text)
                    changed.push_back(std::filesystem::path(path).filename().string());
        }
        before = std::move(after);
        // Called after the files are compared, so whatever it makes the game save shows up at the
        // next frame.
        if (each) each(frame, *game);
    }
    // Runs while the game is still alive; what it sends or saves is not added to the steps.
    if (finish) finish(row, *game);
    game->Kill();
    return steps;
}

namespace {

/// The requests from the first that ends with `first` to the first that ends with `last` from there on, but for the
/// telemetry's.
std::vector<KillTable::Request> Road(const std::vector<KillTable::Request>& requests, std::string_view first,
                                     std::string_view last) {
    using Request = KillTable::Request;
    const auto begins = std::ranges::find_if(requests, [&](const Request& r) { return r.Route.ends_with(first); });
    // Searches from the first match itself, so one request can be both ends. If `first` is
    // missing, this search starts at the end and finds nothing either, so one check covers both.
    const auto ends = std::find_if(begins, requests.end(), [&](const Request& r) { return r.Route.ends_with(last); });
    if (ends == requests.end()) {
        ADD_FAILURE() << "No " << first << " followed by " << last << " among the requests: " << Routes(requests);
        return {};
    }
    std::vector<Request> steps;
    for (auto request = begins; request != std::next(ends); ++request)
        if (!KillTable::IsTelemetry(request->Route)) steps.push_back(*request);
    return steps;
}

} // namespace

std::vector<KillTable::Request> KillTable::RequestsBetween(const std::vector<Request>& requests,
                                                           std::string_view first, std::string_view last) {
    // What `lead` sent has been answered before a row's kill can wait for it.
    std::vector<Request> steps = Road(requests, first, last);
    // Removed only after the road is found, so a road may begin in what `lead` sent: steps at
    // frames 0, 4 and 9 leave those at 4 and 9.
    std::erase_if(steps, [](const Request& request) { return request.Frame == 0; });
    return steps;
}

std::vector<int> KillTable::FramesAround(const std::vector<Request>& requests, std::string_view first,
                                         std::string_view last, int before, int after) {
    const std::vector<Request> steps = Road(requests, first, last);
    std::vector<int> frames;
    // Also empty when the road holds nothing but telemetry; the ends read below need at least one
    // step.
    if (steps.empty()) return frames;
    // Steps from frame 5 to 9, with 3 before and 2 after, give 2 to 11; the start never falls
    // below 0.
    for (int frame = std::max(0, steps.front().Frame - before); frame <= steps.back().Frame + after; ++frame)
        frames.push_back(frame);
    return frames;
}

void KillTable::RunAtAnswers(const std::filesystem::path& prepared, const std::vector<Request>& requests,
                             const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                             const std::function<void(const Row&)>& judge, const std::filesystem::path& shared) {
    // Must be complete before the first row starts, as a judge may open the prepared folder.
    const Snapshot snapshot(prepared, shared);
    InParallel(requests.size(), [&](size_t index) {
        const Request& request = requests[index];
        const TempFolder copy;
        Row row{.Folder = copy.Path() / "game",
                .Shared = shared.empty() ? std::filesystem::path() : copy.Path() / "shared"};
        // GoogleTest keeps these traces per thread, so the trace has to be set inside the row.
        SCOPED_TRACE(fmt::format("killed as the answer to {} #{} came", request.Route, request.Count));
        try {
            snapshot.CopyTo(row);
            const std::unique_ptr<DrivenGame> game = lead(row);
            // Set before the wait, so that the game is ready for the answer whenever it comes.
            game->Do(fmt::format("die after {} {}", request.Route, request.Count));
            bool died = false;
            try {
                // The game's death breaks off this command with an exception, which here is the
                // expected end. A request seen at frame 30 is given 30 / 60 + 5 = 5.5 seconds.
                game->Try(fmt::format("wait {}", request.Frame / 60.0 + AnswerSeconds));
            } catch (const std::exception&) {
                died = true;
            }
            EXPECT_TRUE(died) << "the answer never came";
            game->Kill();
            // Judged even when the answer never came; `row.Frame` stays 0 in this kind of table.
            judge(row);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    });
}

void KillTable::Run(const std::filesystem::path& prepared, const std::vector<int>& frames,
                    const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                    const std::function<void(const Row&)>& judge, const std::filesystem::path& shared) {
    const Snapshot snapshot(prepared, shared);
    InParallel(frames.size(), [&](size_t index) {
        const TempFolder copy;
        Row row{.Frame = frames[index],
                .Folder = copy.Path() / "game",
                .Shared = shared.empty() ? std::filesystem::path() : copy.Path() / "shared"};
        SCOPED_TRACE(fmt::format("killed {} frames after the action", row.Frame));
        try {
            snapshot.CopyTo(row);
            const std::unique_ptr<DrivenGame> game = lead(row);
            // Row 0 is killed with no wait after the action; row 30 waits half a second.
            if (row.Frame > 0) game->Do(fmt::format("wait {}", row.Frame / 60.0));
            game->Kill();
            judge(row);
        } catch (const std::exception& error) {
            // Fails this row alone, and its thread goes on to the next.
            ADD_FAILURE() << error.what();
        }
    });
}

} // namespace pitfold
