#include "game/ui/loading/InitLoadingView.h"

#include "engine/scene/Scenes.h"
#include "game/ui/loading/PlayFabLoadingView.h"

namespace pitfold {

std::shared_ptr<InitLoadingView> InitLoadingView::FromScene() {
    const Ref<PlayFabLoadingView> view = Node::FindFirst<PlayFabLoadingView>();
    if (!view) Log::Error("Could not find loading view on the init scene");
    return view ? std::make_shared<InitLoadingView>(view) : nullptr;
}

Task<> InitLoadingView::Hide() {
    try {
        co_await _loadingView->Hide();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    Scenes::Unload("Init");
}

void InitLoadingView::SetMessage(const std::string& message) {
    if (_loadingView) _loadingView->SetLoadingText(message);
}

void InitLoadingView::SetProgress(float value) {
    if (_loadingView) _loadingView->SetProgress(value);
}

} // namespace pitfold
