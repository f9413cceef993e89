#pragma once

#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/ui/widgets/buttons/IFrameEventListener.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {

/// Points at the home badge and waits for a tap on it; taps elsewhere do not count.
class SeasonPassBadgeTutorialStep final : public BaseCommand {
public:
    void OnSeasonPassBadgeClicked() { _badgeClicked = true; }

protected:
    void CleanUp() override { _badgeClicked = false; }
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    bool _badgeClicked = false;
};

/// Shows one hint of the main screen's walk-through. Hint 0 waits for a claim; the others for a tap, or at most three
/// seconds when they continue by themselves.
class ShowSeasonPassTutorialStep final : public BaseCommand, public IFrameEventListener {
public:
    ShowSeasonPassTutorialStep(int stepIndex, bool autoContinue) : _stepIndex(stepIndex), _autoContinue(autoContinue) {}

    void OnAnyTap() override { _hasUserInteracted = true; }
    void OnUpdate() override {}

protected:
    void CleanUp() override;
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    class SeasonPassListener final : public SeasonPassEventListener {
    public:
        explicit SeasonPassListener(ShowSeasonPassTutorialStep* step) : _step(step) {}
        void OnRewardClaimed(const RewardSettings&) override { _step->_hasClaimedReward = true; }
        void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>&, SeasonPassPathType) override {
            _step->_hasClaimedReward = true;
        }

    private:
        ShowSeasonPassTutorialStep* _step;
    };

    int _stepIndex;
    bool _autoContinue;
    bool _hasClaimedReward = false;
    bool _hasUserInteracted = false;
    std::unique_ptr<SeasonPassListener> _seasonPassListener;
};

} // namespace pitfold
