/*
 * Feeds the game random input, one action per step, and lets each action run the frames it takes.
 * All choices are drawn from the monkey's own generator in a fixed order, so one seed gives the
 * same run again as long as the game behaves the same. Adding, removing or reordering a draw
 * changes every run that follows from a seed.
 */
#include "drive/driver/Monkey.h"

#include "drive/driver/Bot.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "drive/driver/Hands.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/UiInspector.h"
#include "game/gameflow/GameManager.h"

namespace pitfold {

void Monkey::Run(int steps) {
    for (int step = 0; step < steps; ++step)
        Step();
    // The last step may have left the stick pushed.
    Input::Inject::Stick({});
}

void Monkey::Step() {
    static const std::vector<Key> keys = EnumValues<Key>();
    static const std::vector<std::string> words = {"Ada", "<b>x", "é🦊", " ", "{0}"};
    // Needs a list that is not empty; the branch for buttons checks that first.
    const auto pick = [this](const auto& list) { return list[_random.Next(int(list.size()))]; };

    // The limits below are cumulative: 47 to 54 is a swipe, so 8 in 100. When no button is
    // reachable, the first 35 fall to the tap anywhere.
    const int percent = _random.Next(100);
    std::vector<UiInspector::VisibleButton> buttons = UiInspector::Buttons();
    std::erase_if(buttons, [](const auto& button) { return !button.IsReachable(); });
    if (percent < 35 && !buttons.empty()) {
        Hands::Tap(pick(buttons).Center);
    } else if (percent < 47) {
        Hands::Tap(AnyPoint());
    } else if (percent < 55) {
        // Drawn in a statement of its own, because C++ does not fix the order in which two
        // arguments are evaluated.
        const Vec2 from = AnyPoint();
        Hands::Swipe(from, AnyPoint());
    } else if (percent < 62) {
        Input::Inject::KeyPress(pick(keys));
        Input::Inject::Text(pick(words));
        Frames::Run(3);
    } else if (percent < 72) {
        // Braces evaluate from left to right, so x is drawn before y. The stick stays pushed into
        // the next steps.
        Input::Inject::Stick({Between(-1, 1), Between(-1, 1)});
        Frames::RunFor(Between(0, 1));
    } else if (percent < 80) {
        StayInTheLevel(Between(2, 8), true);
    } else if (percent < 83) {
        // Long enough for the level's time to run out.
        StayInTheLevel(Between(3, 30), false);
    } else if (percent < 84) {
        Hands::GoAway(Between(1, 3600));
    } else {
        Frames::RunFor(Between(0, 0.6f));
    }
}

/// While a level is being played and nothing else shows, steers as the bot would, or leaves the stick alone.
void Monkey::StayInTheLevel(double seconds, bool steers) {
    Bot bot;
    // Phase goes first: it says "playing" only if there is a GameManager to ask about the pause.
    const auto isPlaying = [] {
        return GameProbe::Phase() == "playing" && !GameManager::Instance()->IsPause && GameProbe::Screens().empty();
    };
    // 2 seconds are 120 frames. The test before each frame ends the stay early when the level ends
    // or a popup comes.
    for (int frames = Math::RoundToInt(seconds / Frames::Seconds); frames > 0 && isPlaying(); --frames) {
        Input::Inject::Stick(steers ? bot.Steer() : Vec2());
        Frames::Run();
    }
    Input::Inject::Stick({});
    Frames::Run();
}

Vec2 Monkey::AnyPoint() {
    return {Between(0, float(Display::Size().x)), Between(0, float(Display::Size().y))};
}

float Monkey::Between(float min, float max) {
    return Math::Lerp(min, max, float(_random.NextDouble()));
}

} // namespace pitfold
