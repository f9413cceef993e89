#pragma once

#include "core/async/Cancellation.h"

namespace pitfold {

class GameManager;

/// Gives each feature its moment on the home screen, one after another: an animation, a popup or a tutorial. The footer
/// and the Play button are locked until the first pass is over. The order is fixed in the .cpp; a feature fills the
/// slot that names it through its registration.
class HomeAnimationChecks final : public Object {
public:
    explicit HomeAnimationChecks(Ref<GameManager> game) : _game(game) {}

    /// Before the home screen shows.
    void Prepare();
    /// Begins a pass at the first check, cancelling any that runs.
    void Start();
    void Stop();

    bool HasFinished() const { return _hasFinished; }
    bool IsInFirstPass() const { return _runningPass && !_hasFinished; }

private:
    Task<> ProcessNextHomeAnimationCheck(std::shared_ptr<CancellationSource> pass);
    void FinishHomeAnimations(double seconds);

    Ref<GameManager> _game;
    std::shared_ptr<CancellationSource> _runningPass;
    bool _hasFinished = false;
};

} // namespace pitfold
