#include "drive/driver/Monkey.h"

#include "drive/driver/Frames.h"
#include "drive/driver/Hands.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/ui/UiInspector.h"

namespace pitfold {

void Monkey::Run(int steps) {
    for (int step = 0; step < steps; ++step)
        Step();
    Input::Inject::Stick({});
}

void Monkey::Step() {
    static const std::vector<Key> keys = EnumValues<Key>();
    static const std::vector<std::string> words = {"Ada", "<b>x", "é🦊", " ", "{0}"};
    const auto pick = [this](const auto& list) { return list[_random.Next(int(list.size()))]; };

    const int percent = _random.Next(100);
    std::vector<UiInspector::VisibleButton> buttons = UiInspector::Buttons();
    std::erase_if(buttons, [](const auto& button) { return !button.IsReachable(); });
    if (percent < 35 && !buttons.empty()) {
        Hands::Tap(pick(buttons).Center);
    } else if (percent < 50) {
        Hands::Tap(AnyPoint());
    } else if (percent < 60) {
        const Vec2 from = AnyPoint();
        Hands::Swipe(from, AnyPoint());
    } else if (percent < 68) {
        Input::Inject::KeyPress(pick(keys));
        Input::Inject::Text(pick(words));
        Frames::Run(3);
    } else if (percent < 80) {
        Input::Inject::Stick({Between(-1, 1), Between(-1, 1)});
        Frames::RunFor(Between(0, 1));
    } else {
        Frames::RunFor(Between(0, 0.6f));
    }
}

Vec2 Monkey::AnyPoint() {
    return {Between(0, float(Display::Size().x)), Between(0, float(Display::Size().y))};
}

float Monkey::Between(float min, float max) {
    return Math::Lerp(min, max, float(_random.NextDouble()));
}

} // namespace pitfold
