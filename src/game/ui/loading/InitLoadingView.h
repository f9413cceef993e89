#pragma once

#include "game/progression/download/ILoadingView.h"

namespace pitfold {

class PlayFabLoadingView;

/// The loading view of start-up, which is the scene "Init" itself: hiding it unloads that scene.
class InitLoadingView final : public Service, public ILoadingView {
public:
    explicit InitLoadingView(Ref<PlayFabLoadingView> loadingView) : _loadingView(loadingView) {}
    /// Over the loading view of the scene "Init", for a start-up that begins, loading that scene unless its view is up.
    /// A start-up that begins again, as after a hard reload, while the last one's view is still there, fading out or
    /// about to be unloaded, has a scene of its own, which the last one's hide leaves alone. Null, with an error
    /// logged, when the scene has no view.
    static Task<std::shared_ptr<InitLoadingView>> Boot();

    Task<> Show() override { return {}; }
    Task<> Hide() override;
    void SetMessage(const std::string& message) override;
    void SetProgress(float value) override;

private:
    /// A view handed over belongs to a later start-up: its scene is that one's to unload.
    enum class Stage { Shown, Hiding, HandedOver, Gone };

    /// Over the view of the loaded scene "Init"; null, with an error logged, when it has none.
    static std::shared_ptr<InitLoadingView> FromScene();

    Ref<PlayFabLoadingView> _loadingView;
    Stage _stage = Stage::Shown;
};

} // namespace pitfold
