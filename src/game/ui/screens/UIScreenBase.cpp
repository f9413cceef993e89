/*
 * Runs one screen through opening and closing. Open takes in the parameters, awaits the subclass
 * hook, shows the node and starts the animation; RunClose goes the other way and ends in
 * CloseAnimationComplete, which hides the screen and tells the service. The two paths share
 * _isOpening and _isClosing, which turn away repeated calls and late animation ends. A failure
 * before the screen shows undoes the opening and reaches the caller, while a failure in the sound
 * or animation is logged and the step counts as finished.
 */
#include "game/ui/screens/UIScreenBase.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/config/ISoundManager.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenAnimations.h"

namespace pitfold {

REGISTER_HANDLER(UIScreenBase, OnCloseButtonClicked);
REGISTER_HANDLER(UIScreenBase, Close);

UIScreenBase::UIScreenBase()
    : _openAnimation("config/screen_animations/expand_and_fade_open"),
      _closeAnimation("config/screen_animations/expand_and_fade_close") {}

void UIScreenBase::Describe(Fields& fields) {
    fields("id", _id);
    fields("screenType", _screenType);
    fields("poolTimeout", _poolTimeout);
    fields("openAnimation", _openAnimation);
    fields("closeAnimation", _closeAnimation);
    fields("background", _background, Mark::Optional);
    fields("popup", _popup, Mark::Optional);
}

Task<> UIScreenBase::Open(std::optional<ScreenParameters> parameters) {
    // _isOpening stays set until the animation ends, so a second call in that time drops its
    // parameters and leaves the running opening alone.
    if (_isOpening) co_return Log::Warning("Screen already opening.");
    HoldInput(false);
    _lifetime.Begin();
    _footerLock.Take("Screen " + NodeName());
    _isOpening = true;
    try {
        // With no parameters the stored ones stay and the retrieving hook does not run again.
        if (parameters) {
            _parameters = std::move(*parameters);
            RetrievingScreenDataFromParameters();
        }
        co_await ActionBeforeOpen();
    } catch (...) {
        AbortOpen();
        throw;
    }

    SetActive(true);
    try {
        OpenSoundPlay();
        Play(_openAnimation, ShouldSkipOpenAnimation(), [this] { OnOpenAnimationComplete(); });
    } catch (const std::exception& error) {
        Log::Error("Exception during screen Open: {}", error.what());
        OnOpenAnimationComplete();
    }
    co_await ActionAfterOpen();
}

void UIScreenBase::AbortOpen() {
    // Held to the end of the function, so that what hangs on WhileOpen ends only after the service
    // has been told.
    const auto closing = _lifetime.Close();
    _isOpening = false;
    _footerLock.Release();
    if (UiService) UiService->NotifyScreenClosed(this);
}

// With nothing to animate, onComplete runs before this returns, so a close can be over by the time
// Close comes back to its caller.
void UIScreenBase::Play(const AssetRef<UIScreenAnimationBase>& animation, bool skip, Action onComplete) {
    // Nothing animates on a suspended screen, and nobody would see it.
    if (!animation || skip || !IsActive()) return onComplete();
    animation->PlayAnimation(this, Guard(WhileOpen(), std::move(onComplete)));
}

void UIScreenBase::OnOpenAnimationComplete() {
    // The exchange lets one opening be reported once at most, also when the catch in Open calls
    // this a second time.
    if (std::exchange(_isOpening, false)) UIScreensTracker::ScreenOpened(this);
}

void UIScreenBase::Close() {
    if (_isClosing) return Log::Warning("Screen is already closing.");
    // The task is not awaited: Close may return while the animation is still playing.
    RunClose();
}

Task<> UIScreenBase::RunClose() {
    // A screen that shows without having been opened still has a close to finish.
    _lifetime.Begin();
    _isClosing = true;
    HoldInput(true);
    try {
        co_await ActionBeforeClose();
        CloseSoundPlay();
        Play(_closeAnimation, ShouldSkipCloseAnimation(), [this] { CloseAnimationComplete(); });
    } catch (const std::exception& error) {
        Log::Error("Exception during screen Close: {}", error.what());
        // A failing close hook or animation must still hide the screen and free its place, or it
        // would stay up with its input held.
        CloseAnimationComplete();
    }
}

void UIScreenBase::HoldInput(bool hold) {
    // A repeated hold must not get past this line: it would save the already cleared false as
    // _wasInteractable, and the buttons would stay dead after the release.
    if (hold == _holdsInput || !GetNode()) return;
    const Ref<CanvasGroup> group = GetNode()->GetOrAdd<CanvasGroup>();
    if (hold) {
        _wasInteractable = group->Interactable;
        group->Interactable = false;
    } else {
        group->Interactable = _wasInteractable;
    }
    _holdsInput = hold;
}

Task<> UIScreenBase::CloseAnimationComplete() {
    {
        // Telling of the close may hand this screen to its next opener at once, who starts an opening of its own.
        const auto closing = _lifetime.Close();
        HoldInput(false);
        OnCloseAnimationComplete();
        if (UiService) UIProxy::NotifyCloseScreen(this);
    }
    co_await ActionAfterClose();
}

void UIScreenBase::OnCloseAnimationComplete() {
    // A close can overtake the open's animation, whose end must then count for nothing.
    _isOpening = _isClosing = false;
    SetActive(false);
    _footerLock.Release();
    UIScreensTracker::ScreenClosed(this);
}

void UIScreenBase::Reopen() {
    SetActive(true);
    // A screen suspended halfway through an opening or close is only shown again; any other goes
    // through a whole Open with its last parameters.
    if (!_isOpening && !_isClosing) Open(_parameters);
}

Task<> UIScreenBase::OpenChildScreen(std::string screenId) {
    try {
        if (const Ref<UIScreenBase> child = co_await UiService->OpenScreenByIdAsync(screenId, std::nullopt))
            _childScreenStack.push_back(child);
    } catch (const std::exception& error) {
        Log::Error("Exception in OpenChildScreen: {}", error.what());
    }
}

void UIScreenBase::CloseChildScreen() {
    if (_childScreenStack.empty()) return Log::Warning("No child screen to close.");
    const Ref<UIScreenBase> child = _childScreenStack.back();
    // Taken off before the close, so that the next call reaches the child below.
    _childScreenStack.pop_back();
    if (child) child->Close();
}

void UIScreenBase::OpenSoundPlay() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
}

void UIScreenBase::CloseSoundPlay() {
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Events_OpenCloseMenu);
}

void UIScreenBase::LogParameterMismatch(std::string_view key, const std::type_info& wanted,
                                        const std::type_info& stored) {
    Log::Error("Error casting parameter '{}' to {}: it is a {}", key, TypeName(wanted), TypeName(stored));
}

} // namespace pitfold
