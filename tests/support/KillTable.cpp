#include "support/KillTable.h"

#include <thread>

namespace pitfold {
namespace {

/// Enough rows at once to play a table of thirty in about a minute under the sanitizers, and few enough to leave the
/// tests that run beside it their share of the machine.
constexpr size_t MostAtOnce = 6;

} // namespace

std::vector<int> KillTable::FramesUpTo(int last) {
    std::vector<int> frames;
    for (int frame = 0; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

void KillTable::InParallel(size_t count, const std::function<void(size_t)>& each) {
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t index; (index = next++) < count;) each(index);
    };
    std::vector<std::jthread> threads;
    for (size_t thread = 0; thread < std::min<size_t>(MostAtOnce, count); ++thread)
        threads.emplace_back(work);
}

std::vector<KillTable::Request> KillTable::RequestsAfter(const std::filesystem::path& prepared, int frames,
                                                         const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                                                         const std::filesystem::path& shared) {
    const TempFolder copy;
    Row row{.Folder = copy.Path() / "game", .Shared = shared.empty() ? std::filesystem::path() : copy.Path() / "shared"};
    std::filesystem::copy(prepared, row.Folder, std::filesystem::copy_options::recursive);
    if (!shared.empty()) std::filesystem::copy(shared, row.Shared, std::filesystem::copy_options::recursive);
    const std::unique_ptr<DrivenGame> game = lead(row);
    std::vector<Request> requests;
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) game->Do(fmt::format("wait {}", 1 / 60.0));
        const Json sent = game->Do("requests");
        for (const Json& route : sent["requests"].Items())
            requests.push_back({route.AsString(), frame});
    }
    game->Kill();
    return requests;
}

std::vector<int> KillTable::FramesAround(const std::vector<Request>& requests, std::string_view first,
                                         std::string_view last, int after) {
    const auto begins = std::ranges::find_if(requests, [&](const Request& r) { return r.Route.ends_with(first); });
    const auto ends = std::find_if(begins, requests.end(), [&](const Request& r) { return r.Route.ends_with(last); });
    if (ends == requests.end()) {
        ADD_FAILURE() << "No " << first << " followed by " << last << " among the requests.";
        return {};
    }
    std::vector<int> frames;
    for (int frame = std::max(0, begins->Frame - 1); frame <= ends->Frame + after; ++frame)
        frames.push_back(frame);
    return frames;
}

void KillTable::Run(const std::filesystem::path& prepared, const std::vector<int>& frames,
                    const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                    const std::function<void(const Row&)>& judge, const std::filesystem::path& shared) {
    InParallel(frames.size(), [&](size_t index) {
        const TempFolder copy;
        Row row{.Frame = frames[index],
                .Folder = copy.Path() / "game",
                .Shared = shared.empty() ? std::filesystem::path() : copy.Path() / "shared"};
        SCOPED_TRACE(fmt::format("killed {} frames after the action", row.Frame));
        try {
            std::filesystem::copy(prepared, row.Folder, std::filesystem::copy_options::recursive);
            if (!shared.empty()) std::filesystem::copy(shared, row.Shared, std::filesystem::copy_options::recursive);
            const std::unique_ptr<DrivenGame> game = lead(row);
            if (row.Frame > 0) game->Do(fmt::format("wait {}", row.Frame / 60.0));
            game->Kill();
            judge(row);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    });
}

} // namespace pitfold
