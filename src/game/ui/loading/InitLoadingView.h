#pragma once

#include "game/progression/download/ILoadingView.h"

namespace pitfold {

class PlayFabLoadingView;

/// The loading view of start-up, which is the scene "Init" itself: hiding it unloads that scene.
class InitLoadingView final : public Service, public ILoadingView {
public:
    explicit InitLoadingView(Ref<PlayFabLoadingView> loadingView) : _loadingView(loadingView) {}
    /// Over the loading view of the loaded scene "Init"; null, with an error logged, when it has none.
    static std::shared_ptr<InitLoadingView> FromScene();

    Task<> Show() override { return {}; }
    Task<> Hide() override;
    void SetMessage(const std::string& message) override;
    void SetProgress(float value) override;

private:
    Ref<PlayFabLoadingView> _loadingView;
};

} // namespace pitfold
