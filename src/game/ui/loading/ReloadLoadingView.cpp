/*
 * Loads the scene "Loader" over the others and fades its view; without a view the fades are
 * skipped, but Hide still unloads the scene.
 */
#include "game/ui/loading/ReloadLoadingView.h"

#include "engine/scene/Scenes.h"
#include "game/ui/loading/GameLoadingView.h"

namespace pitfold {

Task<> ReloadLoadingView::Show() {
    co_await Scenes::Load("Loader", SceneMode::Additive);
    _view = Node::FindFirst<GameLoadingView>();
    if (_view) co_await _view->Show();
}

Task<> ReloadLoadingView::Hide() {
    if (_view) co_await _view->Hide();
    Scenes::Unload("Loader");
}

} // namespace pitfold
