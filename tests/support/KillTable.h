#pragma once

#include <map>

#include "support/DrivenGame.h"

namespace pitfold {

/// Kills the game a number of frames after an action and starts it again, once for each number of a table. Each row
/// plays on its own copy of a prepared data folder, and several rows play at once, so that a table of thirty kills
/// takes the time of a few.
class KillTable {
public:
    /// 0 to `last`: the frame of the tap itself, and those of the half second after it, in which the saves and requests
    /// of an ordinary action are made.
    static std::vector<int> FramesUpTo(int last);

    /// The telemetry's requests, which pay nothing.
    static bool IsTelemetry(std::string_view route);

    /// One kill: its frame, the copies of the folders, what `lead` noted before the action for `judge`, and what it
    /// keeps running for it, such as the services that the row's games talk to.
    struct Row {
        int Frame = 0;
        std::filesystem::path Folder;
        std::filesystem::path Shared;
        Json Noted;
        std::shared_ptr<void> Kept;
    };

    /// For each frame, copies `prepared` (and `shared`, when given, for the services that a row's games talk to), lets
    /// `lead` bring a game on the copy to the action and take it, runs that many frames, kills the game, and lets
    /// `judge` start it again and say what it finds. Both are called from several threads at once. A failure names the
    /// frame.
    /// Calls `each` with 0 to `count` - 1, as many at once as the table plays rows.
    static void InParallel(size_t count, const std::function<void(size_t)>& each);

    /// A request that a game sent, and the frame that sent it, counted as `Run` counts a row's frames: 0 for what the
    /// lead sent itself, 1 for the frame after it, and so on.
    struct Request {
        std::string Route;
        int Frame = 0;
        /// 1 for the first request of its route after `lead`, 2 for the second, and so on, as `die after` counts
        /// them from the row's first frame; 0 for what `lead` sent, which is answered before the row can wait for it.
        int Count = 1;
    };

    /// Lets `lead` take a game on a copy of `prepared` to the action, as a row would, and then runs `frames` frames
    /// one by one, noting what each sends. This is where a table of the frames of a start, or of an action that its
    /// requests run through, finds them.
    static std::vector<Request> RequestsAfter(const std::filesystem::path& prepared, int frames,
                                              const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                                              const std::filesystem::path& shared = {});

    /// What an action does in the frames after it: the frames after which the game's saved files differ from what
    /// they were the frame before, and the requests that it sends, counted as `RequestsAfter` counts them.
    struct Steps {
        std::vector<int> Writes;
        std::vector<Request> Requests;
        /// For each of `Writes`, the names of the saved files that it changed or made.
        std::map<int, std::vector<std::string>> Changed;
    };

    /// Lets `lead` take a game on a copy of `prepared` to the action, runs `frames` frames one by one, noting what
    /// each writes and sends, and then lets `finish`, when given, go on with the game, say to see what the action
    /// comes to when nothing stops it. This is where a table of an action that writes before it sends anything, or
    /// sends nothing at once, finds its steps. `each`, when given, looks at the game after each frame, say for what it
    /// recorded then.
    static Steps StepsAfter(const std::filesystem::path& prepared, int frames,
                            const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                            const std::function<void(Row&, DrivenGame&)>& finish = {},
                            const std::function<void(int, DrivenGame&)>& each = {});

    /// The frames from `before` frames ahead of the first request that ends with `first` to `after` frames past the
    /// first request that ends with `last` from there on: a kill at each of them comes before, between and after each
    /// step of that road. Fails the test, and gives none, when either is missing.
    static std::vector<int> FramesAround(const std::vector<Request>& requests, std::string_view first,
                                         std::string_view last, int before, int after);

    /// The requests from the first that ends with `first` to the first that ends with `last` from there on, but for
    /// the telemetry's, which pay nothing, and what `lead` sent: the steps of that road, for `RunAtAnswers`.
    static std::vector<Request> RequestsBetween(const std::vector<Request>& requests, std::string_view first,
                                                std::string_view last);

    /// As `Run`, but each row kills the game as the answer to one of `requests` comes, before the game has read it:
    /// the services have done what it asked, and the game never learns of it. No frame count falls there.
    static void RunAtAnswers(const std::filesystem::path& prepared, const std::vector<Request>& requests,
                             const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                             const std::function<void(const Row&)>& judge, const std::filesystem::path& shared = {});

    static void Run(const std::filesystem::path& prepared, const std::vector<int>& frames,
                    const std::function<std::unique_ptr<DrivenGame>(Row&)>& lead,
                    const std::function<void(const Row&)>& judge, const std::filesystem::path& shared = {});
};

} // namespace pitfold
