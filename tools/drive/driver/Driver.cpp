#include "drive/driver/Driver.h"

#include <csignal>

#include "core/async/Scheduler.h"
#include "core/io/Gzip.h"
#include "core/math/Random.h"
#include "core/text/Text.h"
#include "core/time/Time.h"
#include "drive/driver/Autopilot.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Hands.h"
#include "drive/driver/Staging.h"
#include "drive/driver/Watchdog.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiInspector.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/util/ITime.h"
#include "platform/device/Browser.h"
#include "platform/http/HttpTransport.h"
#include "sdk/analytics/AnalyticsEvent.h"
#include "sdk/analytics/AnalyticsEventTracker.h"

namespace pitfold {
namespace {

constexpr double DefaultUntilSeconds = 60;
constexpr double DefaultPlaySeconds = 1200;
/// So that a long run's memory is the game's, not the driver's.
constexpr size_t MaxKept = 1000;
/// A long session of a month with every event open tracks well over a thousand events between two calls.
constexpr size_t MaxEventsKept = 10000;

const HostOptions& InVirtualTime(HostOptions& options) {
    Time::UseVirtual();
    if (!options.Seed) options.Seed = 1;
    return options;
}

/// Tells whether the oldest entry had to go to make room.
bool Remember(std::deque<Json>& kept, Json entry, size_t most = MaxKept) {
    const bool full = kept.size() >= most;
    if (full) kept.pop_front();
    kept.push_back(std::move(entry));
    return full;
}

Json Take(std::deque<Json>& kept) {
    Json taken = Json::Array({kept.begin(), kept.end()});
    kept.clear();
    return taken;
}

/// "Shift+Tab": a key to hold and one to press.
std::optional<std::pair<Key, Key>> ParseChord(std::string_view text) {
    const size_t plus = text.find('+');
    if (plus == text.npos) return std::nullopt;
    const std::optional<Key> held = ParseEnum<Key>(text.substr(0, plus));
    const std::optional<Key> pressed = ParseEnum<Key>(text.substr(plus + 1));
    return held && pressed ? std::optional(std::pair(*held, *pressed)) : std::nullopt;
}

bool Shows(const std::string& name) {
    const std::vector<std::string> screens = GameProbe::Screens();
    if (std::ranges::find(screens, name) != screens.end()) return true;
    const auto button = UiInspector::FindButton(name);
    // Play takes a press while home plays its own animations, which the press hurries; a test that waits for Play
    // waits for the home visit to have them behind it.
    if (name == "playButton" && HomeSequence::IsAnyRunning()) return false;
    return button && button->IsReachable() && button->Interactable;
}

/// The path of a request, and for a cloud function its name after it.
std::string RouteOf(const HttpRequestMessage& request) {
    const size_t host = request.Url.find("//");
    const size_t start = request.Url.find('/', host == std::string::npos ? 0 : host + 2);
    std::string path = start == std::string::npos ? "/" : request.Url.substr(start);
    path = path.substr(0, path.find('?'));
    if (!path.ends_with("/ExecuteFunction") && !path.ends_with("/EntryPoint")) return path;
    try {
        const std::optional<Json> body = Json::TryParse(
            Gzip::HasHeader(request.Content) ? Gzip::Decompress(request.Content) : request.Content);
        if (!body || !body->IsObject()) return path;
        const Json* arguments = body->Find("FunctionParameter");
        if (!arguments) arguments = body->Find("FunctionArgument");
        if (arguments && arguments->IsObject()) path += "/" + (*arguments)["func"].StringOr();
    } catch (const std::exception&) {
        // A body that does not unpack leaves the path alone.
    }
    return path;
}

} // namespace

/// What follows a command's name.
class Driver::Arguments {
public:
    explicit Arguments(std::string text)
        : _text(std::move(text)), _words(Text::Split(_text, ' ', Text::SplitOptions::RemoveEmpty)) {}

    const std::string& Whole() const { return _text; }
    const std::vector<std::string>& Words() const { return _words; }

