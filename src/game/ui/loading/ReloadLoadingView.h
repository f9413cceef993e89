#pragma once

#include "game/progression/download/ILoadingView.h"

namespace pitfold {

class GameLoadingView;

/// The loading view between levels: the scene "Loader", which fades in over the others.
class ReloadLoadingView final : public Service, public ILoadingView {
public:
    Task<> Show() override;
    Task<> Hide() override;

private:
    Ref<GameLoadingView> _view;
};

} // namespace pitfold
