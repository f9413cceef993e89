#pragma once

#include "core/data/Enum.h"
#include "core/math/Math.h"
#include "core/object/Event.h"

namespace pitfold {

/// The game pad's face buttons A and B, and its directions: the d-pad's, and a push of the stick, which is a press
/// each time it leans into a direction.
/// `Shift` is either of the two.
enum class Key {
    Escape,
    Enter,
    Backspace,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    P,
    Shift,
    PadA,
    PadB,
    PadUp,
    PadDown,
    PadLeft,
    PadRight
};
ENUM_NAMES(Key, Escape, Enter, Backspace, Tab, Space, Left, Right, Up, Down, W, A, S, D, P, Shift, PadA, PadB, PadUp,
           PadDown, PadLeft, PadRight)

/// The pointer (the mouse or the first finger), the keys and the stick, as of the start of this frame. It also passes
/// the window's closing, minimising and focus on to `FrameLoop`, and F11 and Alt+Enter to `Display::SetFullScreen`.
/// Positions are pixels from the bottom left.
namespace Input {

Vec2 PointerPosition();
bool IsPointerDown();
/// True for one frame. A press and its release never fall in the same frame.
bool WasPointerPressed();
bool WasPointerReleased();
/// Notches this frame, positive away from the player.
float Wheel();

bool IsKeyDown(Key key);
bool WasKeyPressed(Key key);

/// The steering, at most 1 long: the on-screen joystick, or else WASD, the arrows or a game pad.
Vec2 Stick();
/// For the on-screen joystick.
void SetVirtualStick(Vec2 direction);
/// The keys and the pad do not steer while `isMuted` says so, for as long as `owner` lives, nor while the player types.
void MuteStickWhile(Owner owner, std::function<bool()> isMuted);
bool IsStickMuted();

/// For text fields. The text of this frame has '\b' for each backspace.
void SetTyping(bool typing);
bool IsTyping();
const std::string& TypedText();
void SetClipboard(const std::string& text);

/// Shakes the game pad, if there is one. `strength` is from 0 to 1.
void Rumble(float strength, float seconds);
/// Whether a game pad that can shake is connected.
bool CanRumble();

/// Raised when this frame's input has been read, before any `Update`.
extern Event<> Polled;

/// Waits up to `seconds` for something from the window (a key, the pointer, the pad, a change of the window), and
/// returns as soon as it comes, leaving it for the next frame to read.
void WaitForWindow(double seconds);

/// Input that the next frames read as if a player had given it.
namespace Inject {
void PointerDown(Vec2 position);
void PointerMove(Vec2 position);
void PointerUp(Vec2 position);
/// A press in the next frame, and its release in the one after.
void Tap(Vec2 position);
void Wheel(float notches);
void KeyDown(Key key);
void KeyUp(Key key);
void KeyPress(Key key);
void Text(std::string text);
/// Held like a game pad's until it is set again.
void Stick(Vec2 direction);
} // namespace Inject

} // namespace Input
} // namespace pitfold
