#pragma once

#include "engine/scene/Component.h"
#include "game/ui/screens/FooterLock.h"
#include "game/ui/screens/IScreenViewModel.h"
#include "game/ui/screens/IUIService.h"
#include "game/ui/screens/ScreenLifetime.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

class Image;
class UIScreenAnimationBase;

enum class UIScreenType { None, FullScreen, Popup };
ENUM_NAMES(UIScreenType, None, FullScreen, Popup)

/// A screen that is opened by id through `UIProxy`. While it is up it locks the home footer and counts as open.
///
/// In content it needs an "id". By default it is a popup that springs in: the nodes "background" (an image) and "popup"
/// are what the animations move. Buttons may name the handlers "OnCloseButtonClicked" and "Close".
class UIScreenBase : public Component, public IPopup {
public:
    UIScreenBase();
    void Describe(Fields& fields) override;

    const std::string& ID() const { return _id; }
    void OverrideID(std::string value) { _id = std::move(value); }
    UIScreenType ScreenType() const { return _screenType; }
    /// Seconds for which the pool keeps the closed screen; 0 is for good.
    float PoolTimeout() const { return _poolTimeout; }
    Ref<Image> Background() const { return _background; }
    Ref<Node> Popup() const { return _popup; }

    /// Ends after `ActionAfterOpen`, which starts with the animation. Without parameters the last ones are kept.
    virtual Task<> Open(std::optional<ScreenParameters> parameters = {});
    virtual void Close();
    virtual void OnCloseButtonClicked() { Close(); }
    /// A popup that makes room for a newer one keeps its lock and its place in the count.
    virtual void Suspend() { SetActive(false); }
    virtual void Reopen();
    virtual Task<> OpenChildScreen(std::string screenId);
    virtual void CloseChildScreen();

    /// From the start of an opening to the end of its animation.
    bool IsOpening() const { return _isOpening; }
    /// From the start of a close to the end of its animation.
    bool IsClosing() const { return _isClosing; }
    /// The owner of what this opening starts, from `OpenWith` or `Open`: it ends once the close has been told (or the
    /// open failed), and with the screen. Outside an opening it has ended already.
    Owner WhileOpen() const { return _lifetime.WhileOpen(); }

    /// Set by whoever placed the screen.
    Ref<IUIService> UiService;

protected:
    /// Begins the opening's lifetime ahead of `Open`, for what a screen sets up before it opens.
    void BeginLifetime() { _lifetime.Begin(); }

    const AssetRef<UIScreenAnimationBase>& OpenAnimation() const { return _openAnimation; }
    /// For the next openings.
    void SetOpenAnimation(AssetRef<UIScreenAnimationBase> animation) { _openAnimation = std::move(animation); }
    virtual bool ShouldSkipOpenAnimation() const { return false; }
    virtual bool ShouldSkipCloseAnimation() const { return false; }
    virtual Task<> ActionBeforeOpen() { return {}; }
    virtual Task<> ActionAfterOpen() { return {}; }
    virtual Task<> ActionBeforeClose() { return {}; }
    virtual Task<> ActionAfterClose() { return {}; }
    virtual void OnOpenAnimationComplete();
    virtual void OnCloseAnimationComplete();
    virtual void OpenSoundPlay();
    virtual void CloseSoundPlay();
    /// The place to call `GetParameter`.
    virtual void RetrievingScreenDataFromParameters() {}

    /// A value of another type is logged, and gives the default.
    template <class T>
    T GetParameter(std::string_view key, T defaultValue = {}) const {
        const auto found = _parameters.find(key);
        if (found == _parameters.end()) return defaultValue;
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        LogParameterMismatch(key, typeid(T), found->second.type());
        return defaultValue;
    }

private:
    static void LogParameterMismatch(std::string_view key, const std::type_info& wanted, const std::type_info& stored);
    void AbortOpen();
    void Play(const AssetRef<UIScreenAnimationBase>& animation, bool skip, Action onComplete);
    Task<> RunClose();
    /// A closing screen still catches the presses on it, so that nothing behind it gets them, but its buttons no
    /// longer act: a second tap on a close or a claim button while the screen goes would run that button again.
    void HoldInput(bool hold);
    Task<> CloseAnimationComplete();

    std::string _id;
    UIScreenType _screenType = UIScreenType::Popup;
    float _poolTimeout = 120;
    AssetRef<UIScreenAnimationBase> _openAnimation;
    AssetRef<UIScreenAnimationBase> _closeAnimation;
    Ref<Image> _background;
    Ref<Node> _popup;

    ScreenParameters _parameters;
    std::vector<Ref<UIScreenBase>> _childScreenStack;
    FooterLock _footerLock;
    ScreenLifetime _lifetime;
    bool _isOpening = false;
    bool _isClosing = false;
    bool _holdsInput = false;
    bool _wasInteractable = true;
};

/// A screen that can be opened with a view model.
class UIScreenBaseWithViewModel : public UIScreenBase {
public:
    using UIScreenBase::Open;
    /// Throws `std::bad_cast` for a view model of another type than the screen's.
    virtual Task<> OpenWith(std::shared_ptr<IScreenViewModel> screenViewModel) = 0;
};

/// A screen with its own type of view model, whose open and close actions it runs.
template <class TViewModel>
class UIScreenBaseOf : public UIScreenBaseWithViewModel {
public:
    Task<> OpenWith(std::shared_ptr<IScreenViewModel> screenViewModel) final {
        auto viewModel = std::dynamic_pointer_cast<TViewModel>(screenViewModel);
        if (!viewModel) throw std::bad_cast();
        BeginLifetime();
        return OpenViewModel(std::move(viewModel));
    }

    virtual Task<> OpenViewModel(std::shared_ptr<TViewModel> viewModel) {
        ViewModel = std::move(viewModel);
        if (ViewModel->OnOpen) ViewModel->OnOpen();
        return Open();
    }

    void Close() override {
        // Closing may hand this screen to the next opener at once, along with another view model.
        const std::shared_ptr<TViewModel> closed = ViewModel;
        UIScreenBase::Close();
        if (closed && closed->OnClose) closed->OnClose();
    }

protected:
    std::shared_ptr<TViewModel> ViewModel;
};

} // namespace pitfold
