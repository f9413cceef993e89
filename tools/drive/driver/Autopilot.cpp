#include "drive/driver/Autopilot.h"

#include "core/text/Text.h"
#include "drive/driver/Bot.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Hands.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/gameflow/GameManager.h"
#include "game/ui/screens/HomeSequence.h"
#include "game/util/ITime.h"

namespace pitfold::Autopilot {
namespace {

constexpr double LookSeconds = 0.25;
constexpr double MaxSecondsForALevel = 1200;
constexpr int MaxLossesInARow = 5;
constexpr double MaxSecondsBetweenLevels = 180;
constexpr double SecondsForALife = 1800;

/// Button names that lead onwards, the likeliest first. None of them spends coins. An event that is offered is joined
/// or started rather than closed, as a keen player would; only `advance` is one, and `start` and `play` pass it by.
constexpr const char* WaysOn[] = {"continue", "claim", "join", "start",  "next",  "ok",
                                  "save",     "retry", "play", "giveup", "close", "tap"};
constexpr const char* WaysIntoAnEvent[] = {"join", "start"};

bool IsWayIntoAnEvent(std::string_view word) {
    return std::ranges::find(WaysIntoAnEvent, word) != std::end(WaysIntoAnEvent);
}

bool StartsWithWord(const std::string& name, std::string_view word) {
    return Text::StartsWithIgnoreCase(name, word) && !std::islower(uint8_t(name[word.size()]));
}

std::optional<UiInspector::VisibleButton> FindWayOn(bool mayStartLevel, bool takesPart) {
    std::vector<UiInspector::VisibleButton> buttons = UiInspector::Buttons();
    std::erase_if(buttons, [](const auto& button) { return !button.IsReachable() || !button.Interactable; });
    for (std::string_view word : WaysOn) {
        // A keen player still watches home pay out what was won, though Play would hurry it.
        const bool mayPlay = mayStartLevel && !HomeSequence::IsAnyRunning();
        if ((word == "play" && !mayPlay) || (IsWayIntoAnEvent(word) && !takesPart)) continue;
        for (const UiInspector::VisibleButton& button : buttons)
            if (StartsWithWord(button.Name, word)) return button;
    }
    // A tutorial covers everything but the one button that it wants pressed. A coin level starts with only Pause.
    if (buttons.size() == 1 && buttons.front().Name != "pauseButton") return buttons.front();
    // A question that shows only its answers gets the one that Escape gives, as a player with a keyboard would. The
    // level's pause and home's own tab are back buttons too, but no answer.
    for (const UiInspector::VisibleButton& button : buttons) {
        const Ref<Button> control = button.Owner->Get<Button>();
        if (control && control->IsBack && button.Name != "pauseButton" && button.Name != "homeTab") return button;
    }
    // One may also end on another page than the one with the Play button.
    const auto homeTab = std::ranges::find(buttons, "homeTab", &UiInspector::VisibleButton::Name);
    if (mayStartLevel && homeTab != buttons.end()) return *homeTab;
    return std::nullopt;
}

void FillInName() {
    const Ref<TextInput> input = Node::FindFirst<TextInput>();
    const auto field = input && input->GetText().empty() ? UiInspector::FindButton(input->NodeName()) : std::nullopt;
    if (!field || !field->IsReachable()) return;
    Hands::Tap(field->Center);
    Input::Inject::Text("Autopilot");
    Frames::Run(2);
}

/// The presses of the `advance` under way, each with the screens that showed as it came, so that a test can tell
/// which screens offered what.
Json* Log = nullptr;

/// One move through whatever shows.
void TapOn(bool mayStartLevel, bool takesPart) {
    FillInName();
    const auto button = FindWayOn(mayStartLevel, takesPart);
    if (Log && (button || !GameProbe::Screens().empty())) {
        std::vector<UiInspector::VisibleButton> shown = UiInspector::Buttons();
        std::erase_if(shown, [](const auto& each) { return !each.IsReachable() || !each.Interactable; });
        Json names = Json::Array();
        for (const auto& each : shown)
            names.Add(Json(each.Name));
        Json screens = Json::Array();
        for (const std::string& screen : GameProbe::Screens())
            screens.Add(Json(screen));
        Log->Add(Json::Object({{"screens", screens},
                               {"buttons", names},
                               {"pressed", button ? Json(button->Name) : Json()},
                               {"phase", Json(GameProbe::Phase())},
                               {"utc", Json(ITime::Default->UtcNow().ToIso())}}));
    }
    if (button)
        Hands::Tap(button->Center);
    else if (GameProbe::Phase() != "loading")
        Hands::Tap(Vec2(Display::Size()) * Vec2(0.5f, 0.45f));
    Frames::RunFor(LookSeconds);
}

bool IsAtRest() {
    if (GameProbe::Phase() == "playing") return true;
    if (GameProbe::Phase() != "home" || !GameManager::Instance()->HasFinishedAnimationsLoop()) return false;
    const auto homeTab = UiInspector::FindButton("homeTab");
    return GameProbe::Screens().empty() && homeTab && homeTab->IsReachable();
}

void TapUntil(bool (*arrived)(), bool mayStartLevel, bool takesPart) {
    for (const double deadline = Time::Now() + MaxSecondsBetweenLevels; !arrived();) {
        if (Time::Now() > deadline)
            throw std::runtime_error(
                fmt::format("Stuck at {} showing {}", GameProbe::State().Dump(), GameProbe::Ui().Dump()));
        TapOn(mayStartLevel, takesPart);
    }
}

void StartLevel(bool takesPart) {
    TapUntil([] { return GameProbe::Phase() == "playing"; }, true, takesPart);
}

void PlayLevel(double maxSeconds, bool takesPart) {
    Bot bot;
    const double deadline = Time::Now() + maxSeconds;
    Frames::RunUntil([] { return GameProbe::Phase() != "loading"; }, maxSeconds);
    while (GameProbe::Phase() == "playing" && Time::Now() < deadline) {
        if (GameManager::Instance()->IsPause || !GameProbe::Screens().empty()) {
            Input::Inject::Stick({});
            TapOn(true, takesPart);
        } else {
            Input::Inject::Stick(bot.Steer());
            Frames::Run();
        }
    }
    Input::Inject::Stick({});
}

} // namespace

void StartLevel() {
    StartLevel(false);
}

void PlayLevel(double maxSeconds) {
    PlayLevel(maxSeconds, false);
}

namespace {

/// Holds the arrows that come nearest to `direction`, and lets go of the others.
void HoldArrows(Vec2 direction) {
    // Beyond this lean from an axis, the arrow across it is held too: eight ways in all.
    const float lean = std::sin(glm::radians(22.5f)) * glm::length(direction);
    const auto hold = [](Key key, bool held) {
        if (held != Input::IsKeyDown(key)) held ? Input::Inject::KeyDown(key) : Input::Inject::KeyUp(key);
    };
    hold(Key::Right, direction.x > lean);
    hold(Key::Left, direction.x < -lean);
    hold(Key::Up, direction.y > lean);
    hold(Key::Down, direction.y < -lean);
}

} // namespace

void Steer(Steering steering, double maxSeconds) {
    Bot bot;
    const auto hold = [steering](Vec2 direction) {
        steering == Steering::Keys ? HoldArrows(direction) : Input::Inject::Stick(direction);
    };
    const double deadline = Time::Now() + maxSeconds;
    Frames::RunUntil([] { return GameProbe::Phase() != "loading"; }, maxSeconds);
    while (GameProbe::Phase() == "playing" && Time::Now() < deadline && !GameManager::Instance()->IsPause &&
           GameProbe::Screens().empty()) {
        hold(bot.Steer());
        Frames::Run();
    }
    hold({});
    Frames::Run();
}

Json Advance(int levels, Json* taps) {
    Json attempts = Json::Array();
    if (taps) *taps = Json::Array();
    Log = taps;
    struct Done {
        ~Done() { Log = nullptr; }
    } done;
    constexpr bool TakesPart = true;
    TapUntil(IsAtRest, false, TakesPart);
    const int goal = GameProbe::CompletedLevels() + levels;
    for (int losses = 0; GameProbe::CompletedLevels() < goal;) {
        if (GameProbe::Phase() == "home" && GameProbe::State()["lives"] == 0) {
            Hands::GoAway(SecondsForALife);
            Frames::RunFor(2);
        }
        StartLevel(TakesPart);
        PlayLevel(MaxSecondsForALevel, TakesPart);
        attempts.Add(GameProbe::State());
        losses = GameProbe::Phase() == "won" ? 0 : losses + 1;
        if (losses >= MaxLossesInARow || GameProbe::Phase() == "playing")
            throw std::runtime_error(fmt::format("Cannot win {}", GameProbe::State().Dump()));
        TapUntil(IsAtRest, false, TakesPart);
    }
    return attempts;
}

} // namespace pitfold::Autopilot
