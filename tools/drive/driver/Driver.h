#pragma once

#include "app/host/GameHost.h"
#include "core/Log.h"
#include "core/object/Object.h"
#include "drive/driver/Monkey.h"

namespace pitfold {

/// The whole game with no window and in virtual time, worked by the commands of docs/driver.md. One for each process.
class Driver final : public Object {
public:
    /// Begins the game's start-up; frames run only inside commands. Without a seed, it takes 1.
    explicit Driver(HostOptions options);
    ~Driver() override;

    /// The answer has "ok", and "error" when that is false.
    Json Execute(std::string_view line);
    bool HasQuit() const { return _hasQuit; }

private:
    class Arguments;

    Json Dispatch(std::string_view command, const Arguments& arguments);
    static void Until(const Arguments& arguments);
    Json TakeErrors();
    /// After `reseed`, at each scene's end and each level's play.
    void Reseed();

    std::mutex _errorsMutex;
    std::deque<Json> _errors;
    std::deque<Json> _warnings;
    std::deque<Json> _events;
    /// The route of each request sent since the last `requests`.
    std::deque<Json> _requests;
    /// After `die after`: the end of the route, and how many more of its answers the game lives through.
    std::string _dieAfterRoute;
    int _answersToLive = 0;
    /// The oldest events that made room for newer ones since the last `events`.
    int _eventsDropped = 0;
    Log::Listener _logListener;
    GameHost _host;
    Monkey _monkey;
    int _seed;
    /// Restarts since `reseed`; none while it has not been asked for.
    std::optional<int> _reseeds;
    bool _hasQuit = false;
};

} // namespace pitfold
