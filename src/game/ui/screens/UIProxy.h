#pragma once

#include "game/ui/screens/IUIService.h"
#include "game/ui/screens/UIScreenId.h"

namespace pitfold {

/// How game code reaches the game scene's `IUIService`. All but `Back` throw until `Initialize` has run.
class UIProxy {
public:
    static void Initialize(Ref<IUIService> uiService) { _uiService = uiService; }

    static Task<Ref<UIScreenBase>> OpenScreenByIdAsync(std::string id, std::optional<ScreenParameters> parameters = {});
    static Task<Ref<UIScreenBaseWithViewModel>> OpenScreenByIdAsync(std::string id,
                                                                    std::shared_ptr<IScreenViewModel> screenViewModel,
                                                                    Prefab<> assetReference = {});

    /// False, at once, if the screen could not be opened.
    static Task<bool> OpenScreenByIdAndWaitForCloseAsync(std::string id,
                                                         std::optional<ScreenParameters> parameters = {});
    static Task<bool> OpenScreenByIdAndWaitForCloseAsync(std::string id,
                                                         std::shared_ptr<IScreenViewModel> screenViewModel,
                                                         Prefab<> assetReference = {});

    static Task<> WaitForScreenToCloseAsync(Ref<UIScreenBase> screen) {
        return _uiService->WaitForScreenToCloseAsync(screen);
    }
    static Task<> WaitForScreenToCloseByIdAsync(const std::string& id) {
        return _uiService->WaitForScreenToCloseByIdAsync(id);
    }
    static bool IsScreenTracked(Ref<UIScreenBase> screen) { return _uiService->IsScreenTracked(screen); }
    static void NotifyCloseScreen(Ref<UIScreenBase> screen) { _uiService->NotifyScreenClosed(screen); }
    static void Back(Ref<UIScreenBase> window);

    /// Whether something stands over home: a screen that the screen manager places, or one of the older popups of the
    /// game scene, which it does not. What opens by itself waits until nothing does.
    static bool IsAnyScreenShowing();
    /// Whether the screen manager holds a screen of that id, one still getting ready to show included. False before
    /// `Initialize`.
    static bool IsScreenOpen(std::string_view id);

    template <class T>
    static Ref<T> GetOpenScreen() {
        return _uiService->GetOpenScreen<T>();
    }

private:
    static inline Ref<IUIService> _uiService;
};

} // namespace pitfold
