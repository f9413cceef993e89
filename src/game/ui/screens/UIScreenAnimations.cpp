/*
 * Implements the ways a screen can animate open or closed: tweens, an animator, a timeline, or a
 * sequence of other animations. The screen hands PlayAnimation a callback and the animation calls
 * it when it is done, so whoever waits on the screen depends on that call. Where an animator,
 * receiver or timeline is missing, the animation logs a warning and completes at once. The event
 * receiver links the animator kind to the event that ends its clip.
 */
#include "game/ui/screens/UIScreenAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/PopupMotion.h"
#include "game/ui/screens/UIScreenBase.h"

namespace pitfold {
namespace {

// Expands the popup from nothing, leaving the background's opacity alone.
class UIScreenAnimationTweenExpandOpen : public UIScreenAnimationBase {
public:
    void Describe(Fields& fields) override { fields("scaleInDuration", _motion.ScaleInDuration); }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        PopupMotion::FitToWindow(screen->Background(), screen->Popup());
        // OnKill reports the end even when the spring is cut short, so an interrupted opening
        // doesn't leave its caller waiting.
        _motion.SpringIn(screen->Popup(), 0).OnKill(std::move(onComplete));
    }

protected:
    PopupMotion _motion;
};

class UIScreenAnimationTweenExpandAndFadeOpen final : public UIScreenAnimationTweenExpandOpen {
public:
    void Describe(Fields& fields) override {
        UIScreenAnimationTweenExpandOpen::Describe(fields);
        fields("backgroundOpacity", _motion.BackgroundOpacity);
        fields("fadeDuration", _motion.FadeDuration);
    }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        // Only a popup dims what lies behind it. A full-screen page covers home whole from its first frame, however
        // its fade is set: fading in, it would show home and its buttons through it while its content comes in.
        if (screen->ScreenType() == UIScreenType::FullScreen) {
            if (const Ref<Image> background = screen->Background()) {
                // A fade left from an earlier animation would otherwise go on changing the alpha
                // set here.
                Tween::Kill(background);
                background->Tint.a = 1;
            }
        } else {
            _motion.FadeIn(screen->Background());
        }
        // Only the expansion carries the callback, so a background fade that lasts longer doesn't
        // delay completion.
        UIScreenAnimationTweenExpandOpen::PlayAnimation(screen, std::move(onComplete));
    }
};

/// A popup that expands and fades in as above, and then lets its bottom panel fall into place with a bounce. The panel
/// is laid out where it settles and starts the animation higher up, so a screen that skips its animation shows it in
/// place at once; it is counted open only once the panel has landed.
class UIScreenAnimationTweenExpandFadeAndDropOpen final : public UIScreenAnimationTweenExpandOpen {
public:
    void Describe(Fields& fields) override {
        UIScreenAnimationTweenExpandOpen::Describe(fields);
        fields("backgroundOpacity", _motion.BackgroundOpacity);
        fields("fadeDuration", _motion.FadeDuration);
        fields("bottomPanel", _bottomPanel);
        fields("dropFrom", _dropFrom);
        fields("dropTo", _dropTo);
        fields("dropDelay", _dropDelay);
        fields("dropDuration", _dropDuration);
    }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        // The name is a path below the screen's own node, such as "popup/bottomPanel".
        const Ref<Node> node = screen->GetNode()->Find(_bottomPanel);
        const Ref<RectTransform> panel = node ? RectTransform::Of(node) : nullptr;
        if (!panel) {
            Log::Warning("The bottom panel \"{}\" is not in the screen. Opening without its drop.", _bottomPanel);
            _motion.FadeIn(screen->Background());
            // Without the panel the callback goes straight to the expansion, so the screen still
            // counts as open once that ends.
            return UIScreenAnimationTweenExpandOpen::PlayAnimation(screen, std::move(onComplete));
        }
        // Ends a drop still running on this panel before its start position is written, so that
        // the two don't compete for it.
        Tween::Kill(node);
        // Raised before the expansion starts, so the panel is never seen at its resting place
        // first. With the defaults it starts at y = 0 and lands at y = -465.
        panel->SetAnchoredPosition({0, _dropFrom});
        _motion.FadeIn(screen->Background());
        // The drop is the expansion's completion callback, so the two run one after the other. The
        // settings are captured by value, which spares the lambda any use of this asset later. It
        // is mutable so that it can move the callback on to the drop.
        UIScreenAnimationTweenExpandOpen::PlayAnimation(screen, [from = _dropFrom, to = _dropTo,
                                                                 seconds = _dropDuration, delay = _dropDelay, node,
                                                                 panel, onComplete = std::move(onComplete)]() mutable {
            // By default the drop waits 0.2 seconds and falls for 0.3, so completion comes about
            // 0.5 seconds after the expansion ends. The tween is tied to the node, which is how
            // the kill above finds it.
            Tween::Value<float>(node, from, to, seconds, [panel](float y) { panel->SetAnchoredPosition({0, y}); })
                .Delay(delay)
                .Ease(Ease::OutBounce)
                .OnKill(std::move(onComplete));
        });
    }

