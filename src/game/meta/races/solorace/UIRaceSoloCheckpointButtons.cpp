/*
 * Takes a button through closed, opening, open and closing by scaling its node between 0 and 1,
 * and adds a second button that also moves while it scales. The base class owns the state, the
 * scale and the notifications, and calls PlaceAtStart, StartMove and PlaceAtEnd at set moments for
 * the derived class to fill in with positions. Timed and immediate calls finish in the same
 * EndOpening or EndClosing. Tweens on the node are killed before each change of course, so that an
 * older completion can't land in the new state.
 */
#include "game/meta/races/solorace/UIRaceSoloCheckpointButtons.h"

#include "engine/anim/Tween.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

REGISTER_TYPE(UIRaceSoloCheckpointClaimButton);
REGISTER_TYPE(UIRaceSoloCheckpointRewardButton);

namespace {

constexpr float LongestDuration = 2;

} // namespace

void UIRaceSoloCheckpointClaimButton::Describe(Fields& fields) {
    fields("openDuration", openDuration);
    fields("closeDuration", closeDuration);
}

// Clamped to 0 to 2 seconds: 0.3 stays 0.3, 5 becomes 2, and -1 becomes 0, which makes Open finish
// at once without a tween.
float UIRaceSoloCheckpointClaimButton::OpenSeconds() const {
    return std::clamp(openDuration, 0.0f, LongestDuration);
}

float UIRaceSoloCheckpointClaimButton::CloseSeconds() const {
    return std::clamp(closeDuration, 0.0f, LongestDuration);
}

// Position and scale are set before the node is switched on, so that it doesn't show at its old
// size first. With raise false the OnOpening hook still runs, but the onOpening event stays
// silent.
void UIRaceSoloCheckpointClaimButton::BeginOpening(bool raise) {
    PlaceAtStart(true);
    GetNode()->SetLocalScale(Vec3(0));
    _state = States::Opening;
    GetNode()->SetActive(true);
    OnOpening();
    if (raise) onOpening.Raise();
}

void UIRaceSoloCheckpointClaimButton::EndOpening() {
    GetNode()->SetLocalScale(Vec3(1));
    PlaceAtEnd(true);
    // Set before the hook and the event, so that a listener calling Close from there doesn't have
    // its Closing overwritten.
    _state = States::Open;
    OnOpened();
    OnOpen.Raise();
}

void UIRaceSoloCheckpointClaimButton::EndClosing() {
    GetNode()->SetLocalScale(Vec3(0));
    PlaceAtEnd(false);
    _state = States::Closed;
    GetNode()->SetActive(false);
    OnClosed();
    OnClose.Raise();
}

void UIRaceSoloCheckpointClaimButton::Open() {
    if (_state == States::Opening || _state == States::Open) return;
    Tween::Kill(GetNode());
    BeginOpening(true);
    const float seconds = OpenSeconds();
    if (seconds <= 0) return EndOpening();
    Tween::Scale(GetNode(), 1.0f, seconds).OnComplete([this] { EndOpening(); });
    StartMove(true, seconds);
}

void UIRaceSoloCheckpointClaimButton::OpenImmediate() {
    if (_state == States::Open) return;
    Tween::Kill(GetNode());
    // An opening under way has already been through BeginOpening; a second pass would run
    // OnOpening twice.
    if (_state != States::Opening) BeginOpening(false);
    EndOpening();
}

void UIRaceSoloCheckpointClaimButton::Close() {
    if (_state == States::Closed || _state == States::Closing) return;
    Tween::Kill(GetNode());
    _state = States::Closing;
    OnClosing();
    const float seconds = CloseSeconds();
    if (seconds <= 0) return EndClosing();
    Tween::Scale(GetNode(), 0.0f, seconds).OnComplete([this] { EndClosing(); });
    StartMove(false, seconds);
}

void UIRaceSoloCheckpointClaimButton::CloseImmediate() {
    if (_state == States::Closed) return;
    Tween::Kill(GetNode());
    if (_state != States::Closing) {
        _state = States::Closing;
        OnClosing();
    }
    EndClosing();
}

void UIRaceSoloCheckpointClaimButton::OnDisable() {
    // A tween cut short by the deactivation must not finish an open or a close later on.
    Tween::Kill(GetNode());
    _state = States::Closed;
}

// ---- The reward button ----------------------------------------------------------------------------------------------

void UIRaceSoloCheckpointRewardButton::Describe(Fields& fields) {
    UIRaceSoloCheckpointClaimButton::Describe(fields);
    fields("closedAnchoredPosition", closedAnchoredPosition);
    fields("openAnchoredPosition", openAnchoredPosition);
    fields("jumpPower", jumpPower);
}

Ref<RectTransform> UIRaceSoloCheckpointRewardButton::Rect() const {
    return Get<RectTransform>();
}

void UIRaceSoloCheckpointRewardButton::PlaceAtStart(bool opening) {
    if (opening) Rect()->SetAnchoredPosition(closedAnchoredPosition);
}

void UIRaceSoloCheckpointRewardButton::PlaceAtEnd(bool opened) {
    Rect()->SetAnchoredPosition(opened ? openAnchoredPosition : closedAnchoredPosition);
}

void UIRaceSoloCheckpointRewardButton::StartMove(bool opening, float seconds) {
    const Ref<RectTransform> rect = Rect();
    // Read from the rect, not from the closed or open place, so a close that interrupts a hop
    // slides back from mid-air.
    const Vec2 from = rect->AnchoredPosition();
    const Vec2 to = opening ? openAnchoredPosition : closedAnchoredPosition;
    const float power = opening ? jumpPower : 0;
    // One hop: straight from one place to the other, lifted by a parabola that peaks at the jump's power.
    Tween::Progress(GetNode(), seconds, [rect, from, to, power](float t) {
        // From y 0 to y 100 with power 50, t = 0.5 gives 50 + 50 * 4 * 0.25 = 100, and t = 1 gives
        // 100 + 0.
        rect->SetAnchoredPosition(glm::mix(from, to, t) + Vec2(0, power * 4 * t * (1 - t)));
    }).Ease(Ease::Linear);
}

} // namespace pitfold
