#pragma once

#include "core/time/DateTime.h"
#include "game/util/async/BaseCommand.h"

namespace pitfold {

class BattleRoyaleBotsSystem;
class BattleRoyaleMainScreenViewModel;
class BattleRoyaleModel;
class BattleRoyaleState;
enum class BattleRoyaleScreenSource;

/// The ids under which the battle royale's screens open.
namespace BattleRoyaleScreenIds {
inline constexpr const char* Main = "Battle Royale Main";
inline constexpr const char* Onboarding = "Battle Royale Onboarding";
inline constexpr const char* Info = "Battle Royale Info";
inline constexpr const char* Matchmaking = "Battle Royale Matchmaking";
inline constexpr const char* Reward = "Battle Royale Reward";
inline constexpr const char* Cooldown = "Battle Royale Cooldown";
} // namespace BattleRoyaleScreenIds

/// Shows the run's platforms, for one reason of opening. Ends once the screen is up.
class BattleRoyaleOpenMainScreenCommand final : public BaseCommand {
public:
    BattleRoyaleOpenMainScreenCommand(const BattleRoyaleModel* model,
                                      std::shared_ptr<BattleRoyaleMainScreenViewModel> viewModel, Action onOpen,
                                      Action onClose, BattleRoyaleScreenSource source);

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    const BattleRoyaleModel& _model;
    std::shared_ptr<BattleRoyaleMainScreenViewModel> _viewModel;
    Action _onOpen;
    Action _onClose;
    BattleRoyaleScreenSource _source;
};

/// Invites the player to a run. Ends once the invitation has closed again.
class BattleRoyaleOpenEnrollPopupCommand final : public BaseCommand {
public:
    BattleRoyaleOpenEnrollPopupCommand(const BattleRoyaleModel* model, Action onPopupOpened, Action onEnroll,
                                       Action onClose);

protected:
    void CleanUp() override {}
    /// A view model of the invitation's own kind among the parameters is shown as it is.
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    const BattleRoyaleModel& _model;
    Action _onPopupOpened;
    Action _onEnroll;
    Action _onClose;
};

/// A popup over the run's prize and its field of racers, with one action of its own.
class BattleRoyaleFieldPopupCommand : public BaseCommand {
protected:
    BattleRoyaleFieldPopupCommand(const BattleRoyaleModel* model, const BattleRoyaleBotsSystem* botsSystem, Action action)
        : _model(*model), _botsSystem(*botsSystem), _action(std::move(action)) {}

    void CleanUp() override {}

    const BattleRoyaleModel& _model;
    const BattleRoyaleBotsSystem& _botsSystem;
    Action _action;
};

/// The field as it gathers before a run; `onContinue` runs when the player goes on.
class BattleRoyaleOpenMatchmakingPopupCommand final : public BattleRoyaleFieldPopupCommand {
public:
    BattleRoyaleOpenMatchmakingPopupCommand(const BattleRoyaleModel* model, const BattleRoyaleBotsSystem* botsSystem,
                                            Action onContinue)
        : BattleRoyaleFieldPopupCommand(model, botsSystem, std::move(onContinue)) {}

protected:
    Task<bool> ExecuteCommand(std::any parameters) override;
};

/// The rules, over the whole field; `onClose` runs when they close.
class BattleRoyaleOpenInfoPopupCommand final : public BattleRoyaleFieldPopupCommand {
public:
    BattleRoyaleOpenInfoPopupCommand(const BattleRoyaleModel* model, const BattleRoyaleBotsSystem* botsSystem,
                                     Action onClose = {})
        : BattleRoyaleFieldPopupCommand(model, botsSystem, std::move(onClose)) {}

protected:
    Task<bool> ExecuteCommand(std::any parameters) override;
};

/// The pot of a won run, and its claim.
class BattleRoyaleOpenRewardPopupCommand final : public BaseCommand {
public:
    BattleRoyaleOpenRewardPopupCommand(const BattleRoyaleModel* model, BattleRoyaleState* state,
                                       const BattleRoyaleBotsSystem* botsSystem, bool isLevelCompleteFlow);

    /// Pays the player's share once: a run already claimed pays nothing more.
    void OnRewardClaimButtonClicked();

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    int PlayerPrize() const;

    const BattleRoyaleModel& _model;
    BattleRoyaleState& _state;
    const BattleRoyaleBotsSystem& _botsSystem;
    bool _isLevelCompleteFlow;
};

class BattleRoyaleOpenCooldownPopupCommand final : public BaseCommand {
public:
    explicit BattleRoyaleOpenCooldownPopupCommand(std::function<DateTime()> getCooldownEnd)
        : _getCooldownEnd(std::move(getCooldownEnd)) {}

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any parameters) override;

private:
    std::function<DateTime()> _getCooldownEnd;
};

} // namespace pitfold