private:
    std::string _bottomPanel = "popup/bottomPanel";
    float _dropFrom = 0;
    float _dropTo = -465;
    float _dropDelay = 0.2f;
    float _dropDuration = 0.3f;
};

// Shrinks the popup away. What happens to the background meanwhile is left to ReleaseBackground,
// so that a subclass can change it without repeating the shrink.
class UIScreenAnimationTweenExpandClose : public UIScreenAnimationBase {
public:
    void Describe(Fields& fields) override { fields("scaleOutDuration", _motion.ScaleOutDuration); }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        ReleaseBackground(screen->Background());
        // Completion is tied to the shrink alone, not to any fade of the background. It uses
        // OnComplete where the opening kinds use OnKill.
        _motion.SpringOut(screen->Popup()).OnComplete(std::move(onComplete));
    }

protected:
    // Stops a fade-in that may still be running and leaves the background at the opacity it has
    // reached.
    virtual void ReleaseBackground(Ref<Image> background) { Tween::Kill(background); }

    PopupMotion _motion;
};

class UIScreenAnimationTweenExpandAndFadeClose final : public UIScreenAnimationTweenExpandClose {
public:
    void Describe(Fields& fields) override {
        UIScreenAnimationTweenExpandClose::Describe(fields);
        fields("fadeDuration", _motion.FadeDuration);
    }

private:
    // Replaces the base's plain stop with a fade to nothing alongside the shrink.
    void ReleaseBackground(Ref<Image> background) override { _motion.FadeOut(background); }
};

class UIScreenAnimationAnimator final : public UIScreenAnimationBase {
public:
    void Describe(Fields& fields) override {
        fields("openTrigger", _openTrigger);
        fields("closeTrigger", _closeTrigger);
        fields("isOpenAnimation", _isOpenAnimation);
    }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        const Ref<Animator> animator = screen->Get<Animator>();
        if (!animator) {
            Log::Warning("Animator component not found on window. Skipping animation.");
            return onComplete();
        }
        // Clears the opposite trigger first, so that one left pending by a quick open and close
        // can't start the wrong clip afterwards.
        animator->ResetTrigger(_isOpenAnimation ? _closeTrigger : _openTrigger);
        animator->SetTrigger(_isOpenAnimation ? _openTrigger : _closeTrigger);

        // With a receiver, completion waits for the clip's own event, so a clip without that event
        // leaves the screen waiting.
        if (const auto receiver = screen->Get<UIScreenAnimationEventReceiver>())
            return receiver->AwaitCompletion(std::move(onComplete));
        Log::Warning(
            "AnimationEventReceiver component not found on window. Please add it to receive animation events.");
        // The trigger is already set, so the clip still plays, but the screen counts as done
        // without waiting for it.
        onComplete();
    }

private:
    std::string _openTrigger = "Open";
    std::string _closeTrigger = "Close";
    bool _isOpenAnimation = true;
};