    double Number(size_t index, std::optional<double> fallback = {}) const {
        const std::optional<double> number = index < _words.size() ? Text::ParseDouble(_words[index]) : fallback;
        if (!number) throw std::invalid_argument(fmt::format("Argument {} must be a number.", index + 1));
        return *number;
    }
    int Count() const { return Math::TruncateToInt(Number(0)); }
    Vec2 Pair(size_t index) const { return {Number(index), Number(index + 1)}; }
    /// Commands count pixels from the top left, as a picture does.
    Vec2 Point(size_t index) const { return {Number(index), Display::Size().y - Number(index + 1)}; }

private:
    std::string _text;
    std::vector<std::string> _words;
};

Driver::Driver(HostOptions options)
    : _logListener([this](LogSeverity severity, std::string_view text) {
          std::lock_guard lock(_errorsMutex);
          if (severity == LogSeverity::Error) Remember(_errors, text);
          if (severity == LogSeverity::Warning) Remember(_warnings, text);
      }),
      _host(InVirtualTime(options)),
      _monkey(*options.Seed),
      _seed(*options.Seed) {
    // What one scene draws leaves the next alone, so that two runs that differ in one level agree again after it.
    Scenes::Unloaded.Subscribe(this, [this](const std::string&) { Reseed(); });
    AnalyticsEventTracker::EventTracked.Subscribe(this, [this](const AnalyticsEvent& event) {
        // Each event carries the time that events, timers and cooldowns go by, the services' clock as the game has it,
        // and an event's start and progress also when the instance that the game holds then ends.
        Json entry = Json::Object({{"name", event.EventName()},
                                   {"category", event.EventCategory},
                                   {"utc", ITime::Default->UtcNow().ToIso()},
                                   {"data", event.GetData()}});
        if (entry["name"].AsString() == "live_ops_event_started" ||
            entry["name"].AsString() == "live_ops_event_progress")
            if (const Json& name = entry["data"]["event_name"]; name.IsString())
                if (const std::optional<DateTime> end = GameProbe::EventEnd(name.AsString()))
                    entry.Set("ends", end->ToIso());
        if (Remember(_events, entry, MaxEventsKept)) ++_eventsDropped;
    });
    HttpTransport::SetObserver({
        .Sent = [this](const HttpRequestMessage& request) { Remember(_requests, RouteOf(request)); },
        .Answered =
            [this](const HttpRequestMessage& request, const HttpResponseMessage&) {
                if (_dieAfterRoute.empty() || !RouteOf(request).ends_with(_dieAfterRoute) || --_answersToLive > 0)
                    return;
                // As a kill would: the services have done what was asked, and the game never learns of it.
                raise(SIGKILL);
            },
    });
    _host.Start();
}

Driver::~Driver() {
    HttpTransport::SetObserver({});
}

Json Driver::Execute(std::string_view line) {
    const std::string trimmed = Text::Trim(line);
    const size_t space = std::min(trimmed.find(' '), trimmed.size());
    Json answer = Json::Object({{"ok", true}});
    try {
        const Json result = Dispatch(trimmed.substr(0, space), Arguments(Text::Trim(trimmed.substr(space))));
        if (result.IsObject()) answer.Merge(result);
    } catch (const std::exception& error) {
        answer = Json::Object({{"ok", false}, {"error", error.what()}});
    }
    // A test that kills the game after an answer finds on disk what the frames so far have written.
    Scheduler::WaitForWorkers();
    return answer;
}

void Driver::Reseed() {
    if (_reseeds) Random::InitState(_seed + ++*_reseeds);
}

Json Driver::Dispatch(std::string_view command, const Arguments& arguments) {
    if (command == "state") return GameProbe::State();
    if (command == "ui") return GameProbe::Ui();
    // The driver launches no browser: what the game would have opened is only kept.
    if (command == "opened") return Json::Object({{"url", Browser::LastUrl()}});
    if (command == "stats") return GameProbe::Stats();
    if (command == "reseed") {
        _reseeds = 0;
        return {};
    }
    if (command == "errors") return Json::Object({{"errors", TakeErrors()}});
    if (command == "requests") return Json::Object({{"requests", Take(_requests)}});
    if (command == "die" && arguments.Words().size() >= 2 && arguments.Words()[0] == "after") {
        _dieAfterRoute = arguments.Words()[1];
        _answersToLive = arguments.Words().size() > 2 ? Math::TruncateToInt(arguments.Number(2)) : 1;
        return {};
    }
    if (command == "warnings") {
        std::lock_guard lock(_errorsMutex);
        return Json::Object({{"warnings", Take(_warnings)}});
    }
    if (command == "events") {
        Json answer = Json::Object({{"events", Take(_events)}, {"dropped", _eventsDropped}});
        _eventsDropped = 0;
        return answer;
    }
    if (command == "shot") {
        const DrawStats stats = Display::SavePng(arguments.Whole());
        return Json::Object({{"drawCalls", stats.DrawCalls}, {"triangles", stats.Triangles}});
    }
    if (command == "draw") {
        const Frames::Drawn drawn = Frames::Draw(arguments.Count());
        return Json::Object({{"drawn", drawn.Frames}, {"rested", drawn.Rested}});
    }
    if (command == "play" && !arguments.Words().empty() &&
        (arguments.Words()[0] == "keys" || arguments.Words()[0] == "pad")) {
        const Autopilot::Steering steering =
            arguments.Words()[0] == "keys" ? Autopilot::Steering::Keys : Autopilot::Steering::Pad;
        Autopilot::Steer(steering, arguments.Number(1, DefaultPlaySeconds));
        return GameProbe::State();
    }
    if (command == "play") {
        Reseed();
        Autopilot::PlayLevel(arguments.Number(0, DefaultPlaySeconds));
        return GameProbe::State();
    }
    if (command == "advance") {
        Json taps;
        const Json attempts = Autopilot::Advance(arguments.Count(), &taps);
        Json state = GameProbe::State();
        state.Set("attempts", attempts);
        state.Set("taps", taps);
        return state;
    }
    if (command == "skip") {
        Staging::SkipLevels(arguments.Count());
        return GameProbe::State();
    }

    if (command == "wait") {
        Frames::RunFor(arguments.Number(0));
    } else if (command == "until") {
        Until(arguments);
    } else if (command == "start") {
        Autopilot::StartLevel();
    } else if (command == "tap") {
        Hands::TapButton(arguments.Whole());
    } else if (command == "touch") {
        Hands::Tap(arguments.Point(0));
    } else if (command == "swipe") {
        Hands::Swipe(arguments.Point(0), arguments.Point(2));
    } else if (command == "stick") {
        Input::Inject::Stick(arguments.Pair(0));
    } else if (command == "key" && ParseEnum<Key>(arguments.Whole())) {
        Input::Inject::KeyPress(*ParseEnum<Key>(arguments.Whole()));
        Frames::Run(3);
    } else if (const std::optional<std::pair<Key, Key>> chord = ParseChord(arguments.Whole());
               command == "key" && chord) {
        // The first is held while the second is pressed, as Shift+Tab.
        Input::Inject::KeyDown(chord->first);
        Input::Inject::KeyPress(chord->second);
        Frames::Run(3);
        Input::Inject::KeyUp(chord->first);
        Frames::Run(1);
    } else if (command == "type") {
        Input::Inject::Text(arguments.Whole());
        Frames::Run(2);
    } else if (command == "away") {
        Hands::GoAway(arguments.Number(0));
    } else if (command == "net" && (arguments.Whole() == "on" || arguments.Whole() == "off")) {
        HttpTransport::SetOffline(arguments.Whole() == "off");
    } else if (command == "watchdog") {
        Watchdog::Watch(arguments.Number(0));
    } else if (command == "monkey") {
        _monkey.Run(arguments.Count());
    } else if (command == "quit") {
        _host.Close();
        _hasQuit = true;
    } else {
        throw std::invalid_argument(fmt::format("There is no command \"{} {}\".", command, arguments.Whole()));
    }
    return {};
}

void Driver::Until(const Arguments& arguments) {
    // A screen's id may have spaces in it, so the time is whatever number comes last.
    std::vector<std::string> words = arguments.Words();
    const std::optional<double> seconds = words.size() > 1 ? Text::ParseDouble(words.back()) : std::nullopt;
    if (seconds) words.pop_back();
    const std::string what = Text::Join(" ", words);
    if (!Frames::RunUntil([&] { return GameProbe::Phase() == what || Shows(what); },
                          seconds.value_or(DefaultUntilSeconds)))
        throw std::runtime_error(fmt::format("\"{}\" did not come; the phase is {}, showing {}", what,
                                             GameProbe::Phase(), GameProbe::Ui().Dump()));
}

Json Driver::TakeErrors() {
    std::lock_guard lock(_errorsMutex);
    return Take(_errors);
}

} // namespace pitfold
