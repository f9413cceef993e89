/*
 * Turns window events and injected ones into input that holds still for a frame. Pointer, keys,
 * text and wheel queue up in `pending`; `Poll` moves them into `state`, which the queries read,
 * and then raises `Polled`. Its order matters: the stick push adds to the presses that the key
 * step has just cleared, and the fallback stick reads the keys that are held. The virtual and
 * injected sticks, the mutes and the typing flag skip the queue and are written straight to
 * `state`.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold::Input {

Event<> Polled;

namespace {

constexpr float PadDeadZone = 0.2f;
/// How far the stick leans before it counts as a push, and how far back it must come before the next one.
constexpr float PushTilt = 0.6f;
// Lower than the push, so that a stick trembling about one tilt does not push over and over.
constexpr float RestTilt = 0.3f;

const std::map<SDL_GameControllerButton, Key> KeysByPadButton{
    {SDL_CONTROLLER_BUTTON_A, Key::PadA},
    {SDL_CONTROLLER_BUTTON_B, Key::PadB},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
};

// Scancodes name places on the keyboard, so W, A, S and D keep their shape whatever the layout.
// The back button of an Android phone comes in as Escape.
const std::map<SDL_Scancode, Key> KeysByScancode{
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},
};

struct PointerChange {
    Vec2 Position;
    /// Empty for a move.
    std::optional<bool> Down;
};

/// What has come in, from the window or by injection, and waits for a frame.
struct Pending {
    // May take several frames to empty, unlike the rest, which one frame takes whole.
    std::deque<PointerChange> Pointer;
    std::vector<std::pair<Key, bool>> Keys;
    std::string Text;
    float Wheel = 0;
};

struct State {
    Vec2 PointerPosition;
    bool PointerDown = false;
    bool PointerChanged = false;
    float Wheel = 0;
    std::set<Key> KeysDown;
    std::set<Key> KeysPressed;
    std::string Text;
    bool Typing = false;
    Vec2 VirtualStick;
    // Stays as it is from frame to frame until another is injected.
    Vec2 InjectedStick;
    Vec2 FallbackStick;
    /// Where the stick leans, as a key, while it leans far enough.
    std::optional<Key> StickPush;
    std::vector<std::pair<Owner, std::function<bool()>>> Mutes;
};

Pending pending;
State state;
SDL_GameController* pad = nullptr;

// SDL counts points from the top, the game counts pixels from the bottom. With 2 pixels to a point
// and a height of 1000, a y of 100 becomes 1000 - 200 = 800.
Vec2 ToPixels(int x, int y) {
    const Vec2 fromTop = Vec2(x, y) * Display::PixelsPerPoint();
    return {fromTop.x, float(Display::Size().y) - fromTop.y};
}

void Paste() {
    char* text = SDL_GetClipboardText();
    pending.Text += text;
    // SDL hands over a copy of the text, which is ours to free.
    SDL_free(text);
}

void OnKey(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    if (down && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL)) return Paste();
    const bool wantsFullScreen = event.keysym.scancode == SDL_SCANCODE_F11 ||
                                 (event.keysym.scancode == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT));
    if (wantsFullScreen) {
        // Without the check for repeats, holding the key would switch back and forth.
        if (down && !event.repeat) Display::SetFullScreen(!Display::IsFullScreen());
        return;
    }
    const auto known = KeysByScancode.find(event.keysym.scancode);
    // Backspace may repeat because each repeat adds one more '\b' to the text. It still counts as
    // pressed only once, since `AdvanceKeys` knows that it is down.
    if (known == KeysByScancode.end() || (event.repeat && known->second != Key::Backspace)) return;
    down ? Inject::KeyDown(known->second) : Inject::KeyUp(known->second);
}

void OnWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED: return FrameLoop::SetPaused(true);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (FrameLoop::IsPaused() && !FrameLoop::IsQuitting()) FrameLoop::SetPaused(false);
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return FrameLoop::SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return FrameLoop::SetFocused(false);
    case SDL_WINDOWEVENT_EXPOSED: return Display::LoseScreen();
    default: return;
    }
}

void OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: return FrameLoop::RequestQuit();
    case SDL_WINDOWEVENT: return OnWindow(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return OnKey(event.key);
    case SDL_TEXTINPUT: return Inject::Text(event.text.text);
    case SDL_MOUSEWHEEL: return Inject::Wheel(event.wheel.preciseY);
    // The first finger on a touch screen also arrives as the mouse.
    case SDL_MOUSEMOTION: return Inject::PointerMove(ToPixels(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            pending.Pointer.push_back({ToPixels(event.button.x, event.button.y), event.type == SDL_MOUSEBUTTONDOWN});
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto known = KeysByPadButton.find(SDL_GameControllerButton(event.cbutton.button));
            known != KeysByPadButton.end())
            event.type == SDL_CONTROLLERBUTTONDOWN ? Inject::KeyDown(known->second) : Inject::KeyUp(known->second);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad) pad = SDL_GameControllerOpen(event.cdevice.which);
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The event may be about another pad, so the open one is asked whether it is still there.
        if (pad && !SDL_GameControllerGetAttached(pad)) SDL_GameControllerClose(std::exchange(pad, nullptr));
        return;
    default: return;
    }
}

void ReadWindow() {
    // Static, so that it runs once, at the first frame with a window. SDL then reports the pads
    // that are already plugged in as added.
    [[maybe_unused]] static const int padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (SDL_Event event; SDL_PollEvent(&event);)
        OnEvent(event);
}

/// Takes changes up to the first press or release, so that a quick tap is still seen as both.
void AdvancePointer() {
    state.PointerChanged = false;
    // A press and a release that come in together are seen in two frames. Moves before a press are
    // run through at once, and only the last position counts.
    while (!pending.Pointer.empty() && !state.PointerChanged) {
        const PointerChange change = pending.Pointer.front();
        pending.Pointer.pop_front();
        state.PointerPosition = change.Position;
        // A press while the pointer is already down moves it but is no change, so the loop goes
        // on.
        if (change.Down) state.PointerChanged = std::exchange(state.PointerDown, *change.Down) != *change.Down;
    }
}

void AdvanceKeys() {
    state.KeysPressed.clear();
    // Keys are all taken at once. One that went down and up since the last frame is in
    // `KeysPressed` but no longer in `KeysDown`, so a caller that only asks what is held misses
    // it.
    for (const auto& [key, down] : std::exchange(pending.Keys, {})) {
        if (!down)
            state.KeysDown.erase(key);
        else if (state.KeysDown.insert(key).second)
            state.KeysPressed.insert(key);
    }
}

Vec2 PadStick() {
    if (!pad) return {};
    // SDL's vertical axis grows downwards, so it is turned round.
    const Vec2 tilt = Vec2(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                           -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)) /
                      float(SDL_JOYSTICK_AXIS_MAX);
    // Cuts out the dead zone and stretches the rest over the whole range, so that there is no jump
    // at its edge: a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    return Math::Normalized(tilt) * Math::InverseLerp(PadDeadZone, 1, glm::length(tilt));
}

/// A lean of the stick, the pad's or the injected one, as a press of the direction it leans in.
void AdvanceStickPush() {
    const Vec2 tilt = Math::ClampLength(PadStick() + state.InjectedStick, 1);
    const float lean = glm::length(tilt);
    if (lean < RestTilt) state.StickPush.reset();
    // Between the two tilts the last push stands: leaning right by 0.7, 0.4 and 0.7 is one push,
    // by 0.7, 0.2 and 0.7 two.
    if (lean < PushTilt) return;
    const bool across = std::abs(tilt.x) > std::abs(tilt.y);
    const Key direction =
        across ? (tilt.x > 0 ? Key::PadRight : Key::PadLeft) : (tilt.y > 0 ? Key::PadUp : Key::PadDown);
    // Rolling from one direction to another pushes again without a rest between. The push is a
    // press only and never enters `KeysDown`.
    if (std::exchange(state.StickPush, direction) != direction) state.KeysPressed.insert(direction);
}

Vec2 ReadFallbackStick() {
    const auto held = [](Key letter, Key arrow) { return IsKeyDown(letter) || IsKeyDown(arrow) ? 1.0f : 0.0f; };
    const Vec2 keys(held(Key::D, Key::Right) - held(Key::A, Key::Left),
                    held(Key::W, Key::Up) - held(Key::S, Key::Down));
    // Keys and sticks add up, and the limit keeps a diagonal such as W and D from being faster
    // than 1.
    const Vec2 stick = Math::ClampLength(keys + PadStick() + state.InjectedStick, 1);
    // Letters being typed must not steer. The mutes come last, so their functions are called only
    // when there is a lean to hold back.
    if (stick == Vec2() || state.Typing) return {};
    return IsStickMuted() ? Vec2() : stick;
}

void Poll() {
    if (Display::HasWindow()) ReadWindow();
    AdvancePointer();
    AdvanceKeys();
    AdvanceStickPush();
    // Emptied as they are taken, so each notch and letter counts in one frame only.
    state.Wheel = std::exchange(pending.Wheel, 0);
    state.Text = std::exchange(pending.Text, {});
    state.FallbackStick = ReadFallbackStick();
    Polled.Raise();
}

// Drops the mutes as well, and with them whatever their functions hold.
void Reset() {
    pending = {};
    state = {};
    if (pad) SDL_GameControllerClose(std::exchange(pad, nullptr));
}

const FrameHook pollHook(FramePhase::Input, Poll);
const FrameHook resetHook(FramePhase::Shutdown, Reset);

} // namespace

// A wait shorter than a millisecond would be cut to 0, so it is raised to 1; for 0 or less there
// is no wait.
void WaitForWindow(double seconds) {
    // Without an event to fill, the wait leaves what came in the queue.
    if (seconds > 0) SDL_WaitEventTimeout(nullptr, std::max(1, int(seconds * 1000)));
}

Vec2 PointerPosition() {
    return state.PointerPosition;
}
bool IsPointerDown() {
    return state.PointerDown;
}
// Cannot be true together with a release, since a frame takes at most one change of the pointer.
bool WasPointerPressed() {
    return state.PointerChanged && state.PointerDown;
}
bool WasPointerReleased() {
    return state.PointerChanged && !state.PointerDown;
}
float Wheel() {
    return state.Wheel;
}

bool IsKeyDown(Key key) {
    return state.KeysDown.contains(key);
}
bool WasKeyPressed(Key key) {
    return state.KeysPressed.contains(key);
}

// The virtual stick replaces the other outright while it leans, and neither typing nor a mute
// holds it back.
Vec2 Stick() {
    return state.VirtualStick != Vec2() ? state.VirtualStick : state.FallbackStick;
}
void SetVirtualStick(Vec2 direction) {
    state.VirtualStick = direction;
}

void MuteStickWhile(Owner owner, std::function<bool()> isMuted) {
    // An owner has one mute, so a new one replaces the old. Those of dead owners are cleared out
    // on the way.
    std::erase_if(state.Mutes, [&](const auto& mute) { return mute.first == owner || !mute.first.IsAlive(); });
    state.Mutes.emplace_back(owner, std::move(isMuted));
}

bool IsStickMuted() {
    // The owner is checked first, since the function may reach into something that died with it.
    return std::ranges::any_of(state.Mutes, [](const auto& mute) { return mute.first.IsAlive() && mute.second(); });
}

void SetTyping(bool typing) {
    state.Typing = typing;
    // Without this SDL sends no typed text; on a phone it also brings up the keyboard.
    if (Display::HasWindow()) typing ? SDL_StartTextInput() : SDL_StopTextInput();
}

bool IsTyping() {
    return state.Typing;
}
const std::string& TypedText() {
    return state.Text;
}

void SetClipboard(const std::string& text) {
    if (Display::HasWindow()) SDL_SetClipboardText(text.c_str());
}

void Rumble(float strength, float seconds) {
    if (!pad) return;
    // Half strength gives 32767 of 65535, the same for both motors.
    const auto level = Uint16(Math::Clamp01(strength) * SDL_MAX_UINT16);
    SDL_GameControllerRumble(pad, level, level, Uint32(std::max(Math::RoundToInt(seconds * 1000), 0)));
}

bool CanRumble() {
    return pad && SDL_GameControllerHasRumble(pad);
}

void Inject::PointerDown(Vec2 position) {
    pending.Pointer.push_back({position, true});
}
void Inject::PointerMove(Vec2 position) {
    pending.Pointer.push_back({position, std::nullopt});
}
void Inject::PointerUp(Vec2 position) {
    pending.Pointer.push_back({position, false});
}

// Both go into the queue now, but `AdvancePointer` gives them to two frames, so the release is
// seen a frame after the press.
void Inject::Tap(Vec2 position) {
    PointerDown(position);
    PointerUp(position);
}

void Inject::Wheel(float notches) {
    pending.Wheel += notches;
}

void Inject::KeyDown(Key key) {
    pending.Keys.emplace_back(key, true);
    // Put among the letters as well, so that it keeps its place between those typed in the same
    // frame.
    if (key == Key::Backspace) pending.Text += '\b';
}

void Inject::KeyUp(Key key) {
    pending.Keys.emplace_back(key, false);
}

void Inject::KeyPress(Key key) {
    KeyDown(key);
    KeyUp(key);
}

void Inject::Text(std::string text) {
    pending.Text += text;
}
void Inject::Stick(Vec2 direction) {
    // A NaN or an infinity would spread through the sums the stick goes into, so it counts as no
    // lean.
    state.InjectedStick = Math::IsFinite(Vec3(direction, 0)) ? direction : Vec2();
}

} // namespace pitfold::Input
