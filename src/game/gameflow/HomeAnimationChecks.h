#pragma once

#include "core/async/Cancellation.h"

namespace pitfold {

class GameManager;

/// Gives each feature its moment on the home screen, one after another: an animation, a popup or a tutorial. The footer
/// is locked until the first pass is over. Play is locked only while a screen holds home or a check says that something
/// is still to come, and is green between checks otherwise: a press then waits for the pass to end and opens the
/// level's start (`UIHome::OpenStartGamePopup`). The order is fixed in the .cpp; a feature fills the slot that names it
/// through its registration.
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
