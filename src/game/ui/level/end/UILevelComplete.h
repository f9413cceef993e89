#pragma once

#include "core/async/Cancellation.h"
#include "game/ui/level/end/UIEndOfLevelScreenBase.h"

namespace pitfold {

class ProgressBar;
class TextLabel;
class UIInGameLeaderboard;
class UIWorldUnlock;
struct PackProgressStep;

/// The screen after a win: a logo under fireworks, then the stars, the weekly leaderboard and the way to the next pack.
class UILevelComplete final : public UIEndOfLevelScreenBase {
public:
    void Describe(Fields& fields) override;

    /// Cuts short whatever is still showing.
    void NextLevel();
    /// Leaves the screen, lets the battle royale show its field, and starts the next level.
    Task<> NextLevelAsync();

private:
    void OnOpening() override;
    Task<> Celebrate(CancellationToken token);
    void SetInfo();
    /// A coin level whose time ran out before a single coin went down the hole.
    static bool CollectedNothing();
    void PrepareRewardScreen();
    void AnimateStars();
    void ShowLeaderboard();
    Task<> ShowWorldProgression(float delay, CancellationToken token);
    void ShakeLockLoose(float seconds);
    void FillBar(const PackProgressStep& step);

    Ref<Node> _victoryLogoContainer;
    Ref<Node> _victoryLogoOnlyTransform;
    Ref<Node> _rewardContainer;
    std::vector<Ref<Node>> _starObjects;
    Ref<TextLabel> _titleText;
    Ref<UIInGameLeaderboard> _inGameLeaderboard;
    Ref<Node> _continueButton;
    Ref<Node> _timerContainer;
    Ref<TextLabel> _timerText;
    Ref<Node> _coinsContainer;
    Ref<TextLabel> _coinsText;
    Ref<Node> _progressionContainer;
    Ref<TextLabel> _barprogtext;
    Ref<Image> _worldIcon;
    Ref<Node> _packOpening;
    Ref<Node> _packLock;
    Ref<ProgressBar> _progressBar;
    Ref<UIWorldUnlock> _uiWorldUnlock;

    int _nbStars = 0;
    CancellationSource _continueTokenSource;
};

} // namespace pitfold