/// The directors are the names of nodes in the screen that hold a timeline.
class UIScreenAnimationPlayable final : public UIScreenAnimationBase {
public:
    void Describe(Fields& fields) override {
        fields("openDirector", _openDirector);
        fields("closeDirector", _closeDirector);
        fields("isOpenAnimation", _isOpenAnimation);
    }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        const Ref<Node> node = screen->GetNode()->Find(_isOpenAnimation ? _openDirector : _closeDirector);
        if (const Ref<Timeline> director = node ? node->Get<Timeline>() : nullptr) {
            // The task isn't awaited here; the callback alone tells the caller of the end.
            PlayToEnd(director, std::move(onComplete));
            return;
        }
        Log::Warning("The {} timeline is not assigned. Skipping animation.", _isOpenAnimation ? "open" : "close");
        onComplete();
    }

private:
    // Both parameters are taken by value because the coroutine outlives the call that starts it.
    static Task<> PlayToEnd(Ref<Timeline> director, Action onComplete) {
        try {
            director->Play();
            co_await director->Ended();
        } catch (const TaskCancelled&) {
            // Cancellation passes through without the callback, whereas any other failure is
            // logged and then completes the animation.
            throw;
        } catch (const std::exception& error) {
            Log::Error("Exception in PlayableWindowAnimation: {}", error.what());
        }
        // Reached after a normal end and after a logged error, so a broken timeline can't block
        // the screen.
        onComplete();
    }

    std::string _openDirector;
    std::string _closeDirector;
    bool _isOpenAnimation = true;
};

class UIScreenSequenceAnimation final : public UIScreenAnimationBase {
public:
    void Describe(Fields& fields) override { fields("animations", _animations); }

    void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) override {
        PlayInTurn(_animations, screen, std::move(onComplete));
    }

private:
    // Works on its own copy of the list, since it goes on after PlayAnimation has returned. An
    // empty list completes at once.
    static Task<> PlayInTurn(std::vector<AssetRef<UIScreenAnimationBase>> animations, Ref<UIScreenBase> screen,
                             Action onComplete) {
        for (const auto& animation : animations) {
            // Each step gets a new source, as one that has been completed can't be waited on for
            // the next step. A step that completes inside PlayAnimation has set the result before
            // the await, which then simply continues.
            const CompletionSource<> played;
            animation->PlayAnimation(screen, [played] { played.SetResult(); });
            co_await played.GetTask();
        }
        onComplete();
    }

    std::vector<AssetRef<UIScreenAnimationBase>> _animations;
};

} // namespace

// Content names these classes by "$type", so renaming one also means changing the assets that use
// it.
REGISTER_TYPE(UIScreenAnimationTweenExpandOpen);
REGISTER_TYPE(UIScreenAnimationTweenExpandAndFadeOpen);
REGISTER_TYPE(UIScreenAnimationTweenExpandFadeAndDropOpen);
REGISTER_TYPE(UIScreenAnimationTweenExpandClose);
REGISTER_TYPE(UIScreenAnimationTweenExpandAndFadeClose);
REGISTER_TYPE(UIScreenAnimationAnimator);
REGISTER_TYPE(UIScreenAnimationPlayable);
REGISTER_TYPE(UIScreenSequenceAnimation);
REGISTER_TYPE(UIScreenAnimationEventReceiver);
REGISTER_HANDLER(UIScreenAnimationEventReceiver, AnimationCompleted);

void UIScreenAnimationEventReceiver::AwaitCompletion(Action onComplete) {
    // There is room for one callback only, so the earlier one runs now rather than being lost.
    RunPending();
    _pending = std::move(onComplete);
}

void UIScreenAnimationEventReceiver::AnimationCompleted() {
    // Listeners hear of the event before the waiting callback runs.
    OnAnimationCompleted.Raise(this);
    RunPending();
}

void UIScreenAnimationEventReceiver::RunPending() {
    // The slot is emptied before the call, so the callback runs once and may itself start a new
    // wait without having it wiped. With nothing pending, the event passes without effect.
    if (const Action pending = std::exchange(_pending, nullptr)) pending();
}

} // namespace pitfold
