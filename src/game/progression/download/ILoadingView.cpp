/*
 * Looks for the download screen among inactive nodes too, because that screen deactivates itself
 * when it is created.
 */
#include "game/progression/download/ILoadingView.h"

#include "game/progression/download/LevelContentBlockingScreen.h"

namespace pitfold {

Ref<LevelContentBlockingScreen> ILoadingView::ShowContentDownloadPopup() {
    const auto screen = Node::FindFirst<LevelContentBlockingScreen>(Search::IncludeInactive);
    if (screen) screen->Show();
    return screen;
}

} // namespace pitfold
