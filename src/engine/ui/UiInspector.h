#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

/// What a player could see and press now, for the driver and for tests. Needs no drawing.
namespace UiInspector {

/// A button, toggle, slider or text input.
struct VisibleButton {
    std::string Name;
    Ref<Node> Owner;
    /// In pixels from the bottom left, as `Input::Inject` takes them.
    Vec2 Center;
    /// What a press at the centre would go to.
    Ref<Node> Hit;
    bool Interactable = false;

    bool IsReachable() const { return Hit == Owner; }
};

struct VisibleText {
    std::string Name;
    /// Without its tags.
    std::string Text;
};

/// Front first.
std::vector<VisibleButton> Buttons();
/// The frontmost reachable button of that name, or else the frontmost visible one. "a/b" is a "b" somewhere below an
/// "a".
std::optional<VisibleButton> FindButton(std::string_view name);
std::vector<VisibleText> Texts();
/// Text that overflows, a missing string, glyph or sprite, a button off the screen; each with its node's path.
std::vector<std::string> Problems();
/// The paths of the shown nodes named `front` that are drawn over a shown node named `back`, and meet it; one that a
/// tween still moves into place is judged once it rests.
std::vector<std::string> DrawnOver(std::string_view front, std::string_view back);

} // namespace UiInspector
} // namespace pitfold
