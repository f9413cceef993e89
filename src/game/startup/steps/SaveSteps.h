#pragma once

#include <filesystem>

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class ILoginService;
class ITime;

/// Opens the save in the player's own folder, bringing in whatever older builds left elsewhere.
class SaveSystemWithPlayerIdStep final : public IInitStep {
public:
    explicit SaveSystemWithPlayerIdStep(std::string playerId);

    std::string Name() const override { return "Save System With Player Id"; }
    Task<> ExecuteAsync() override;

private:
    static inline std::filesystem::path _openedFolder;

    std::string _playerId;
};

/// Runs the moves between states that this version of the game has not run yet.
class SaveSystemMigrationsInitStep final : public IInitStep {
public:
    std::string Name() const override { return "Save System Migrations"; }
    Task<> ExecuteAsync() override;
};

/// Gives an account that the login has just created its name, lives, coins and boosters.
class SetupNewPlayerInitStep final : public IInitStep {
public:
    SetupNewPlayerInitStep(std::shared_ptr<ILoginService> loginService, std::shared_ptr<ITime> time)
        : _loginService(std::move(loginService)), _time(std::move(time)) {}

    Task<> ExecuteAsync() override;

private:
    Task<> SetupNewPlayer();

    std::shared_ptr<ILoginService> _loginService;
    std::shared_ptr<ITime> _time;
};

} // namespace pitfold
