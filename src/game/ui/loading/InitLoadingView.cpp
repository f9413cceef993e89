#include "game/ui/loading/InitLoadingView.h"

#include "engine/scene/Scenes.h"
#include "game/ui/loading/PlayFabLoadingView.h"

namespace pitfold {

namespace {

constexpr const char* SceneName = "Init";

} // namespace

std::shared_ptr<InitLoadingView> InitLoadingView::FromScene() {
    const Ref<PlayFabLoadingView> view = Node::FindFirst<PlayFabLoadingView>();
    if (!view) Log::Error("Could not find loading view on the init scene");
    return view ? std::make_shared<InitLoadingView>(view) : nullptr;
}

Task<std::shared_ptr<InitLoadingView>> InitLoadingView::Boot() {
    const auto last = std::dynamic_pointer_cast<InitLoadingView>(ILoadingView::Current);
    // The first start, or one that starts over before handing over to the game, finds its view loaded and showing.
    const bool isUp = Scenes::ActiveName() == SceneName && (!last || last->_stage == Stage::Shown);
    // Any other loads the scene again, over every other. The view of the last start-up is let go first, so that the
    // end of a hide still under way leaves the new scene alone.
    if (last) last->_stage = Stage::HandedOver;
    if (!isUp) co_await Scenes::Load(SceneName);
    co_return FromScene();
}

Task<> InitLoadingView::Hide() {
    if (_stage != Stage::Shown) co_return;
    // A view that went with its scene has nothing left to hide.
    _stage = _loadingView ? Stage::Hiding : Stage::Gone;
    if (!_loadingView) co_return;
    try {
        co_await _loadingView->Hide();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // A start-up that began meanwhile has loaded a scene of its own, which is not this one to unload.
    if (_stage != Stage::Hiding) co_return;
    _stage = Stage::Gone;
    // Waited for, so that the view stays the one in use until its scene has gone.
    co_await Scenes::Unload(SceneName);
}

void InitLoadingView::SetMessage(const std::string& message) {
    if (_loadingView) _loadingView->SetLoadingText(message);
}

void InitLoadingView::SetProgress(float value) {
    if (_loadingView) _loadingView->SetProgress(value);
}

} // namespace pitfold
