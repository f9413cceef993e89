/*
 * Forwards static calls to the one screen service given at initialization, and adds to it the
 * open-and-wait calls and the checks for what is showing. The checks combine the screen manager,
 * the older scene popups and the screens tracker.
 */
#include "game/ui/screens/UIProxy.h"

#include "game/ui/screens/UIPopupBase.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {
namespace {

// Shared tail of both open-and-wait calls: a null screen means that nothing opened, so there is no
// close to wait for.
Task<bool> WaitForCloseIfOpened(Ref<UIScreenBase> screen) {
    if (!screen) co_return false;
    co_await UIProxy::WaitForScreenToCloseAsync(screen);
    co_return true;
}

} // namespace

bool UIProxy::IsAnyScreenShowing() {
    const Ref<UIScreenManager> screens = UIScreenManager::Instance();
    // A missing manager counts as having no screens. The popup check is needed beside the tracker,
    // which counts a popup only after its opening has ended.
    return (screens && !screens->ActiveScreens().empty()) || UIPopupBase::IsAnyShowing() ||
           UIScreensTracker::OpenedScreensCount() > 0;
}

bool UIProxy::IsScreenOpen(std::string_view id) {
    if (!_uiService) return false;
    // Null entries are skipped before their id is read.
    return std::ranges::any_of(_uiService->ActiveScreens(),
                               [id](const Ref<UIScreenBase>& screen) { return screen && screen->ID() == id; });
}

Task<Ref<UIScreenBase>> UIProxy::OpenScreenByIdAsync(std::string id, std::optional<ScreenParameters> parameters) {
    return _uiService->OpenScreenByIdAsync(std::move(id), std::move(parameters));
}

Task<Ref<UIScreenBaseWithViewModel>> UIProxy::OpenScreenByIdAsync(std::string id,
                                                                  std::shared_ptr<IScreenViewModel> screenViewModel,
                                                                  Prefab<> assetReference) {
    return _uiService->OpenScreenByIdAsync(std::move(id), std::move(screenViewModel), std::move(assetReference));
}

Task<bool> UIProxy::OpenScreenByIdAndWaitForCloseAsync(std::string id, std::optional<ScreenParameters> parameters) {
    // The inner await finishes the opening first; the outer one then lasts until that screen
    // closes.
    co_return co_await WaitForCloseIfOpened(co_await OpenScreenByIdAsync(id, parameters));
}

Task<bool> UIProxy::OpenScreenByIdAndWaitForCloseAsync(std::string id,
                                                       std::shared_ptr<IScreenViewModel> screenViewModel,
                                                       Prefab<> assetReference) {
    co_return co_await WaitForCloseIfOpened(co_await OpenScreenByIdAsync(id, screenViewModel, assetReference));
}

void UIProxy::Back(Ref<UIScreenBase> window) {
    if (_uiService) _uiService->Back(window);
}

} // namespace pitfold
