#pragma once

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/UiInspector.h"

/// A player's hands and eyes, for tests that run the UI in their own process.
namespace pitfold::Ui {

inline void Frames(int count) {
    for (int i = 0; i < count; ++i)
        FrameLoop::Step(1.0 / 60);
}

inline void TapAt(Vec2 pixels) {
    Input::Inject::Tap(pixels);
    Frames(2);
}

/// Throws unless a press would reach that button.
inline void Tap(std::string_view name) {
    const std::optional<UiInspector::VisibleButton> button = UiInspector::FindButton(name);
    if (!button || !button->IsReachable()) throw std::runtime_error(std::string(name) + " cannot be pressed.");
    TapAt(button->Center);
}

/// The finger rests for `restFrames` before it lets go.
inline void Swipe(Vec2 from, Vec2 to, int restFrames = 0) {
    constexpr int Steps = 8;
    Input::Inject::PointerDown(from);
    for (int step = 1; step <= Steps; ++step) {
        Frames(1);
        Input::Inject::PointerMove(glm::mix(from, to, float(step) / Steps));
    }
    Frames(1 + restFrames);
    Input::Inject::PointerUp(to);
    Frames(1);
}

inline std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const UiInspector::VisibleText& text : UiInspector::Texts())
        texts.push_back(text.Text);
    return texts;
}

} // namespace pitfold::Ui
