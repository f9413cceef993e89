#pragma once

#include "game/ui/screens/IUIService.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class UIScreenPool;

/// Places screens: one full-screen window, and up to three popups. A fourth popup suspends the third until there is
/// room again; a new window closes everything else.
class UIScreenManager final : public SingletonMB<UIScreenManager>, public IUIService {
public:
    void Describe(Fields& fields) override;

    Task<Ref<UIScreenBase>> OpenScreenByIdAsync(std::string id, std::optional<ScreenParameters> parameters) override;
    Task<Ref<UIScreenBaseWithViewModel>> OpenScreenByIdAsync(std::string id,
                                                             std::shared_ptr<IScreenViewModel> screenViewModel,
                                                             Prefab<> assetReference) override;
    void NotifyScreenClosed(Ref<UIScreenBase> screen) override;
    Task<> WaitForScreenToCloseAsync(Ref<UIScreenBase> screen) override;
    Task<> WaitForScreenToCloseByIdAsync(const std::string& id) override;
    bool IsScreenTracked(Ref<UIScreenBase> screen) const override { return _waitingScreens.contains(screen); }
    void Back(Ref<UIScreenBase> window) override;
    std::vector<Ref<UIScreenBase>> ActiveScreens() const override;

private:
    static constexpr size_t MaxActivePopups = 3;

    void OnCreate() override;

    /// A screen that is still getting ready to show counts as open, so that it is not made twice.
    Ref<UIScreenBase> GetOpenScreenById(std::string_view id) const;
    bool IsScreenAlreadyOpen(std::string_view id) const;
    Ref<UIScreenBase> PreOpenScreenById(const std::string& id, Prefab<> assetReference);
    void PlaceFullScreen(Ref<UIScreenBase> screen);
    void PlacePopup(Ref<UIScreenBase> screen);
    void SuspendPopup();

    Ref<UIScreenPool> _screenPool;
    Ref<Node> _poolCanvas;
    Ref<Node> _fullScreenCanvas;
    std::vector<Ref<Node>> _popupCanvases;

    Ref<UIScreenBase> _activeFullScreenWindow;
    std::vector<Ref<UIScreenBase>> _activePopups;
    /// Newest last. Only the topmost place is ever given up, so one stack is enough.
    std::vector<Ref<UIScreenBase>> _suspendedPopups;
    /// Told when a placed screen is destroyed, which ends its place as a close does.
    struct ScreenGone;
    /// A placed screen, until its close or its end.
    struct Placed {
        CompletionSource<> Closed;
        std::shared_ptr<ScreenGone> Gone;
    };
    std::map<Ref<UIScreenBase>, Placed> _waitingScreens;
};

} // namespace pitfold
