#include "engine/ui/MenuNavigator.h"

#include "core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"

namespace pitfold {

REGISTER_TYPE(MenuNavigator);

namespace {

Ref<MenuNavigator> current;

std::function<void(const Ref<Node>&)>& BeforeBack() {
    static std::function<void(const Ref<Node>&)> hook;
    return hook;
}

/// A button that a finger could reach now: shown and not covered. It may be greyed out.
struct Reachable {
    Ref<Control> Target;
    Vec2 Center;
    bool Usable;
};

/// Front first. Sliders and the joystick are left to the pointer.
std::vector<Reachable> ReachableControls() {
    std::vector<Reachable> found;
    for (const UiInspector::VisibleButton& button : UiInspector::Buttons()) {
        const Ref<Control> control = button.Owner->Get<Control>();
        const bool pressable = control.As<Button>() || control.As<Toggle>() || control.As<TextInput>();
        if (pressable && button.IsReachable()) found.push_back({control, button.Center, button.Interactable});
    }
    return found;
}

std::vector<Reachable> Usable(std::vector<Reachable> reachable) {
    std::erase_if(reachable, [](const Reachable& each) { return !each.Usable; });
    return reachable;
}

/// The frontmost that is marked so, if it can be pressed: a greyed-out main button is not passed over for another.
Ref<Control> Marked(const std::vector<Reachable>& reachable, bool Button::* mark) {
    for (const Reachable& each : reachable)
        if (const Ref<Button> button = each.Target.As<Button>(); button && (*button).*mark)
            return each.Usable ? each.Target : Ref<Control>();
    return {};
}

/// Failing a main button, the only thing there is to press, as a tutorial leaves.
Ref<Control> MainControl(const std::vector<Reachable>& reachable) {
    const bool hasMain = std::ranges::any_of(reachable, [](const Reachable& each) {
        const Ref<Button> button = each.Target.As<Button>();
        return button && button->IsMain;
    });
    if (hasMain) return Marked(reachable, &Button::IsMain);
    const std::vector<Reachable> usable = Usable(reachable);
    return usable.size() == 1 ? usable.front().Target : Ref<Control>();
}

/// Where a walk in that direction begins: at the far edge that it leaves, so that the first Down lands at the top and
/// not on whatever happens to be drawn in front, such as a tab of the footer. Along that edge, in reading order.
Ref<Control> FirstAlong(const std::vector<Reachable>& reachable, Vec2 direction) {
    constexpr float SameLine = 1;
    const auto before = [&](const Reachable& a, const Reachable& b) {
        const float along = glm::dot(a.Center, direction) - glm::dot(b.Center, direction);
        if (std::abs(along) > SameLine) return along < 0;
        return direction.y != 0 ? a.Center.x < b.Center.x : a.Center.y > b.Center.y;
    };
    return std::ranges::min(reachable, before).Target;
}

/// Top row first, each row from the left: the order that Tab walks. Centres that differ by less than a row's slack in
/// height share a row, so that a row of buttons of different heights is read across.
std::vector<Ref<Control>> ReadingOrder(std::vector<Reachable> reachable) {
    constexpr float RowSlack = 12;
    std::ranges::sort(reachable, std::ranges::greater(), [](const Reachable& each) { return each.Center.y; });
    std::vector<Ref<Control>> order;
    for (auto row = reachable.begin(); row != reachable.end();) {
        auto end = std::next(row);
        while (end != reachable.end() && std::prev(end)->Center.y - end->Center.y <= RowSlack)
            ++end;
        std::sort(row, end, [](const Reachable& a, const Reachable& b) { return a.Center.x < b.Center.x; });
        for (auto each = row; each != end; ++each)
            order.push_back(each->Target);
        row = end;
    }
    return order;
}

void PressNow(const Ref<Control>& control) {
    PointerEvent event;
    event.Position = event.PressPosition = Vec2(control->Get<RectTransform>()->WorldCenter());
    event.Target = control->GetNode();
    control->OnPointerClick(event);
}

std::optional<Vec2> DirectionPressed() {
    const auto pressed = [](Key key, Key padKey) { return Input::WasKeyPressed(key) || Input::WasKeyPressed(padKey); };
    if (pressed(Key::Up, Key::PadUp)) return Vec2(0, 1);
    if (pressed(Key::Down, Key::PadDown)) return Vec2(0, -1);
    if (pressed(Key::Left, Key::PadLeft)) return Vec2(-1, 0);
    if (pressed(Key::Right, Key::PadRight)) return Vec2(1, 0);
    return std::nullopt;
}

} // namespace

void MenuNavigator::Describe(Fields& fields) {
    fields("frame", _frame);
    fields("margin", _margin);
}

Ref<Control> MenuNavigator::Focused() {
    return current && current->IsFocusReachable() ? current->_focused : Ref<Control>();
}

Ref<Control> MenuNavigator::Ringed() {
    return current ? current->_ringed : Ref<Control>();
}

bool MenuNavigator::Back() {
    Ref<Control> back = Marked(ReachableControls(), &Button::IsBack);
    if (!back) return false;
    if (BeforeBack()) BeforeBack()(back->GetNode());
    // The page may have taken the button away meanwhile, as its close did.
    if (back->IsUsable()) PressNow(back);
    return true;
}

void MenuNavigator::SetBeforeBack(std::function<void(const Ref<Node>&)> hook) {
    BeforeBack() = std::move(hook);
}

void MenuNavigator::OnCreate() {
    // One is enough for the whole run; a scene that is loaded again brings another.
    if (current && current != this) return GetNode()->Destroy();
    current = this;
    Scenes::KeepAcrossLoads(GetNode());
}

void MenuNavigator::OnEnable() {
    if (current != this) return;
    // Before any update, so that a text field that Enter finishes is still typing when this looks.
    Input::Polled.Subscribe(this, &MenuNavigator::ReadKeys);
    FrameLoop::FocusChanged.Subscribe(this, &MenuNavigator::OnFocusChanged);
    _frame->SetActive(false);
}

void MenuNavigator::OnDisable() {
    Input::Polled.Unsubscribe(this);
    FrameLoop::FocusChanged.Unsubscribe(this);
}

void MenuNavigator::ReadKeys() {
    if (Input::WasPointerPressed()) _focused = nullptr;
    if (Input::IsTyping() && !LeaveTextField()) return;
    if (Input::WasKeyPressed(Key::Escape) || Input::WasKeyPressed(Key::PadB))
        Back();
    else if (Input::WasKeyPressed(Key::Enter) || Input::WasKeyPressed(Key::PadA))
        Press();
    else if (Input::WasKeyPressed(Key::Tab) && !Joystick::IsSteering())
        Walk(Input::IsKeyDown(Key::Shift) ? -1 : 1);
    else if (const std::optional<Vec2> direction = DirectionPressed(); direction && !Joystick::IsSteering())
        Move(*direction);
}

/// A field that is being typed into keeps the keys, but for Up and Down, which it has no use for, and the game pad,
/// which types nothing: they leave it, so that a field that takes the focus as its popup opens cannot hold a player
/// without a pointer there. A step is then taken from the field, as if it had been walked to. True when the keys are
/// to be read on.
bool MenuNavigator::LeaveTextField() {
    const Ref<TextInput> field = TextInput::Typing();
    const bool step = Input::WasKeyPressed(Key::Up) || Input::WasKeyPressed(Key::Down) ||
                      Input::WasKeyPressed(Key::Tab) || Input::WasKeyPressed(Key::PadUp) ||
                      Input::WasKeyPressed(Key::PadDown) || Input::WasKeyPressed(Key::PadLeft) ||
                      Input::WasKeyPressed(Key::PadRight);
    const bool pad = Input::WasKeyPressed(Key::PadA) || Input::WasKeyPressed(Key::PadB);
    if (!field || !(step || pad)) return false;
    field->Unfocus();
    _focused = field;
    return step;
}

/// A window that loses the focus in the middle of a level pauses it, as a phone does when a call comes in.
void MenuNavigator::OnFocusChanged(bool focused) {
    if (!focused && Joystick::IsSteering()) Back();
}

// Exactly what the ring is round: while the player steers there is no ring, and Enter leaves the level's buttons alone.
void MenuNavigator::Press() {
    if (IsFocusReachable()) return PressNow(_focused);
    if (Joystick::IsSteering()) return;
    if (const Ref<Control> main = MainControl(ReachableControls())) PressNow(main);
}

void MenuNavigator::Move(Vec2 direction) {
    const std::vector<Reachable> reachable = Usable(ReachableControls());
    if (reachable.empty()) return;
    if (!IsFocusReachable()) {
        const Ref<Control> main = MainControl(reachable);
        _focused = main ? main : FirstAlong(reachable, direction);
        return;
    }

    // The nearest in that direction, with a sideways step counting double, so that a row is walked along before the
    // focus jumps to another.
    constexpr float SidewaysWeight = 2;
    const Vec2 from(_focused->Get<RectTransform>()->WorldCenter());
    std::optional<float> best;
    for (const Reachable& each : reachable) {
        const Vec2 offset = each.Center - from;
        const float along = glm::dot(offset, direction);
        if (each.Target == _focused || along <= 0) continue;
        const float sideways = std::abs(glm::dot(offset, Vec2(-direction.y, direction.x)));
        const float cost = along + SidewaysWeight * sideways;
        if (!best || cost < *best) {
            best = cost;
            _focused = each.Target;
        }
    }
}

void MenuNavigator::Walk(int steps) {
    const std::vector<Reachable> reachable = Usable(ReachableControls());
    if (reachable.empty()) return;
    const std::vector<Ref<Control>> order = ReadingOrder(reachable);
    const auto at = IsFocusReachable() ? std::ranges::find(order, _focused) : order.end();
    if (at == order.end()) {
        // The first press lands where an arrow's would, on the main button, or else at an end of the order.
        const Ref<Control> main = MainControl(reachable);
        _focused = main ? main : steps > 0 ? order.front() : order.back();
        return;
    }
    const auto count = std::ssize(order);
    _focused = order[size_t(((at - order.begin() + steps) % count + count) % count)];
}

bool MenuNavigator::IsFocusReachable() const {
    if (!_focused || !_focused->IsUsable()) return false;
    const Ref<RectTransform> rect = _focused->Get<RectTransform>();
    return rect && Pointer::PressTarget(Vec2(rect->WorldCenter())) == _focused->GetNode();
}

void MenuNavigator::LateUpdate() {
    PlaceFrame();
}

Ref<Control> MenuNavigator::DefaultControl() {
    constexpr float LookEverySeconds = 0.1f;
    _sinceDefaultLooked += Time::UnscaledDelta();
    const bool lost =
        _default && (!_default->IsUsable() ||
                     Pointer::PressTarget(Vec2(_default->Get<RectTransform>()->WorldCenter())) != _default->GetNode());
    if (!lost && _sinceDefaultLooked < LookEverySeconds) return _default;
    _sinceDefaultLooked = 0;
    // While the player steers, Enter presses nothing, and a level's many nodes are not searched each frame.
    _default = Joystick::IsSteering() ? Ref<Control>() : MainControl(ReachableControls());
    return _default;
}

void MenuNavigator::PlaceFrame() {
    _ringed = IsFocusReachable() ? _focused : DefaultControl();
    _frame->SetActive(bool(_ringed));
    if (!_ringed) return;
    const Rect box = _ringed->Get<RectTransform>()->WorldRect();
    const Ref<RectTransform> parent = RectTransform::Of(_frame->GetNode()->Parent());
    const Vec2 size = (parent->ScreenToLocal(box.Max()) - parent->ScreenToLocal(box.Min())) * _ringed->PressScale();
    _frame->SetAnchors(Vec2(0.5f), Vec2(0.5f));
    _frame->SetAnchoredPosition(parent->ScreenToLocal(box.Center()));
    _frame->SetSizeDelta(size + 2 * _margin);
}

} // namespace pitfold
