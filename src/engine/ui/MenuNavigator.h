#pragma once

#include "engine/ui/RectTransform.h"

namespace pitfold {

class Control;

/// Works the menus from the keyboard and a game pad, as a finger would ("kit/focus"). Enter or the pad's A presses the
/// button that has the focus, or else, unless the player steers, the main button of what is in front. Escape or B
/// presses its back button: a popup's close button, or the pause button of a level. The arrows, the d-pad and the stick
/// move the focus, which
/// `_frame` rings, and Tab and Shift+Tab walk it in reading order, round from the last to the first; while the player
/// steers they are left to the steering. A press of the pointer takes the focus away; the ring then shows on what Enter
/// would press, the main button, so that no page takes Enter without showing which button has it.
class MenuNavigator final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Empty while nothing has the focus.
    static Ref<Control> Focused();
    /// What the ring is round: what Enter would press now, if anything.
    static Ref<Control> Ringed();
    /// What Escape does, for whoever needs it without a key: false if there is nothing to go back from.
    static bool Back();
    /// Told of the back button that Escape is about to press. A page that lets presses go by while an animation of its
    /// own plays ends it here, so that the back key answers at once on every page. The game fills it.
    static void SetBeforeBack(std::function<void(const Ref<Node>& backButton)> hook);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void ReadKeys();
    bool LeaveTextField();
    void OnFocusChanged(bool focused);
    void Press();
    void Move(Vec2 direction);
    /// That many places on in reading order, or back when negative.
    void Walk(int steps);
    bool IsFocusReachable() const;
    /// The main button that Enter presses while nothing has the focus, and none while the player steers. Looked for
    /// again ten times a second, or at once when the one found can no longer be pressed, since the search walks the
    /// whole interface.
    Ref<Control> DefaultControl();
    void PlaceFrame();

    Ref<RectTransform> _frame;
    /// In canvas units, all round the button.
    float _margin = 14;
    Ref<Control> _focused;
    Ref<Control> _default;
    Ref<Control> _ringed;
    float _sinceDefaultLooked = 0;
};

} // namespace pitfold
